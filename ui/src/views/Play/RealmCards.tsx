import { Check } from "lucide-react";
import type { RealmDef } from "../../bridge";
import { useLauncher } from "../../context/LauncherContext";
import { useI18n } from "../../i18n/I18nProvider";
import { inLanguage } from "../../model/texts";

const accentClass = (realm: RealmDef) => (realm.accent === "ice" ? "accent-ice" : "accent-gold");

/** One card per realm, when there is a choice to make. */
export function RealmCards({ realms, shown }: { realms: RealmDef[]; shown: RealmDef }) {
  const { t, language } = useI18n();
  const { status, actions } = useLauncher();
  if (realms.length <= 1) return null;
  const running = status?.running === true;
  return (
    <div className="realm-cards" role="group" aria-label={t("home.realm")}>
      {realms.map((realm) => {
        const chosen = realm.id === shown.id;
        return (
          <button
            key={realm.id}
            type="button"
            className={`realm-card glass ${accentClass(realm)}`}
            aria-pressed={chosen}
            disabled={running && !chosen}
            onClick={() => {
              if (!chosen) void actions.setPrefs({ realm: realm.id });
            }}
          >
            <span className="realm-card-name">{realm.name}</span>
            {realm.badge && <span className="realm-card-badge">{realm.badge}</span>}
            <span className="realm-card-tagline">{inLanguage(realm.tagline, language)}</span>
            {chosen && <Check size={16} className="realm-card-check" aria-hidden="true" />}
          </button>
        );
      })}
    </div>
  );
}
