import { useCallback } from "react";
import { useBridge, useLauncher } from "../context/LauncherContext";
import { sitePage } from "../model/site-page";
import { useI18n } from "../i18n/I18nProvider";

/** Opens a page of the site, in the player's language, in the system's browser. */
export function useOpenSitePage(): (path: string) => void {
  const bridge = useBridge();
  const { actions } = useLauncher();
  const { language } = useI18n();
  return useCallback((path: string) => void actions.open("url", sitePage(bridge.info.site, language, path)), [actions, bridge, language]);
}
