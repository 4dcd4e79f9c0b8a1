import type { DuskglassSettings, GameCheck, Prefs, StatusSnapshot } from "../bridge/commands";
import type { Reply } from "../bridge/transport";
import { withCurrentRealm } from "./fixtures";

type Answer = (args: Record<string, unknown>) => Reply;

/** What the fake's game folder holds besides what the snapshot says. */
export interface FakeFolder {
  /** The mod's settings as `read_settings` answers them; null: the file cannot be read. */
  settings?: DuskglassSettings | null;
  /** The versions kept in the mod's backup folder, oldest first. */
  backups?: string[];
  /** What checking each folder finds; a folder not listed is missing. */
  games?: Record<string, GameCheck>;
  /** Addresses of downloads that the site does not serve. */
  unpublished?: string[];
}

type Kind = "a text" | "a boolean" | "an integer";

// Every preference in the record's order, as the back end's reader checks it.
const KINDS: Record<keyof Prefs, Kind> = {
  gameDir: "a text",
  realm: "a text",
  channel: "a text",
  language: "a text",
  afterPlay: "a text",
  duskglass: "a boolean",
  pendingPreset: "a text",
  downloadLimit: "an integer",
  autoUpdate: "a boolean",
  accountName: "a text",
  installId: "a text",
  signedInAs: "a text",
  autoLogin: "a boolean",
  security: "an integer",
  startWith: "a text",
  ownRunner: "a text",
  sendCrashes: "a boolean",
  cacheClearedFor: "a text",
};
const NULLABLE = new Set<string>([
  "gameDir",
  "language",
  "pendingPreset",
  "accountName",
  "signedInAs",
  "security",
  "startWith",
  "ownRunner",
  "cacheClearedFor",
]);

/** A JSON value's kind as the back end's reader names it. */
function kindOf(value: unknown): string {
  if (value === null) return "null";
  if (Array.isArray(value)) return "an array";
  switch (typeof value) {
    case "boolean":
      return "a boolean";
    case "string":
      return "a text";
    case "number":
      return Number.isInteger(value) ? "an integer" : "a number";
    default:
      return "an object";
  }
}

