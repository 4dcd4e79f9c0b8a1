import type { RealmDef } from "../../bridge";

export interface SiteTool {
  key: string;
  /** The game icon the site serves under /img/nav/. */
  icon: string;
  /** Only on these realms; every realm when absent. */
  realms?: readonly string[];
}

export const TOOLS: readonly SiteTool[] = [
  { key: "armory", icon: "inv_chest_plate16" },
  { key: "guilds", icon: "inv_shirt_guildtabard_01" },
  { key: "pvp", icon: "achievement_arena_2v2_7" },
  { key: "hall-of-fame", icon: "achievement_general" },
  { key: "realm-firsts", icon: "inv_misc_trophy_argent" },
  { key: "progression", icon: "achievement_boss_lichking" },
  { key: "calendar", icon: "inv_misc_pocketwatch_01" },
  { key: "population", icon: "inv_misc_groupneedmore" },
  { key: "codex", icon: "inv_misc_book_11" },
  { key: "talents", icon: "ability_marksmanship" },
  { key: "black-market", icon: "inv_misc_coinbag_special", realms: ["coldspire"] },
];

/** The tools of a realm; none when the site serves no realm. */
export function toolsOf(realm: string | null): SiteTool[] {
  if (realm === null) return [];
  return TOOLS.filter((tool) => !tool.realms || tool.realms.includes(realm));
}

export function toolIcon(site: string, tool: SiteTool): string {
  return `${site}/img/nav/${tool.icon}.jpg`;
}

/** The realm the view starts on: the current one when the site serves it, else the first served. */
export function startRealm(offered: readonly RealmDef[], current: string | null): string | null {
  if (offered.some((realm) => realm.id === current)) return current;
  return offered[0]?.id ?? null;
}
