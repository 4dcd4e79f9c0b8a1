import { useEffect } from "react";
import { useI18n } from "../i18n/I18nProvider";
import { useBridge, useLauncher } from "./LauncherContext";
import { updateSummary } from "./step-summaries";

/** A long update that ends while the player looks at another window is told on the desktop. */
export function useUpdateNotice(): void {
  const { actions } = useLauncher();
  const bridge = useBridge();
  const { t } = useI18n();
  useEffect(
    () =>
      actions.onLongUpdateDone((steps) => {
        const summary = updateSummary(steps);
        if (summary === null || document.hasFocus()) return;
        bridge.notify(t("home.ready"), t(summary.key, summary.args));
      }),
    [actions, bridge, t],
  );
}
