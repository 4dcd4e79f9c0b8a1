import * as Menu from "@radix-ui/react-dropdown-menu";
import { ChevronRight, LogOut, ShoppingBag, UserRound } from "lucide-react";
import { useState } from "react";
import { useLauncher } from "../context/LauncherContext";
import { asset } from "../model/asset";
import { useI18n } from "../i18n/I18nProvider";
import { realmName } from "../model/realms";
import { avatarOf, formatShards, initialOf, shardsOf, shopRealm } from "./account-model";
import { SignInDialog } from "./SignInDialog";
import { useOpenSitePage } from "./site-links";
import "./account.css";
import { WINDOW_MARGIN } from "../frame/window-margin";

/** The account's picture, or a gold disc with the name's first letter. */
export function Avatar({ name, src, size }: { name: string; src: string | null; size: number }) {
  const [failed, setFailed] = useState<string | null>(null);
  const style = { width: size, height: size, fontSize: Math.round(size * 0.5) };
  if (src && failed !== src) {
    return <img className="avatar" style={style} src={src} alt="" draggable={false} onError={() => setFailed(src)} />;
  }
  return (
    <span className="avatar avatar-initial" style={style} aria-hidden="true">
      {initialOf(name)}
    </span>
  );
}

/** The title bar's account pill: sign in, or who is signed in with the account's menu. */
export function AccountButton() {
  const { status } = useLauncher();
  if (!status) return null;
  const name = status.prefs.signedInAs;
  return name === null ? <SignInPill /> : <AccountMenu name={name} />;
}

function SignInPill() {
  const { t } = useI18n();
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" className="account-pill account-pill-signin" onClick={() => setOpen(true)}>
        <UserRound size={15} aria-hidden="true" />
        {t("signin.submit")}
      </button>
      <SignInDialog open={open} onOpenChange={setOpen} />
    </>
  );
}

function AccountMenu({ name }: { name: string }) {
  const { t, language } = useI18n();
  const { status, account, actions } = useLauncher();
  const openSite = useOpenSitePage();
  const avatar = avatarOf(account);
  const shards = formatShards(shardsOf(account), language);
  const shop = shopRealm(status?.prefs.realm);

  return (
    <Menu.Root modal={false}>
      <Menu.Trigger asChild>
        <button type="button" className="account-pill" aria-label={t("account.signedInAs", { name })}>
          <Avatar name={name} src={avatar} size={22} />
          <strong className="account-pill-name">{name}</strong>
          <span className="account-pill-shards">
            <img className="shard-sign" src={asset("soul-shard.svg")} alt="" draggable={false} />
            {shards}
          </span>
        </button>
      </Menu.Trigger>
      <Menu.Portal>
        <Menu.Content className="account-menu glass" align="end" sideOffset={6} collisionPadding={WINDOW_MARGIN}>
          <div className="account-card">
            <Avatar name={name} src={avatar} size={52} />
            <div className="account-card-lines">
              <span className="account-card-name">{name}</span>
              <span className="account-connected">
                <span className="account-dot" aria-hidden="true" />
                {t("account.connected")}
              </span>
            </div>
          </div>
          <div className="account-balance">
            <span className="account-balance-label">{t("shop.balance")}</span>
            <span className="account-balance-amount">
              <img className="shard-sign" src={asset("soul-shard.svg")} alt="" draggable={false} />
              <strong>{shards}</strong> {t("shop.shards")}
            </span>
          </div>
          <Menu.Separator className="account-separator" />
          <Menu.Item className="account-item" onSelect={() => openSite(`/${shop}/shop`)}>
            <ShoppingBag size={18} className="gold-icon" aria-hidden="true" />
            <span className="account-item-lines">
              <span>{t("account.shopOf", { realm: realmName(status?.feed, shop) })}</span>
              <span className="account-item-hint">{t("account.shopHint")}</span>
            </span>
            <ChevronRight size={16} aria-hidden="true" />
          </Menu.Item>
          <Menu.Item className="account-item" onSelect={() => openSite("/account")}>
            <UserRound size={18} className="gold-icon" aria-hidden="true" />
            <span className="account-item-lines">
              <span>{t("account.site")}</span>
              <span className="account-item-hint">{t("account.siteHint")}</span>
            </span>
            <ChevronRight size={16} aria-hidden="true" />
          </Menu.Item>
          <Menu.Separator className="account-separator" />
          <Menu.Item className="account-item account-signout" onSelect={() => void actions.signOut()}>
            <LogOut size={18} aria-hidden="true" />
            {t("signin.signOut")}
          </Menu.Item>
        </Menu.Content>
      </Menu.Portal>
    </Menu.Root>
  );
}
