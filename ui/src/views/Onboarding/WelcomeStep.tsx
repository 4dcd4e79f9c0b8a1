import { useLauncher } from "../../context/LauncherContext";
import { asset } from "../../frame/asset";
import { useI18n } from "../../i18n/I18nProvider";
import { LANGUAGES } from "../../i18n/languages";

export function WelcomeStep() {
  const { t, language } = useI18n();
  const { status, actions } = useLauncher();
  const chosen = status?.prefs.language ?? language;
  return (
    <div className="onboarding-welcome">
      <img className="onboarding-logo glow" src={asset("logo.webp")} alt="" draggable={false} />
      <h1 className="onboarding-heading gold-text">{t("onboarding.welcome")}</h1>
      <p className="onboarding-text">{t("onboarding.welcomeText")}</p>
      <div className="onboarding-languages" role="radiogroup">
        {LANGUAGES.filter((entry) => entry.offered).map((entry) => (
          <button
            key={entry.id}
            type="button"
            role="radio"
            aria-checked={entry.id === chosen}
            className="language-choice"
            onClick={() => void actions.setPrefs({ language: entry.id })}
          >
            {entry.name}
          </button>
        ))}
      </div>
    </div>
  );
}
