import * as RadioGroup from "@radix-ui/react-radio-group";
import { useLauncher } from "../../context/LauncherContext";
import { asset } from "../../model/asset";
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
      <RadioGroup.Root
        className="onboarding-languages"
        aria-label={t("onboarding.language")}
        value={chosen}
        onValueChange={(id) => void actions.setPrefs({ language: id })}
      >
        {LANGUAGES.filter((entry) => entry.offered).map((entry) => (
          <RadioGroup.Item key={entry.id} value={entry.id} lang={entry.id} className="language-choice">
            {entry.name}
          </RadioGroup.Item>
        ))}
      </RadioGroup.Root>
    </div>
  );
}
