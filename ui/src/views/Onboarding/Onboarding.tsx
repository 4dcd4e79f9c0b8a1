import { useState } from "react";
import { useBridge, useLauncher } from "../../context/LauncherContext";
import { useI18n } from "../../i18n/I18nProvider";
import { hasComparison } from "../../components/Carousel";
import { suggestedPreset } from "../../components/PresetCards";
import { realmPicture } from "../../model/realms";
import { GameStep } from "./GameStep";
import { GraphicsStep } from "./GraphicsStep";
import { onboardingSteps, type GameChoice } from "./onboarding-model";
import { RealmStep } from "./RealmStep";
import { WelcomeStep } from "./WelcomeStep";
import "./onboarding.css";

interface Props {
  /** Only the game folder step, when Settings asks to change the folder. */
  gameOnly: boolean;
  onDone(): void;
}

/** The first run: language, game folder, realm and graphics, then the main layout. */
export function Onboarding({ gameOnly: onlyGame, onDone }: Props) {
  const { t } = useI18n();
  const { isMac, info } = useBridge();
  const { status, actions } = useLauncher();
  const prefs = status?.prefs;
  const steps = onboardingSteps(onlyGame || (prefs?.gameDir ?? null) !== null, isMac);
  const [index, setIndex] = useState(0);
  const [direction, setDirection] = useState<"forward" | "back">("forward");
  const currentGame = status?.game?.ok ? status.game : null;
  const [game, setGame] = useState<GameChoice>({
    searched: false,
    candidates: currentGame ? [currentGame] : [],
    selected: currentGame,
  });
  const [realm, setRealm] = useState(prefs?.realm || "morvathen");
  const [duskglass, setDuskglass] = useState(prefs?.duskglass ?? true);
  const [preset, setPreset] = useState(prefs?.pendingPreset ?? suggestedPreset(info.gpu));
  const [finishing, setFinishing] = useState(false);

  const step = steps[index] ?? "game";
  const last = index === steps.length - 1;
  const canGoOn = step !== "game" || game.selected?.ok === true;
  const firstRealm = status?.feed.realms[0];

  const move = (by: 1 | -1) => {
    setDirection(by === 1 ? "forward" : "back");
    setIndex((current) => current + by);
  };
  const finish = async () => {
    const gameDir = game.selected?.path;
    if (!gameDir || finishing) return;
    setFinishing(true);
    const saved = await actions.setPrefs(steps.length === 1 ? { gameDir } : { gameDir, realm, duskglass, pendingPreset: preset });
    setFinishing(false);
    if (!saved) return;
    onDone();
    void actions.update();
  };

  const mainLabel = last ? t("onboarding.finish") : index === 0 ? t("onboarding.start") : t("onboarding.next");
  return (
    <section className="onboarding">
      <div
        className="onboarding-backdrop"
        style={{ backgroundImage: `url(${realmPicture(firstRealm?.image ?? "realms/morvathen.webp")})` }}
        aria-hidden="true"
      />
      <div className={`onboarding-card glass ${hasComparison() ? "with-comparison" : ""}`}>
        {steps.length > 1 && (
          <div className="onboarding-bar" aria-hidden="true">
            {steps.map((name, at) => (
              <span key={name} className={`onboarding-bar-segment ${at <= index ? "done" : ""}`} />
            ))}
          </div>
        )}
        <div key={step} className={`onboarding-step slide-${direction}`} data-step={step}>
          {step === "welcome" && <WelcomeStep />}
          {step === "game" && <GameStep choice={game} onChange={setGame} />}
          {step === "realm" && <RealmStep chosen={realm} onChoose={setRealm} />}
          {step === "graphics" && <GraphicsStep on={duskglass} preset={preset} onToggle={setDuskglass} onPreset={setPreset} />}
        </div>
        <div className="onboarding-buttons">
          {onlyGame && (
            <button type="button" className="btn-secondary" onClick={onDone}>
              {t("common.cancel")}
            </button>
          )}
          {index > 0 && (
            <button type="button" className="btn-secondary" onClick={() => move(-1)}>
              {t("onboarding.back")}
            </button>
          )}
          <button type="button" className="btn-play" disabled={!canGoOn || finishing} onClick={() => (last ? void finish() : move(1))}>
            {mainLabel}
          </button>
        </div>
      </div>
    </section>
  );
}
