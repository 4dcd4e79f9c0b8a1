import * as RadioGroup from "@radix-ui/react-radio-group";
import { hideBroken } from "../../model/asset";
import { Check } from "lucide-react";
import { useLauncher } from "../../context/LauncherContext";
import { useI18n } from "../../i18n/I18nProvider";
import { realmPicture } from "../../model/realms";
import { inLanguage } from "../../model/texts";

export function RealmStep({ chosen, onChoose }: { chosen: string; onChoose(id: string): void }) {
  const { t, language } = useI18n();
  const { status } = useLauncher();
  const realms = (status?.feed.realms ?? []).filter((realm) => !realm.hidden);
  return (
    <div className="onboarding-realm">
      <h1 className="onboarding-heading gold-text">{t("onboarding.realmTitle")}</h1>
      <p className="onboarding-text">{t("onboarding.realmText")}</p>
      <RadioGroup.Root className="onboarding-realms" aria-label={t("onboarding.realmTitle")} value={chosen} onValueChange={onChoose}>
        {realms.map((realm) => (
          <RadioGroup.Item
            key={realm.id}
            value={realm.id}
            className={`onboarding-realm-card ${realm.accent === "ice" ? "accent-ice" : "accent-gold"}`}
          >
            <img onError={hideBroken} src={realmPicture(realm.image)} alt="" draggable={false} />
            <span className="realm-card-name">{realm.name}</span>
            <span className="realm-card-tagline">{inLanguage(realm.tagline, language)}</span>
            {realm.id === chosen && <Check size={18} className="realm-card-check" aria-hidden="true" />}
          </RadioGroup.Item>
        ))}
      </RadioGroup.Root>
    </div>
  );
}
