import { hideBroken } from "../../model/asset";
import { ExternalLink, UserRound } from "lucide-react";
import { useState } from "react";
import { SignInDialog } from "../../account/SignInDialog";
import type { RealmDef } from "../../bridge";
import { useLauncher } from "../../context/LauncherContext";
import type { MessageKey } from "../../i18n/catalogue";
import { useI18n } from "../../i18n/I18nProvider";
import { classColour, formatSince, realmCharacters } from "./play-model";
import { useNowSeconds } from "./use-now";

/** The player's last character on the realm, or what it takes to see it. */
export function CharacterCard({ realm }: { realm: RealmDef }) {
  const { t, language } = useI18n();
  const { status, account, actions } = useLauncher();
  const [signInOpen, setSignInOpen] = useState(false);
  const now = useNowSeconds();

  if (status?.prefs.signedInAs == null) {
    return (
      <>
        <button type="button" className="character-card glass" onClick={() => setSignInOpen(true)}>
          <UserRound size={28} className="character-sign" aria-hidden="true" />
          <span className="character-lines">
            <strong>{t("character.signInTitle")}</strong>
            <span className="character-dim">{t("character.signInText")}</span>
          </span>
        </button>
        <SignInDialog open={signInOpen} onOpenChange={setSignInOpen} />
      </>
    );
  }
  const characters = realmCharacters(account, realm.id);
  if (characters.kind === "unknown") return null;
  if (characters.kind === "none") {
    return <div className="character-card glass character-dim">{t("character.none", { realm: realm.name })}</div>;
  }

  const { last, count } = characters;
  const kind = `${t(`race.${last.race}` as MessageKey)} · ${t(`class.${last.cls}` as MessageKey)}`;
  const where = last.online ? `● ${t("character.online")}` : `${last.zone ?? "—"} · ${formatSince(last.lastPlayed, now, language)}`;
  return (
    <button type="button" className="character-card glass" onClick={() => void actions.open("url", last.armory)}>
      <span className="character-icons" aria-hidden="true">
        {last.raceIcon && <img onError={hideBroken} className="character-race" src={last.raceIcon} alt="" />}
        {last.classIcon && <img onError={hideBroken} className="character-class" src={last.classIcon} alt="" />}
      </span>
      <span className="character-lines">
        <strong className="character-name" style={{ color: classColour(last.cls) }}>
          {last.name}
        </strong>
        <span>
          {t("character.level", { level: last.level })} {kind}
          {last.guild && ` · <${last.guild}>`}
        </span>
        <span className={last.online ? "character-online" : "character-dim"}>{where}</span>
      </span>
      <span className="character-armory">
        <span className="character-armory-link">
          {t("character.armory")} <ExternalLink size={14} aria-hidden="true" />
        </span>
        {count > 1 && <span className="character-dim">{t("character.count", { count })}</span>}
      </span>
    </button>
  );
}
