import { ExternalLink, Gem, UserRound } from "lucide-react";
import { useState } from "react";
import { formatShards, shardsOf } from "../../account/account-model";
import { SignInDialog } from "../../account/SignInDialog";
import { useOpenSitePage } from "../../account/site-links";
import { useLauncher } from "../../context/LauncherContext";
import { asset, hideBroken } from "../../model/asset";
import { useI18n } from "../../i18n/I18nProvider";
import { realmPicture, siteRealms } from "../../model/realms";
import "./shop.css";

/** The player's Soul Shards and the way to each realm's shop on the site. */
export function ShopView() {
  const { t, language } = useI18n();
  const { status, account } = useLauncher();
  const openSite = useOpenSitePage();
  const [signInOpen, setSignInOpen] = useState(false);
  if (!status) return null;
  const signedIn = status.prefs.signedInAs !== null;

  return (
    <section className="view shop-view">
      <header>
        <h1 className="view-title gold-text">{t("shop.title")}</h1>
        <p className="shop-subtitle">{t("shop.subtitle")}</p>
      </header>

      <div className="shop-banner">
        <img className="shop-banner-shard" src={asset("soul-shard.svg")} alt="" draggable={false} />
        {signedIn ? (
          <div className="shop-banner-lines">
            <span className="shop-banner-label">{t("shop.balance")}</span>
            <span className="shop-banner-amount">
              <strong>{formatShards(shardsOf(account), language)}</strong> {t("shop.shards")}
            </span>
          </div>
        ) : (
          <>
            <div className="shop-banner-lines">
              <strong className="shop-banner-title">{t("shop.signInTitle")}</strong>
              <span className="shop-banner-text">{t("shop.signInText")}</span>
            </div>
            <button type="button" className="btn-play shop-signin" onClick={() => setSignInOpen(true)}>
              <UserRound size={16} aria-hidden="true" />
              {t("signin.submit")}
            </button>
          </>
        )}
      </div>
      <p className="shop-how">{t("shop.how")}</p>

      <div className="shop-realms">
        {siteRealms(status.feed.realms).map((realm) => (
          <button
            key={realm.id}
            type="button"
            className={`shop-realm glass ${realm.accent === "ice" ? "accent-ice" : "accent-gold"}`}
            onClick={() => openSite(`/${realm.id}/shop`)}
          >
            <img className="shop-realm-picture" src={realmPicture(realm.image)} alt="" onError={hideBroken} draggable={false} />
            <span className="shop-realm-lines">
              <span className="shop-realm-caption">{t("shop.realmShop")}</span>
              <span className="shop-realm-name">{realm.name}</span>
            </span>
            <ExternalLink size={16} className="shop-realm-open" aria-hidden="true" />
          </button>
        ))}
      </div>

      <div className="shop-links">
        <button type="button" className="btn-secondary shop-link" onClick={() => openSite("/coldspire/black-market")}>
          <Gem size={16} aria-hidden="true" />
          {t("shop.blackMarket")}
        </button>
        <button type="button" className="btn-secondary shop-link" onClick={() => openSite("/account")}>
          <UserRound size={16} aria-hidden="true" />
          {t("account.site")}
        </button>
      </div>

      <SignInDialog open={signInOpen} onOpenChange={setSignInOpen} />
    </section>
  );
}