/** Why the back end refuses these preferences, or null. */
function prefsRefusal(prefs: Record<string, unknown>): string | null {
  for (const [name, expected] of Object.entries(KINDS)) {
    const value = prefs[name];
    if (value === null && NULLABLE.has(name)) continue;
    const found = kindOf(value);
    if (found !== expected) return `member \`${name}\`: expected ${expected}, found ${found}`;
    if (typeof value === "number" && value < 0) return `member \`${name}\`: number ${value} out of range`;
  }
  if (typeof prefs.accountName === "string" && /[\r\n"]/.test(prefs.accountName)) return "accountName may not hold line breaks or quotes";
  return null;
}

/** The mod's own switches for the player's choice, as the back end writes them. */
export const switchValues = (on: boolean) => ({ Enable: "1", PlainGame: on ? "0" : "1" });

const fail = (code: string, detail = ""): Reply => ({ err: `${code}|${detail}` });

/**
 * A back end that keeps what it is sent and answers the page's commands by the back end's rules:
 * the preferences, the mod's switches, settings, uninstall and rollback, and their refusals. The
 * contract test holds its answers equal to the real host's.
 */
export class FakeLauncher {
  status: StatusSnapshot;
  settings: DuskglassSettings | null;
  backups: string[];
  games: Record<string, GameCheck>;
  unpublished: string[];
  /** A long action is running: the mod's commands refuse with "busy". */
  busy = false;

  constructor(status: StatusSnapshot, folder: FakeFolder = {}) {
    this.status = status;
    this.settings = folder.settings ?? null;
    this.backups = [...(folder.backups ?? [])];
    this.games = folder.games ?? {};
    this.unpublished = folder.unpublished ?? [];
    this.showSwitches();
  }

  /** The answers, by command, for the page's transport. */
  answers(): Record<string, Answer> {
    const names = [
      "status",
      "set_prefs",
      "check_game",
      "read_settings",
      "write_settings",
      "install_duskglass",
      "uninstall_duskglass",
      "rollback_duskglass",
    ];
    return Object.fromEntries(names.map((name) => [name, (args: Record<string, unknown>) => this.answer(name, args)]));
  }

  answer(cmd: string, args: Record<string, unknown>): Reply {
    switch (cmd) {
      case "status":
        return { ok: this.status };
      case "set_prefs":
        return this.setPrefs(args.prefs);
      case "check_game":
        return { ok: this.checkPicked(String(args.path)) };
      case "read_settings":
        return this.readSettings();
      case "write_settings":
        return this.writeSettings(args.values as Record<string, string>);
      case "uninstall_duskglass":
        return this.uninstall();
      case "rollback_duskglass":
        return this.rollback();
      case "install_duskglass":
        return this.install();
      case "account_login":
        return this.status.online ? fail("other", "no answer for account_login") : fail("offline");
      default:
        return fail("other", `no answer for ${cmd}`);
    }
  }

  private setPrefs(changed: unknown): Reply {
    const before = this.status.prefs;
    // Anything but an object changes nothing, as the back end reads it.
    const given = typeof changed === "object" && changed !== null && !Array.isArray(changed) ? changed : {};
    const merged = { ...before, ...given } as Record<string, unknown>;
    const refused = prefsRefusal(merged);
    if (refused !== null) return fail("other", refused);
    const prefs = Object.fromEntries(Object.keys(KINDS).map((name) => [name, merged[name]])) as unknown as Prefs;
    if (prefs.gameDir !== before.gameDir) {
      prefs.cacheClearedFor = null;
      this.status = { ...this.status, game: prefs.gameDir === null ? null : this.checkGame(prefs.gameDir) };
    }
    this.status = withCurrentRealm({ ...this.status, prefs });
    // Switching the mod writes its switches at once, when it is installed.
    if (prefs.duskglass !== before.duskglass && this.status.duskglass.installed !== null && this.settings) {
      this.settings = { ...this.settings, values: { ...this.settings.values, ...switchValues(prefs.duskglass) } };
    }
    this.showSwitches();
    return { ok: this.status };
  }

  /** The snapshot's `enabled`: the mod's settings file does not ask for the plain game. */
  private showSwitches(): void {
    const plain = this.settings?.values.PlainGame?.trim() === "1";
    const enabled = this.status.duskglass.installed !== null && this.settings !== null && !plain;
    this.status = { ...this.status, duskglass: { ...this.status.duskglass, enabled } };
  }

  private checkGame(path: string): GameCheck {
    return this.games[path] ?? { path, ok: false, locale: null, problem: "missing" };
  }

  /** A picked folder inside a client (its Data, say) stands for the client. */
  private checkPicked(path: string): GameCheck {
    const trimmed = path.replace(/\/+$/, "");
    const parent = this.games[trimmed.slice(0, trimmed.lastIndexOf("/"))];
    return !this.games[trimmed]?.ok && parent?.ok ? parent : this.checkGame(path);
  }

  private readSettings(): Reply {
    if (this.status.prefs.gameDir === null) return fail("noGame");
    if (this.status.duskglass.installed === null || this.settings === null) return fail("notInstalled");
    return { ok: this.settings };
  }

  private writeSettings(values: Record<string, string>): Reply {
    if (this.status.prefs.gameDir === null) return fail("noGame");
    if (this.settings) this.settings = { ...this.settings, values: { ...this.settings.values, ...values } };
    this.showSwitches();
    return this.readSettings();
  }

  /** The mod's commands refuse while the game runs, without a game folder, and during a long action. */
  private refusal(): Reply | null {
    if (this.status.running) return fail("gameRunning");
    if (this.status.prefs.gameDir === null) return fail("noGame");
    if (this.busy) return fail("busy");
    return null;
  }

  private install(): Reply {
    if (this.status.running) return fail("gameRunning");
    // The choice is kept before the job runs, even when it cannot.
    this.status = { ...this.status, prefs: { ...this.status.prefs, duskglass: true } };
    if (this.busy) return fail("busy");
    if (this.status.prefs.gameDir === null) return fail("noGame");
    // Without a published release there is nothing to install: no failure only while a mod is there.
    const release = this.status.duskglass.available;
    if (release === null && this.status.duskglass.installed === null) {
      return this.status.online ? fail("notPublished", "Duskglass") : fail("offline");
    }
    if (release === null || release.version === this.status.duskglass.installed) return { ok: null };
    if (this.unpublished.includes(release.url)) return fail("notPublished", release.url.slice(release.url.lastIndexOf("/") + 1));
    const before = this.status.duskglass.installed;
    if (before !== null) this.backups.push(before);
    this.status = {
      ...this.status,
      duskglass: { ...this.status.duskglass, installed: release.version, held: false, backup: this.backups.length > 0 },
    };
    this.showSwitches();
    return { ok: null };
  }

  private uninstall(): Reply {
    const refused = this.refusal();
    if (refused) return refused;
    // The back end alone switches the mod off: the next update must not install it again.
    const { available } = this.status.duskglass;
    this.status = {
      ...this.status,
      prefs: { ...this.status.prefs, duskglass: false },
      duskglass: { installed: null, available, enabled: false, held: false, backup: false },
    };
    this.settings = null;
    this.backups = [];
    return { ok: null };
  }

  private rollback(): Reply {
    const refused = this.refusal();
    if (refused) return refused;
    if (this.status.duskglass.installed === null) return fail("notInstalled");
    const version = this.backups.pop();
    if (version === undefined) return fail("noBackup");
    this.status = {
      ...this.status,
      duskglass: { ...this.status.duskglass, installed: version, held: true, backup: this.backups.length > 0 },
    };
    return { ok: version };
  }
}
