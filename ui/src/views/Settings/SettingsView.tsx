import * as RadioGroup from "@radix-ui/react-radio-group";
import type { Prefs } from "../../bridge";
import { Select } from "../../components/Select";
import { useBridge, useLauncher } from "../../context/LauncherContext";
import { useI18n } from "../../i18n/I18nProvider";
import { LANGUAGES } from "../../i18n/languages";
import { AboutSection } from "./AboutSection";
import { AccountSection } from "./AccountSection";
import { DownloadsSection } from "./DownloadsSection";
import { GameSection } from "./GameSection";
import { MaintenanceSection } from "./MaintenanceSection";
import { PatchesSection } from "./PatchesSection";
import { Section } from "../../components/Section";
import { AFTER_PLAY, CHANNELS } from "./settings-model";
import "./settings.css";

const SYSTEM = "";

/** Every preference the player can change, and the launcher's maintenance. */
export function SettingsView() {
  const { t } = useI18n();
  const { status, actions } = useLauncher();
  const { isMac } = useBridge();
  if (!status) return null;
  const prefs = status.prefs;
  const set = (changed: Partial<Prefs>) => void actions.setPrefs(changed);

  return (
    <section className="view settings-view">
      <h1 className="view-title gold-text">{t("settings.title")}</h1>
      <GameSection />
      <AccountSection />
      <div className="settings-pair">
        <Section title={t("settings.language")}>
          <Select
            label={t("settings.language")}
            value={prefs.language ?? SYSTEM}
            choices={[
              { value: SYSTEM, label: t("settings.systemLanguage") },
              ...LANGUAGES.filter((language) => language.offered).map((language) => ({
                value: language.id,
                label: language.name,
                lang: language.id,
              })),
            ]}
            onChange={(value) => set({ language: value === SYSTEM ? null : value })}
          />
        </Section>
        <Section title={t("settings.afterPlay")}>
          <Select
            label={t("settings.afterPlay")}
            value={prefs.afterPlay}
            choices={AFTER_PLAY.map((value) => ({ value, label: t(`settings.afterPlay.${value}`) }))}
            onChange={(value) => set({ afterPlay: value as Prefs["afterPlay"] })}
          />
        </Section>
      </div>
      <PatchesSection />
      <DownloadsSection />
      <Section title={t(isMac ? "settings.channelMac" : "settings.channel")}>
        <RadioGroup.Root
          className="channel-cards"
          aria-label={t(isMac ? "settings.channelMac" : "settings.channel")}
          value={prefs.channel}
          onValueChange={(channel) => set({ channel })}
        >
          {CHANNELS.map((channel) => (
            <RadioGroup.Item key={channel} value={channel} className="channel-card">
              <strong>{t(`settings.channel.${channel}`)}</strong>
              <span className="settings-hint">{t(`settings.channel.${channel}Hint`)}</span>
            </RadioGroup.Item>
          ))}
        </RadioGroup.Root>
      </Section>
      <MaintenanceSection />
      <AboutSection />
    </section>
  );
}
