import type { Prefs, RealmDef, StatusSnapshot } from "../bridge/commands";

export const SAMPLE_SITE = "https://morvathen.example";

export function samplePrefs(changes: Partial<Prefs> = {}): Prefs {
  return {
    gameDir: "/games/World of Warcraft 3.3.5a",
    realm: "morvathen",
    channel: "stable",
    language: null,
    afterPlay: "minimize",
    duskglass: true,
    pendingPreset: null,
    downloadLimit: 0,
    autoUpdate: false,
    accountName: null,
    installId: "0123456789abcdef0123456789abcdef",
    signedInAs: null,
    autoLogin: true,
    security: null,
    startWith: null,
    ownRunner: null,
    sendCrashes: true,
    cacheClearedFor: null,
    ...changes,
  };
}

/**
 * The current realm as the back end names it: the preferred realm when the feed lists it, else
 * the first listed. The back end never sends a feed without realms; for the fixtures that list
 * none, the preference stands.
 */
export function withCurrentRealm(snapshot: StatusSnapshot): StatusSnapshot {
  const { feed, prefs } = snapshot;
  const listed = feed.realms.some((realm) => realm.id === prefs.realm);
  return { ...snapshot, currentRealm: listed ? prefs.realm : (feed.realms[0]?.id ?? prefs.realm) };
}

/** A snapshot of a launcher with a good game folder and nothing to do. */
export function sampleSnapshot(prefs: Partial<Prefs> = {}, changes: Partial<StatusSnapshot> = {}): StatusSnapshot {
  const merged = samplePrefs(prefs);
  return withCurrentRealm({
    prefs: merged,
    game: merged.gameDir ? { path: merged.gameDir, ok: true, locale: "enUS", problem: null } : null,
    online: true,
    feed: {
      realmlist: "logon.morvathen.example",
      realms: [],
      patchesUrl: `${SAMPLE_SITE}/patches/`,
      duskglass: { stable: `${SAMPLE_SITE}/patches/duskglass/latest.json` },
      news: [],
      files: [],
      notice: null,
    },
    duskglass: { installed: null, available: null, enabled: false, held: false, backup: false },
    pending: [],
    patches: [],
    running: false,
    launcherVersion: "0.1.40",
    platform: "linux",
    currentRealm: null,
    ...changes,
  });
}

/** A realm of the feed named after its id. */
export function sampleRealm(id: string, changes: Partial<RealmDef> = {}): RealmDef {
  return {
    id,
    name: id[0]!.toUpperCase() + id.slice(1),
    tagline: { en: `${id} tagline` },
    patches: [],
    image: `realms/${id}.webp`,
    accent: "gold",
    hidden: false,
    minSecurity: 0,
    managePatches: true,
    badge: null,
    backgrounds: [],
    cacheStamp: "",
    ...changes,
  };
}
