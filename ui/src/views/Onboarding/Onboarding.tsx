import { asset } from "../../frame/asset";
import { useI18n } from "../../i18n/I18nProvider";

interface Props {
  /** Only the game folder step, when Settings asks to change the folder. */
  gameOnly: boolean;
  onDone(): void;
}

// Not built yet: the first-run steps (language, game folder, realm, graphics) replace this
// stand-in, which only lets the player through to the main layout.
export function Onboarding({ gameOnly, onDone }: Props) {
  const { t } = useI18n();
  return (
    <section className="onboarding" data-game-only={gameOnly}>
      <div className="onboarding-card glass">
        <img className="onboarding-logo" src={asset("logo.webp")} alt="" draggable={false} />
        <h1 className="onboarding-title gold-text">MORVATHEN</h1>
        <button type="button" className="btn-play" onClick={onDone}>
          {t("common.confirm")}
        </button>
      </div>
    </section>
  );
}
