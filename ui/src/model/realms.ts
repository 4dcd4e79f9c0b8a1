// Rules about realms that several views share.
import type { LauncherFeed, RealmDef, StatusSnapshot } from "../bridge";

/** The realm the back end plays on, as the snapshot names it. */
export function currentRealm(status: Pick<StatusSnapshot, "feed" | "currentRealm">): RealmDef | null {
  return status.feed.realms.find((realm) => realm.id === status.currentRealm) ?? null;
}

/** The realms the site's shop and tools serve: those that ask for no security level. */
export function siteRealms(realms: readonly RealmDef[]): RealmDef[] {
  return realms.filter((realm) => !realm.minSecurity);
}

export function realmName(feed: LauncherFeed | undefined, id: string): string {
  return feed?.realms.find((realm) => realm.id === id)?.name ?? id;
}

/** A realm picture's address: a page path unless it is already a web address. */
export function realmPicture(image: string): string {
  return image.startsWith("http") ? image : `/${image}`;
}
