import { useState } from "react";
import { Select } from "../../components/Select";
import { useLauncher, useToasts } from "../../context/LauncherContext";
import { useI18n } from "../../i18n/I18nProvider";
import { ActionButton, Row, Section } from "../../components/Section";
import { Switch } from "../../components/Switch";
import { SPEED_CHOICES } from "./settings-model";

export function DownloadsSection() {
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
    // Offline the back end still answers a snapshot: there is no result to announce.
    if (!ok || actions.getState().status?.online !== true) return;
    const size = pending.reduce((sum, item) => sum + item.size, 0);
    const result = pending.length > 0 ? t("home.pending", { count: pending.length, size: i18n.bytes(size) }) : t("settings.upToDate");
    toasts.show("success", { key: "settings.checked", args: { result } });
  };
  return (
    <Section title={t("settings.downloads")}>
      <Row label={t("settings.autoUpdate")} hint={t("settings.autoUpdateHint")}>
        <Switch
          label={t("settings.autoUpdate")}
          checked={prefs.autoUpdate}
          onChange={(autoUpdate) => void actions.setPrefs({ autoUpdate })}
        />
      </Row>
      <Row label={t("settings.limit")} hint={t("settings.limitHint")}>
        <Select
          label={t("settings.limit")}
          value={String(prefs.downloadLimit)}
          choices={SPEED_CHOICES.map((speed) => ({
            value: String(speed),
            label: speed === 0 ? t("settings.limitNone") : `${i18n.bytes(speed)}/s`,
          }))}
          onChange={(value) => void actions.setPrefs({ downloadLimit: Number(value) })}
        />
      </Row>
      <Row label={t("settings.check")} hint={t("settings.checkHint")}>
        <ActionButton running={checking} onClick={() => void checkNow()}>
          {t("settings.checkNow")}
        </ActionButton>
      </Row>
    </Section>
  );
}
