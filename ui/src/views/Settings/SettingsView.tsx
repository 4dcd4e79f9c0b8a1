import { CheckCircle2, XCircle } from "lucide-react";
import { useState } from "react";
import type { Prefs } from "../../bridge";
import { useBridge, useLauncher, useLauncherUpdate, useToasts } from "../../context/LauncherContext";
import { SignInDialog } from "../../account/SignInDialog";
import { useNavigation } from "../../frame/navigation";
import type { MessageKey } from "../../i18n/catalogue";
import { useI18n } from "../../i18n/I18nProvider";
import { LANGUAGES } from "../../i18n/languages";
import { checkTextKey } from "../Onboarding/onboarding-model";
import { MaintenanceSection } from "./MaintenanceSection";
import { ActionButton, Row, Section, Switch } from "./Section";
import { accountNameValue, AFTER_PLAY, CHANNELS, patchChipTone, SPEED_CHOICES, startWithName } from "./settings-model";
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
          <select
            aria-label={t("settings.language")}
            value={prefs.language ?? SYSTEM}
            onChange={(event) => set({ language: event.target.value === SYSTEM ? null : event.target.value })}
          >
            <option value={SYSTEM}>{t("settings.systemLanguage")}</option>
            {LANGUAGES.filter((language) => language.offered).map((language) => (
              <option key={language.id} value={language.id}>
                {language.name}
              </option>
            ))}
          </select>
        </Section>
        <Section title={t("settings.afterPlay")}>
          <select
            aria-label={t("settings.afterPlay")}
            value={prefs.afterPlay}
            onChange={(event) => set({ afterPlay: event.target.value as Prefs["afterPlay"] })}
          >
            {AFTER_PLAY.map((value) => (
              <option key={value} value={value}>
                {t(`settings.afterPlay.${value}`)}
              </option>
            ))}
          </select>
        </Section>
      </div>
      <PatchesSection />
      <DownloadsSection />
      <Section title={t(isMac ? "settings.channelMac" : "settings.channel")}>
        <div className="channel-cards" role="radiogroup" aria-label={t(isMac ? "settings.channelMac" : "settings.channel")}>
          {CHANNELS.map((channel) => (
            <button
              key={channel}
              type="button"
              role="radio"
              aria-checked={prefs.channel === channel}
              className="channel-card"
              onClick={() => set({ channel })}
            >
              <strong>{t(`settings.channel.${channel}`)}</strong>
              <span className="settings-hint">{t(`settings.channel.${channel}Hint`)}</span>
            </button>
          ))}
        </div>
      </Section>
      <MaintenanceSection />
      <AboutSection />
    </section>
  );
}

function GameSection() {
  const { t } = useI18n();
  const { status, busy, actions } = useLauncher();
  const bridge = useBridge();
  const { openOnboarding } = useNavigation();
  if (!status) return null;
  const { game, prefs } = status;
  const ok = game?.ok === true;
  const result = game ? (ok ? t("game.ok", { locale: game.locale ?? "" }) : t(checkTextKey(game) as MessageKey)) : null;
  const chooseApp = async () => {
    const path = await bridge.pickFile(t("settings.startWithChoose"));
    if (path) await actions.setPrefs({ startWith: path });
  };
  return (
    <Section title={t("settings.game")} hint={t("settings.gameHint")}>
      <div className={`game-box ${ok ? "" : "game-box-bad"}`}>
        {ok ? <CheckCircle2 size={20} aria-hidden="true" /> : <XCircle size={20} aria-hidden="true" />}
        <span className="game-box-lines">
          <span className="mono">{prefs.gameDir ?? "—"}</span>
          {result && <span className="game-box-result">{result}</span>}
        </span>
        <button type="button" className="btn-secondary" onClick={() => void bridge.invoke("open", { what: "game", url: null })}>
          {t("settings.open")}
        </button>
        <button
          type="button"
          className="btn-secondary"
          disabled={busy || status.running}
          onClick={() => openOnboarding(true)}
        >
          {t("settings.change")}
        </button>
      </div>
      {bridge.isMac && (
        <Row label={t("settings.startWith")} hint={t("settings.startWithHint")}>
          <span>{prefs.startWith ? startWithName(prefs.startWith) : t("settings.startWithAuto")}</span>
          {prefs.startWith && (
            <button type="button" className="btn-secondary" onClick={() => void actions.setPrefs({ startWith: null })}>
              {t("settings.startWithReset")}
            </button>
          )}
          <button type="button" className="btn-secondary" onClick={() => void chooseApp()}>
            {t("settings.startWithChoose")}
          </button>
        </Row>
      )}
    </Section>
  );
}

