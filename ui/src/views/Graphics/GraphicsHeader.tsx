import * as Menu from "@radix-ui/react-dropdown-menu";
import { MoreVertical } from "lucide-react";
import { useState } from "react";
import { useLauncher } from "../../context/LauncherContext";
import { Switch } from "../../components/Switch";
import { useI18n } from "../../i18n/I18nProvider";
import { UninstallConfirm } from "../../components/ConfirmDialog";
import { rollbackDuskglass, uninstallDuskglass, useModAction } from "../../components/mod-actions";
import { WINDOW_MARGIN } from "../../frame/window-margin";

/** Title, the mod's state as badges, and on the right its actions and on/off switch. */
export function GraphicsHeader() {
  const { t } = useI18n();
  const { status, settings, busy, actions } = useLauncher();
  const { running, run } = useModAction<"rollback" | "uninstall">();
  const [confirming, setConfirming] = useState(false);
  if (!status) return null;
  const installed = status.duskglass.installed;
  const on = status.prefs.duskglass;
  const update = status.pending.find((item) => item.kind === "duskglass");

  // The back end writes the mod's switches for the choice, so that a running game follows too;
  // the settings are read again to show what it wrote.
  const toggle = async (next: boolean) => {
    if ((await actions.setPrefs({ duskglass: next })) && actions.getState().settings) await actions.loadSettings();
  };

  return (
    <header className="graphics-header">
      <div className="graphics-title">
        <div className="graphics-title-line">
          <h1 className="view-title gold-text">{t("graphics.title")}</h1>
          {installed !== null && <span className="badge">{t("graphics.version", { version: installed })}</span>}
          {on && settings && (
            <span className={`badge ${status.running ? "badge-green" : ""}`}>
              {t(status.running ? "graphics.liveRunning" : "graphics.live")}
            </span>
          )}
          {on && installed !== null && update && (
            <span className="badge badge-gold" title={t("graphics.updateReady", { version: update.to ?? "" })}>
              {t("graphics.updateReady", { version: update.to ?? "" })}
            </span>
          )}
        </div>
        <p className="view-subtitle">{t("graphics.subtitle")}</p>
      </div>
      {installed !== null && (
        <div className="graphics-actions">
          {/* Not modal, as the account menu: a modal menu hides the page from readers yet leaves it focusable. */}
          <Menu.Root modal={false}>
            <Menu.Trigger asChild>
              <button
                type="button"
                className="icon-button"
                aria-label={t("graphics.more")}
                title={t("graphics.more")}
                disabled={busy || status.running || running !== null}
              >
                {running !== null ? (
                  <span className="spinner spinner-small" aria-hidden="true" />
                ) : (
                  <MoreVertical size={18} aria-hidden="true" />
                )}
              </button>
            </Menu.Trigger>
            <Menu.Portal>
              <Menu.Content className="menu glass" align="end" sideOffset={4} collisionPadding={WINDOW_MARGIN}>
                {status.duskglass.backup && (
                  <Menu.Item className="menu-item" onSelect={() => void run("rollback", () => rollbackDuskglass(actions))}>
                    {t("settings.rollback")}
                  </Menu.Item>
                )}
                <Menu.Item className="menu-item danger-text" onSelect={() => setConfirming(true)}>
                  {t("settings.uninstall")}
                </Menu.Item>
              </Menu.Content>
            </Menu.Portal>
          </Menu.Root>
          <label className="mod-switch" title={t("graphics.switchHint")}>
            <Switch checked={on} onChange={(next) => void toggle(next)} />
            <span>{t(on ? "graphics.on" : "graphics.off")}</span>
          </label>
        </div>
      )}
      <UninstallConfirm
        open={confirming}
        onCancel={() => setConfirming(false)}
        onConfirm={() => {
          setConfirming(false);
          // The back end switches the mod off with it; the refresh shows that.
          void run("uninstall", () => uninstallDuskglass(actions));
        }}
      />
    </header>
  );
}
