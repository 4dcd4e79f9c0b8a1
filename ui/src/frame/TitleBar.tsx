import { Download, Minus, X } from "lucide-react";
import type { MouseEvent } from "react";
import { AccountButton } from "../account/AccountButton";
import { useBridge, useCloseWindow, useLauncherUpdate } from "../context/LauncherContext";
import { useI18n } from "../i18n/I18nProvider";
import { asset } from "../model/asset";

export function TitleBar() {
  const { t } = useI18n();
  const bridge = useBridge();
  const close = useCloseWindow();

  // Only the bar's own empty area drags: events from menus drawn in portals bubble here too.
  const onMouseDown = (event: MouseEvent<HTMLElement>) => {
    if (event.button !== 0) return;
    const target = event.target as Element;
    if (!event.currentTarget.contains(target)) return;
    if (target.closest("button, a, input, [role=menuitem], [data-no-drag]")) return;
    bridge.windowAction("drag");
  };

  return (
    <header className={bridge.isMac ? "titlebar titlebar-mac" : "titlebar"} onMouseDown={onMouseDown}>
      <div className="titlebar-brand">
        <img className="titlebar-logo" src={asset("logo.webp")} alt="" draggable={false} />
        <span className="titlebar-name">MORVATHEN</span>
      </div>
      <div className="titlebar-actions">
        <LauncherUpdateButton />
        <div className="titlebar-account" data-slot="account">
          <AccountButton />
        </div>
        {!bridge.isMac && (
          <>
            <button
              type="button"
              className="titlebar-button"
              aria-label={t("titleBar.minimise")}
              onClick={() => bridge.windowAction("minimize")}
            >
              <Minus size={16} strokeWidth={1.75} />
            </button>
            <button type="button" className="titlebar-button titlebar-close" aria-label={t("titleBar.close")} onClick={close}>
              <X size={16} strokeWidth={1.75} />
            </button>
          </>
        )}
      </div>
    </header>
  );
}

/** Offers a known launcher update that is not being installed. */
function LauncherUpdateButton() {
  const { t } = useI18n();
  const { version, installing, install } = useLauncherUpdate();
  if (!version || installing) return null;
  return (
    <button type="button" className="titlebar-update" title={t("titleBar.updateHint", { version })} onClick={() => void install()}>
      <Download size={14} aria-hidden="true" />
      {t("titleBar.update")}
    </button>
  );
}