function AccountSection() {
  const { t } = useI18n();
  const { status, actions } = useLauncher();
  const { isMac } = useBridge();
  const saved = status?.prefs.accountName ?? "";
  const [text, setText] = useState(saved);
  const [signingIn, setSigningIn] = useState(false);
  if (!status) return null;
  const { prefs } = status;
  const commit = () => {
    const value = accountNameValue(text);
    if (value !== (prefs.accountName ?? null)) void actions.setPrefs({ accountName: value });
  };
  if (prefs.signedInAs !== null) {
    return (
      <Section title={t("settings.account")}>
        <Row label={t("signin.signedInAs", { name: prefs.signedInAs })} hint={t("signin.signedInHint")}>
          <button type="button" className="btn-secondary" onClick={() => void actions.signOut()}>
            {t("signin.signOut")}
          </button>
        </Row>
        {!isMac && (
          <Row label={t("signin.auto")} hint={t("signin.autoHint")}>
            <Switch label={t("signin.auto")} checked={prefs.autoLogin} onChange={(autoLogin) => void actions.setPrefs({ autoLogin })} />
          </Row>
        )}
      </Section>
    );
  }
  return (
    <Section title={t("settings.account")}>
      <Row label={t("signin.signInLabel")} hint={t("signin.pitch")}>
        <button type="button" className="btn-secondary" onClick={() => setSigningIn(true)}>
          {t("signin.submit")}
        </button>
      </Row>
      <Row label={t("settings.accountName")} hint={t("settings.accountHint")}>
        <input
          type="text"
          aria-label={t("settings.accountName")}
          placeholder={t("settings.accountPlaceholder")}
          spellCheck={false}
          autoComplete="off"
          value={text}
          onChange={(event) => setText(event.target.value)}
          onBlur={commit}
          onKeyDown={(event) => {
            if (event.key === "Enter") commit();
          }}
        />
      </Row>
      <SignInDialog open={signingIn} onOpenChange={setSigningIn} />
    </Section>
  );
}

function PatchesSection() {
  const { t } = useI18n();
  const { status } = useLauncher();
  if (!status) return null;
  return (
    <Section title={t("settings.patches")} hint={t("settings.patchesHint")}>
      <ul className="patch-list">
        {status.patches.map((patch) => (
          <li key={patch.name}>
            <span className="mono">{patch.name}</span>
            <span className="settings-hint">
              {patch.realms.join(", ")}
              {patch.version && ` · ${patch.version}`}
            </span>
            <span className={`chip chip-${patchChipTone(patch.state)}`}>{t(`settings.patch.${patch.state}`)}</span>
          </li>
        ))}
      </ul>
    </Section>
  );
}

function DownloadsSection() {
  const i18n = useI18n();
  const { t } = i18n;
  const { status, actions } = useLauncher();
  const toasts = useToasts();
  const [checking, setChecking] = useState(false);
  if (!status) return null;
  const prefs = status.prefs;
  const checkNow = async () => {
    setChecking(true);
    const ok = await actions.refresh(true);
    setChecking(false);
    const pending = actions.getState().status?.pending ?? [];
    if (!ok) return;
    const size = pending.reduce((sum, item) => sum + item.size, 0);
    const result =
      pending.length > 0 ? t("home.pending", { count: pending.length, size: i18n.bytes(size) }) : t("settings.upToDate");
    toasts.show("success", { key: "settings.checked", args: { result } });
  };
  return (
    <Section title={t("settings.downloads")}>
      <Row label={t("settings.autoUpdate")} hint={t("settings.autoUpdateHint")}>
        <Switch label={t("settings.autoUpdate")} checked={prefs.autoUpdate} onChange={(autoUpdate) => void actions.setPrefs({ autoUpdate })} />
      </Row>
      <Row label={t("settings.limit")} hint={t("settings.limitHint")}>
        <select
          aria-label={t("settings.limit")}
          value={String(prefs.downloadLimit)}
          onChange={(event) => void actions.setPrefs({ downloadLimit: Number(event.target.value) })}
        >
          {SPEED_CHOICES.map((speed) => (
            <option key={speed} value={String(speed)}>
              {speed === 0 ? t("settings.limitNone") : `${i18n.bytes(speed)}/s`}
            </option>
          ))}
        </select>
      </Row>
      <Row label={t("settings.check")} hint={t("settings.checkHint")}>
        <ActionButton running={checking} onClick={() => void checkNow()}>
          {t("settings.checkNow")}
        </ActionButton>
      </Row>
    </Section>
  );
}

function AboutSection() {
  const { t } = useI18n();
  const { status } = useLauncher();
  const bridge = useBridge();
  const toasts = useToasts();
  const launcherUpdate = useLauncherUpdate();
  const [checking, setChecking] = useState(false);
  if (!status) return null;
  // A found version installs behind the page's update overlay; a failure comes back as a toast.
  const checkLauncher = async () => {
    setChecking(true);
    const found = await launcherUpdate.check();
    setChecking(false);
    if (!found.ok) toasts.show("error", { errorText: found.error });
    else if (found.value === null) toasts.show("success", { key: "settings.launcherCurrent" });
    else {
      toasts.show("info", { key: "home.launcherUpdate", args: { version: found.value } });
      await launcherUpdate.install();
    }
  };
  const installed = status.duskglass.installed;
  return (
    <Section title={t("settings.about")}>
      <div className="about-row">
        <span>
          {t("settings.launcherVersion", { version: status.launcherVersion })}
          {installed && ` · ${t("graphics.version", { version: installed })}`}
        </span>
        <ActionButton running={checking} onClick={() => void checkLauncher()}>
          {t("settings.launcherCheck")}
        </ActionButton>
        <span className="about-links">
          <button type="button" className="link-button" onClick={() => void bridge.invoke("open", { what: "url", url: bridge.info.site })}>
            {t("settings.website")}
          </button>
          <button type="button" className="link-button" onClick={() => void bridge.invoke("open", { what: "url", url: `${bridge.info.site}/discord` })}>
            {t("settings.discord")}
          </button>
        </span>
      </div>
    </Section>
  );
}
