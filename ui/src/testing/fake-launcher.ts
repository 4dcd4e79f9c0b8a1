import type { DuskglassSettings, GameCheck, Prefs, StatusSnapshot } from "../bridge/commands";
import type { Reply } from "../bridge/transport";

type Answer = (args: Record<string, unknown>) => Reply;

/** What the fake's game folder holds besides what the snapshot says. */
export interface FakeFolder {
  /** The mod's settings as `read_settings` answers them; null: the file cannot be read. */
  settings?: DuskglassSettings | null;
  /** The versions kept in the mod's backup folder, oldest first. */
  backups?: string[];
  /** What checking each folder finds; a folder not listed is missing. */
  games?: Record<string, GameCheck>;
}

// Types of the preferences, as the back end's reader checks them.
const NULLABLE = new Set([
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
const TYPES: Record<keyof Prefs, "string" | "number" | "boolean"> = {
  gameDir: "string",
  realm: "string",
  channel: "string",
  language: "string",
  afterPlay: "string",
  duskglass: "boolean",
  pendingPreset: "string",
  downloadLimit: "number",
  autoUpdate: "boolean",
  accountName: "string",
  installId: "string",
  signedInAs: "string",
  autoLogin: "boolean",
  security: "number",
  startWith: "string",
  ownRunner: "string",
  sendCrashes: "boolean",
  cacheClearedFor: "string",
};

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
  /** A long action is running: the mod's commands refuse with "busy". */
  busy = false;

  constructor(status: StatusSnapshot, folder: FakeFolder = {}) {
    this.status = status;
    this.settings = folder.settings ?? null;
    this.backups = [...(folder.backups ?? [])];
    this.games = folder.games ?? {};
  }

  /** The answers, by command, for the page's transport. */
  answers(): Record<string, Answer> {
    const names = ["status", "set_prefs", "check_game", "read_settings", "write_settings", "uninstall_duskglass", "rollback_duskglass"];
    return Object.fromEntries(names.map((name) => [name, (args: Record<string, unknown>) => this.answer(name, args)]));
  }

  answer(cmd: string, args: Record<string, unknown>): Reply {
    switch (cmd) {
      case "status":
        return { ok: this.status };
      case "set_prefs":
        return this.setPrefs(args.prefs);
      case "check_game":
        return { ok: this.checkGame(String(args.path)) };
      case "read_settings":
        return this.readSettings();
      case "write_settings":
        return this.writeSettings(args.values as Record<string, string>);
      case "uninstall_duskglass":
        return this.uninstall();
      case "rollback_duskglass":
        return this.rollback();
      default:
        return fail("other", `no answer for ${cmd}`);
    }
  }

  private setPrefs(changed: unknown): Reply {
    if (typeof changed !== "object" || changed === null || Array.isArray(changed)) return fail("other", "prefs must be an object");
    for (const [name, value] of Object.entries(changed)) {
      const wanted = TYPES[name as keyof Prefs];
      if (wanted === undefined) continue;
      if (value === null ? !NULLABLE.has(name) : typeof value !== wanted) return fail("other", `${name} has the wrong type`);
    }
    const before = this.status.prefs;
    const prefs = { ...before, ...(changed as Partial<Prefs>) };
    this.status = { ...this.status, prefs };
    // Switching the mod writes its switches at once, when it is installed.
    if (prefs.duskglass !== before.duskglass && this.status.duskglass.installed !== null) {
      if (this.settings) this.settings = { ...this.settings, values: { ...this.settings.values, ...switchValues(prefs.duskglass) } };
      this.status = { ...this.status, duskglass: { ...this.status.duskglass, enabled: prefs.duskglass } };
    }
    return { ok: this.status };
  }

  private checkGame(path: string): GameCheck {
    return this.games[path] ?? { path, ok: false, locale: null, problem: "missing" };
  }

  private readSettings(): Reply {
    if (this.status.prefs.gameDir === null) return fail("noGame");
    if (this.status.duskglass.installed === null || this.settings === null) return fail("notInstalled");
    return { ok: this.settings };
  }

  private writeSettings(values: Record<string, string>): Reply {
    if (this.status.prefs.gameDir === null) return fail("noGame");
    if (this.settings) this.settings = { ...this.settings, values: { ...this.settings.values, ...values } };
    return this.readSettings();
  }

  /** The mod's commands refuse while the game runs, without a game folder, and during a long action. */
  private refusal(): Reply | null {
    if (this.status.running) return fail("gameRunning");
    if (this.status.prefs.gameDir === null) return fail("noGame");
    if (this.busy) return fail("busy");
    return null;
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
