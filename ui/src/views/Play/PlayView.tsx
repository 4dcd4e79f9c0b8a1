import { useBridge, useLauncher } from "../../context/LauncherContext";
import { useI18n } from "../../i18n/I18nProvider";
import { CharacterCard } from "./CharacterCard";
import { NewsCards } from "./NewsCards";
import { NoticeBanner } from "./NoticeBanner";
import { PlayControls } from "./PlayControls";
import { currentRealm } from "../../model/realms";
import { inLanguage } from "../../model/texts";
import { RealmCards } from "./RealmCards";
import { RealmStage } from "./RealmStage";
import "./play.css";

/** The main screen: the chosen realm, what the launcher does, and the Play button. */
export function PlayView() {
  const { t, language } = useI18n();
  const { status } = useLauncher();
  const bridge = useBridge();
  if (!status) return null;
  const realm = currentRealm(status);

  return (
    <section className="view play-view">
      {realm && <RealmStage realm={realm} site={bridge.info.site} />}
      <div className="play-columns">
        <div className="play-main">
          <NoticeBanner notice={status.feed.notice} />
          {realm && (
            <header className={`realm-header ${realm.accent === "ice" ? "accent-ice" : "accent-gold"}`}>
              <span className="realm-caption">{t("home.realm")}</span>
              <h1 className="realm-name">
                {realm.name}
                {realm.badge && <span className="realm-badge">{realm.badge}</span>}
              </h1>
              <p className="realm-tagline">{inLanguage(realm.tagline, language)}</p>
            </header>
          )}
          {realm && <RealmCards realms={status.feed.realms} shown={realm} />}
          {realm && <CharacterCard realm={realm} />}
        </div>
        <NewsCards realm={status.currentRealm} />
      </div>
      <PlayControls />
    </section>
  );
}
