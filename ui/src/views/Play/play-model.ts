// What the Play view shows, worked out from the launcher context without drawing anything.
import type { NewsPost, Notice, PlanStep, Progress, RealmDef } from "../../bridge";
import type { LauncherState } from "../../context/launcher-store";
import type { MessageKey } from "../../i18n/catalogue";
import { splitError } from "../../i18n/errors";
import { inLanguage } from "../../model/texts";

/** One of the realm's site pictures, or none when it has none on the site. */
export function pickBackground(realm: RealmDef, site: string, random: () => number = Math.random): string | null {
  const own = realm.backgrounds.filter((address) => address.startsWith(`${site}/`));
  if (own.length === 0) return null;
  return own[Math.min(own.length - 1, Math.floor(random() * own.length))] ?? null;
}

export const NOTICE_HIDDEN_KEY = "notice-hidden";

/** The notice's text when it is to be shown. */
export function noticeText(notice: Notice | null, hiddenId: string | null, language: string): string | null {
  if (!notice || notice.id === hiddenId) return null;
  return inLanguage(notice.text, language);
}

/** The text key of a step, for a pending item's `kind` or a progress record's `step`. */
export function stepKey(step: string): MessageKey {
  return `step.${step}` as MessageKey;
}

/** A plan step as the list of what is to come says it: what will be done, not what is being done. */
export function pendingKey(step: PlanStep["kind"]): MessageKey {
  return `pending.${step}` as MessageKey;
}

export function stepArgs(item: Pick<PlanStep, "name"> & { to?: string | null }): Record<string, string> {
  return { name: item.name, to: item.to ?? "" };
}

/** The first matching post that the card can show. */
export function latestPost(posts: readonly NewsPost[], realm: string | null, needsTitle: boolean): NewsPost | null {
  return posts.find((post) => (!post.realm || post.realm === realm) && (!needsTitle || post.title !== "")) ?? null;
}

/** What the status panel says: the first case that applies. */
export type PanelState =
  | { kind: "progress"; progress: Progress }
  | { kind: "checking" }
  | { kind: "paused" }
  | { kind: "error"; errorText: string }
  | { kind: "running"; pending: boolean }
  | { kind: "offline"; count: number; size: number }
  | { kind: "pending"; count: number; size: number }
  | { kind: "ready" };

export function panelState(state: Pick<LauncherState, "status" | "busy" | "paused" | "progress" | "error">): PanelState {
  const { status, busy, paused, progress, error } = state;
  if (busy && progress && progress.step !== "done") return { kind: "progress", progress };
  if (busy) return { kind: "checking" };
  if (paused) return { kind: "paused" };
  if (error) return { kind: "error", errorText: error };
  const pending = status?.pending ?? [];
  if (status?.running) return { kind: "running", pending: pending.length > 0 };
  const sizeOf = (items: readonly PlanStep[]) => items.reduce((sum, item) => sum + item.size, 0);
  // Offline, what needs the site cannot be fetched: the panel says so instead of promising a
  // start. What needs no site (moves, the realm files, the mod's setup) is done at Play as ever.
  if (status && !status.online) {
    const missing = pending.filter(needsSite);
    if (missing.length > 0 || pending.length === 0) return { kind: "offline", count: missing.length, size: sizeOf(missing) };
  }
  if (pending.length > 0) return { kind: "pending", count: pending.length, size: sizeOf(pending) };
  return { kind: "ready" };
}

/** The steps that fetch from the site: only these are missing while it cannot be reached. */
const SITE_STEPS: readonly string[] = ["patch", "file", "duskglass"];

export function needsSite(step: Pick<PlanStep, "kind">): boolean {
  return SITE_STEPS.includes(step.kind);
}

/** Whole seconds left at the current speed, never below one. */
export function secondsLeft(progress: Pick<Progress, "done" | "total" | "speed">): number {
  return Math.max(1, Math.round((progress.total - progress.done) / progress.speed));
}

/** A time left in the language's narrow unit style: "2m 5s", "45s". */
export function formatTimeLeft(seconds: number, language: string): string {
  const unit = (value: number, name: "minute" | "second") =>
    new Intl.NumberFormat(language, { style: "unit", unit: name, unitDisplay: "narrow" }).format(value);
  if (seconds < 60) return unit(seconds, "second");
  return `${unit(Math.floor(seconds / 60), "minute")} ${unit(seconds % 60, "second")}`;
}

const MINUTE = 60;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

/** How long ago a character last played, in the language's wording for relative times. */
export function formatSince(lastPlayed: number, nowSeconds: number, language: string): string {
  const ago = Math.max(0, nowSeconds - lastPlayed);
  const format = new Intl.RelativeTimeFormat(language, { numeric: "always" });
  if (ago < HOUR) return format.format(-Math.floor(ago / MINUTE), "minute");
  if (ago < DAY) return format.format(-Math.floor(ago / HOUR), "hour");
  if (ago < 30 * DAY) return format.format(-Math.floor(ago / DAY), "day");
  return format.format(-Math.floor(ago / (30 * DAY)), "month");
}

const CLASS_COLOURS: Record<number, string> = {
  1: "#C79C6E",
  2: "#F58CBA",
  3: "#ABD473",
  4: "#FFF569",
  5: "#FFFFFF",
  6: "#C41F3B",
  7: "#0070DE",
  8: "#69CCF0",
  9: "#9482C9",
  11: "#FF7D0A",
};

export function classColour(cls: number): string {
  return CLASS_COLOURS[cls] ?? "#FFFFFF";
}

export interface Character {
  name: string;
  level: number;
  race: number;
  cls: number;
  guild: string | null;
  online: boolean;
  zone: string | null;
  lastPlayed: number;
  raceIcon: string;
  classIcon: string;
  armory: string;
}

/** What the account details say of a realm; the site's record is read with care. */
export type RealmCharacters = { kind: "unknown" } | { kind: "none" } | { kind: "last"; count: number; last: Character };

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown): string => (typeof value === "string" ? value : "");
const number = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? value : 0);

export function realmCharacters(account: Record<string, unknown> | null, realmId: string): RealmCharacters {
  if (!account) return { kind: "unknown" };
  const realms = account.realms;
  const entry = isObject(realms) ? realms[realmId] : undefined;
  if (!isObject(entry) || !isObject(entry.last) || text(entry.last.name) === "") return { kind: "none" };
  const last = entry.last;
  return {
    kind: "last",
    count: number(entry.count),
    last: {
      name: text(last.name),
      level: number(last.level),
      race: number(last.race),
      cls: number(last.cls),
      guild: typeof last.guild === "string" && last.guild !== "" ? last.guild : null,
      online: last.online === true,
      zone: typeof last.zone === "string" && last.zone !== "" ? last.zone : null,
      lastPlayed: number(last.lastPlayed),
      raceIcon: text(last.raceIcon),
      classIcon: text(last.classIcon),
      armory: text(last.armory),
    },
  };
}

/** The active preset follows the Graphics view's value rules. */
export { activePreset } from "../Graphics/setting-values";

/** Failures that only another game folder mends: trying again would fail the same way. */
export function needsOtherFolder(errorText: string): boolean {
  const code = splitError(errorText).code;
  return code === "folderReadOnly" || code === "noGame" || code === "notGame";
}
