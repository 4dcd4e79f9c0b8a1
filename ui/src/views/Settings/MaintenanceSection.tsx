import { useState } from "react";
import { useBridge, useLauncher, useToasts } from "../../context/LauncherContext";
import type { ToastContent } from "../../frame/toasts";
import { useI18n } from "../../i18n/I18nProvider";
import { ConfirmDialog } from "./ConfirmDialog";
import { ActionButton, Row, Section, Switch } from "./Section";

type Action = "repair" | "rollback" | "uninstall";
/** What an action says when it ends well: nothing, or a toast. */
type Done = { ok: true; toast: ToastContent | null } | { ok: false; errorText: string };

export function MaintenanceSection() {
  const { t } = useI18n();
  const { status, busy, actions } = useLauncher();
  const bridge = useBridge();
  const toasts = useToasts();
  const [running, setRunning] = useState<Action | null>(null);
  const [confirming, setConfirming] = useState(false);
  if (!status) return null;
  const blocked = busy || status.running || running !== null;
  const installed = status.duskglass.installed !== null;

  // Each action refreshes the page's picture before it tells how it went.
  const run = async (action: Action, body: () => Promise<Done>) => {
    setRunning(action);
    const done = await body();
    await actions.refresh(false);
    await actions.loadSettings();
    setRunning(null);
    if (!done.ok) toasts.show("error", { errorText: done.errorText });
    else if (done.toast) toasts.show("success", done.toast);
  };
  const repair = () =>
    run("repair", async () => {
      const repaired = await bridge.invoke("repair");
      if (!repaired.ok) return { ok: false, errorText: repaired.error };
      const updated = await actions.update();
      // A failed update shows on the Play view's status line.
      return { ok: true, toast: updated ? { key: "step.done" } : null };
    });
  const rollback = () =>
    run("rollback", async () => {
      const outcome = await bridge.invoke("rollback_duskglass");
      if (!outcome.ok) return { ok: false, errorText: outcome.error };
      return { ok: true, toast: outcome.value ? { key: "settings.rolledBack", args: { version: outcome.value } } : null };
    });
  const uninstall = () =>
    run("uninstall", async () => {
      const outcome = await bridge.invoke("uninstall_duskglass");
      if (!outcome.ok) return { ok: false, errorText: outcome.error };
      await actions.setPrefs({ duskglass: false });
      return { ok: true, toast: { key: "step.done" } };
    });

  return (
    <Section title={t("settings.maintenance")}>
      <Row label={t("settings.sendCrashes")} hint={t("settings.sendCrashesHint")}>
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
          <Row label={t("settings.rollback")} hint={t("settings.rollbackHint")}>
            <ActionButton running={running === "rollback"} disabled={blocked} onClick={() => void rollback()}>
              {t("settings.rollback")}
            </ActionButton>
          </Row>
          <Row label={t("settings.uninstall")} hint={t("settings.uninstallHint")}>
            <ActionButton running={running === "uninstall"} disabled={blocked} danger onClick={() => setConfirming(true)}>
              {t("settings.uninstall")}
            </ActionButton>
          </Row>
        </>
      )}
      <Row label={t("settings.logs")}>
        <button type="button" className="btn-secondary" onClick={() => void bridge.invoke("open", { what: "logs", url: null })}>
          {t("settings.logs")}
        </button>
      </Row>
      <ConfirmDialog
        open={confirming}
        title={t("settings.uninstall")}
        text={t("settings.uninstallConfirm")}
        confirm={t("settings.uninstall")}
        onCancel={() => setConfirming(false)}
        onConfirm={() => {
          setConfirming(false);
          void uninstall();
        }}
      />
    </Section>
  );
}
