import { FolderOpen, Gamepad2, Sparkles } from "lucide-react";
import { useRef } from "react";
import { useBridge, useLauncher, useToasts } from "../../context/LauncherContext";
import { useNavigation } from "../../frame/navigation";
import type { MessageKey } from "../../i18n/catalogue";
import { useI18n } from "../../i18n/I18nProvider";
import { activePreset } from "./play-model";
import { StatusPanel } from "./StatusPanel";
import { useToastRoom } from "./use-toast-room";

function GraphicsPill() {
  const { t } = useI18n();
  const { status, settings } = useLauncher();
  const { go } = useNavigation();
  const on = status?.prefs.duskglass === true;
  const preset = activePreset(settings);
  const label = on
    ? t("home.graphicsOn", { preset: preset ? t(`preset.${preset}` as MessageKey) : t("graphics.custom") })
    : t("home.graphicsOff");
  return (
    <button type="button" className="graphics-pill glass" onClick={() => go("graphics")}>
      <Sparkles size={16} className={on ? "gold-icon" : "graphics-pill-off"} aria-hidden="true" />
      {label}
    </button>
  );
}

function PlayButton() {
  const { t } = useI18n();
  const { status, busy, paused, actions } = useLauncher();
  const toasts = useToasts();
  const running = status?.running === true;
  // A failure shows through the launcher's error; a success says that the game was started.
  const start = async () => {
    const launches = paused ? actions.getState().lastWasPlay : true;
    const done = paused ? await actions.resume() : await actions.play(true);
    if (done && launches) toasts.show("success", { key: "home.started" });
  };
  let label: string;
  let sign = null;
  if (running) {
    label = t("home.inGame");
    sign = <Gamepad2 size={20} aria-hidden="true" />;
  } else if (busy) {
    label = t("home.updating");
    sign = <div className="spinner spinner-small" aria-hidden="true" />;
  } else if (paused) label = t("home.resume");
  else label = t("home.play");
  return (
    <button
      type="button"
      className={`btn-play play-button ${busy && !running ? "play-busy" : ""}`}
      disabled={busy || running}
      aria-busy={busy && !running}
      onClick={() => void start()}
    >
      {sign}
      {label.toLocaleUpperCase()}
    </button>
  );
}

/** The bottom of the Play view: what happens, the graphics choice and the Play button. */
export function PlayControls() {
  const { t } = useI18n();
  const { isMac } = useBridge();
  const { status, busy } = useLauncher();
  const { go } = useNavigation();
  const bar = useRef<HTMLDivElement>(null);
  useToastRoom(bar);

  if (status?.game?.ok !== true) {
    return (
      <div className="play-controls glass" ref={bar}>
        <div className="status-line">
          <FolderOpen size={20} className="gold-icon" aria-hidden="true" />
          {t("home.noGame")}
        </div>
        <button type="button" className="btn-play play-button" onClick={() => go("settings")}>
          {t("home.chooseFolder")}
        </button>
      </div>
    );
  }
  return (
    <div className="play-controls glass" ref={bar}>
      <div className="play-status">
        <StatusPanel />
      </div>
      {!busy && !isMac && <GraphicsPill />}
      <PlayButton />
    </div>
  );
}
