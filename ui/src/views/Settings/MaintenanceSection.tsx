import { useState } from "react";
import { useLauncher } from "../../context/LauncherContext";
import { useI18n } from "../../i18n/I18nProvider";
import { UninstallConfirm } from "../../components/ConfirmDialog";
import { rollbackDuskglass, uninstallDuskglass, useModAction } from "../../components/mod-actions";
import { ActionButton, Row, Section } from "../../components/Section";
import { Switch } from "../../components/Switch";
import { repairSummary } from "../../context/step-summaries";

type Action = "repair" | "rollback" | "uninstall";

export function MaintenanceSection() {
  const { t } = useI18n();
  const { status, busy, actions } = useLauncher();
  const { running, run } = useModAction<Action>();
  const [confirming, setConfirming] = useState(false);
  if (!status) return null;
  const blocked = busy || status.running || running !== null;
  const installed = status.duskglass.installed !== null;

  const repair = () =>
    run("repair", async () => {
      const repaired = await actions.repair();
      if (!repaired.ok) return { ok: false, errorText: repaired.error };
      const updated = await actions.update();
      // A failed update shows on the Play view's status line.
      return { ok: true, toast: updated ? repairSummary(actions.lastStepsRun) : null };
    });
  const rollback = () => run("rollback", () => rollbackDuskglass(actions));
  const uninstall = () => run("uninstall", () => uninstallDuskglass(actions));

  return (
    <Section title={t("settings.maintenance")}>
      <Row
        label={t("settings.sendCrashes")}
        hint={t(status.platform === "windows" ? "settings.sendCrashesHint" : "settings.sendCrashesHintHome")}
      >
        <Switch
          label={t("settings.sendCrashes")}
          checked={status.prefs.sendCrashes}
          onChange={(sendCrashes) => void actions.setPrefs({ sendCrashes })}
        />
      </Row>
      <Row label={t("settings.repair")} hint={t("settings.repairHint")}>
        <ActionButton running={running === "repair"} disabled={blocked || status.game?.ok !== true} onClick={() => void repair()}>
          {t("settings.repair")}
        </ActionButton>
      </Row>
      {installed && (
        <>
          {status.duskglass.backup && (
            <Row label={t("settings.rollback")} hint={t("settings.rollbackHint")}>
              <ActionButton running={running === "rollback"} disabled={blocked} onClick={() => void rollback()}>
                {t("settings.rollback")}
              </ActionButton>
            </Row>
          )}
          <Row label={t("settings.uninstall")} hint={t("settings.uninstallHint")}>
            <ActionButton running={running === "uninstall"} disabled={blocked} danger onClick={() => setConfirming(true)}>
              {t("settings.uninstall")}
            </ActionButton>
          </Row>
        </>
      )}
      <Row label={t("settings.logs")}>
        <button type="button" className="btn-secondary" onClick={() => void actions.open("logs")}>
          {t("settings.logs")}
        </button>
      </Row>
      <UninstallConfirm
        open={confirming}
        onCancel={() => setConfirming(false)}
        onConfirm={() => {
          setConfirming(false);
          void uninstall();
        }}
      />
    </Section>
  );
}
