// The typed contract between the page and the launcher's back end: every command's
// arguments and answer, and every event's payload. Member names are the back end's.
// Prefs, RealmDef, Notice, ManagedFile, LauncherFeed and DuskglassFeed follow the back end's field
// tables member by member, in order; a back-end test compares them.

/** The player's preferences, every member in file order. */
export interface Prefs {
  gameDir: string | null;
  realm: string;
  channel: string;
  language: string | null;
  afterPlay: "minimize" | "close" | "stay";
  duskglass: boolean;
  pendingPreset: string | null;
  downloadLimit: number;
  autoUpdate: boolean;
  accountName: string | null;
  installId: string;
  signedInAs: string | null;
  autoLogin: boolean;
  security: number | null;
  startWith: string | null;
  /** A program the player picked by hand: offered beside the Wine builds found, whatever is chosen. */
  ownRunner: string | null;
  sendCrashes: boolean;
  cacheClearedFor: string | null;
}

export type GameProblem = "missing" | "noWow" | "notWotlk" | "noLocale" | "folderReadOnly";

/** The result of checking one game folder; `ok` is true exactly when `problem` is null. */
export interface GameCheck {
  path: string;
  ok: boolean;
  locale: string | null;
  problem: GameProblem | null;
}

export interface RealmDef {
  id: string;
  name: string;
  tagline: Record<string, string>;
  patches: string[];
  image: string;
  accent: string;
  hidden: boolean;
  minSecurity: number;
  managePatches: boolean;
  badge: string | null;
  backgrounds: string[];
  cacheStamp: string;
}

export interface Notice {
  id: string;
  level: string;
  text: Record<string, string>;
  url: string | null;
}

export interface ManagedFile {
  path: string;
  url: string;
  sha256: string;
  size: number;
  version: string;
  realms: string[];
  requiresDuskglass: boolean;
}

export interface LauncherFeed {
  realmlist: string;
  realms: RealmDef[];
  patchesUrl: string;
  duskglass: Record<string, string>;
  news: unknown[];
  files: ManagedFile[];
  notice: Notice | null;
}

/** The mod's release record of one channel. */
export interface DuskglassFeed {
  version: string;
  date: string;
  url: string;
  size: number;
  sha256: string;
  notes: string;
  source: string;
  credits: string;
}

export interface DuskglassState {
  installed: string | null;
  available: DuskglassFeed | null;
  enabled: boolean;
  held: boolean;
  /** A rollback has an earlier version to restore. */
  backup: boolean;
}

export type StepKind = "patch" | "patchAside" | "patchBack" | "file" | "fileAside" | "fileBack" | "realmlist" | "duskglass" | "setup";

/** One item of the plan that `play` would run now. */
export interface PlanStep {
  kind: StepKind;
  name: string;
  size: number;
  from: string | null;
  to: string | null;
}

export interface PatchStatus {
  name: string;
  realms: string[];
  state: "active" | "outdated" | "aside" | "missing";
  version: string | null;
  size: number;
}

/** The self-contained picture of the launcher that the page redraws from. */
export interface StatusSnapshot {
  prefs: Prefs;
  game: GameCheck | null;
  online: boolean;
  feed: LauncherFeed;
  /** The id of the feed's realm that the plan and the play use; null only for a feed without realms. */
  currentRealm: string | null;
  duskglass: DuskglassState;
  pending: PlanStep[];
  patches: PatchStatus[];
  running: boolean;
  launcherVersion: string;
  platform: string;
}

/** The payload of the "progress" event. */
export interface Progress {
  step: StepKind | "done" | "launch" | "launcher";
  name: string;
  done: number;
  total: number;
  speed: number;
  index: number;
  count: number;
}

/** The mod's settings as `read_settings` and `write_settings` answer them. */
export interface DuskglassSettings {
  // The schema and presets are documents of the mod; the Graphics view reads them.
  schema: unknown;
  presets: unknown;
  values: Record<string, string>;
  path: string;
}

export interface NewsImage {
  url: string;
  width: number;
  height: number;
}

export interface NewsPost {
  id: string;
  title: string;
  date: string;
  realm: string | null;
  url: string;
  markdown: string;
  images: NewsImage[];
}

export type NewsKind = "announcements" | "changelog";

export interface News {
  announcements: NewsPost[];
  changelog: NewsPost[];
  pages?: Partial<Record<NewsKind, number>>;
  updated: string;
}

export interface NewsPage {
  posts: NewsPost[];
}

/** The site's account answer, passed through by the back end; the views read what they need. */
export type AccountDetails = Record<string, unknown>;

export interface SentReport {
  id: number;
  sentAt: number;
}

export interface Spot {
  number: number;
  saved: string;
  map: number;
  gameTime: string;
  weather: string;
  indoors: boolean;
  settingsFile: string | null;
  text: string;
  screenshot: string | null;
  sent: SentReport | null;
}

/** A Wine that can start the game: the system's own, or a build that a game manager keeps. */
export interface WineBuild {
  kind: "system" | "wine" | "proton";
  /** The build's folder name; the program's path for the system's Wine. */
  name: string;
  /** The program, as `startWith` takes it. */
  path: string;
}

type PrefsChange = Partial<Prefs>;

/** Every command: its named arguments and its answer. */
export interface Commands {
  status: { args: { refresh: boolean }; answer: StatusSnapshot };
  find_games: { args: Record<string, never>; answer: GameCheck[] };
  find_runners: { args: Record<string, never>; answer: WineBuild[] };
  check_game: { args: { path: string }; answer: GameCheck };
  set_prefs: { args: { prefs: PrefsChange }; answer: StatusSnapshot };
  play: { args: { launch: boolean }; answer: null };
  read_settings: { args: Record<string, never>; answer: DuskglassSettings };
  write_settings: { args: { values: Record<string, string> }; answer: DuskglassSettings };
  repair: { args: Record<string, never>; answer: null };
  pause: { args: Record<string, never>; answer: null };
  install_duskglass: { args: Record<string, never>; answer: null };
  uninstall_duskglass: { args: Record<string, never>; answer: null };
  rollback_duskglass: { args: Record<string, never>; answer: string };
  news: { args: Record<string, never>; answer: News };
  news_page: { args: { kind: NewsKind; page: number }; answer: NewsPage };
  open: { args: { what: "url" | "game" | "logs"; url: string | null }; answer: null };
  account_login: {
    args: { username: string; password: string; code: string | null };
    answer: StatusSnapshot;
  };
  account_logout: { args: Record<string, never>; answer: StatusSnapshot };
  account_details: { args: { locale: string }; answer: AccountDetails | null };
  spots: { args: Record<string, never>; answer: Spot[] };
  spot_screenshot: { args: { saved: string }; answer: string | null };
  send_report: {
    args: { number: number; saved: string; message: string; screenshot: boolean };
    answer: number;
  };
  launcher_update: { args: { install: boolean }; answer: string | null };
}

export type CommandName = keyof Commands;
export type ArgsOf<C extends CommandName> = Commands[C]["args"];
export type AnswerOf<C extends CommandName> = Commands[C]["answer"];

/** Commands that take no arguments may be called without an argument object. */
export type NoArgCommand = {
  [C in CommandName]: Commands[C]["args"] extends Record<string, never> ? C : never;
}[CommandName];

/** Every event and its payload. */
export interface Events {
  progress: Progress;
  game: boolean;
  "crash-sent": number;
  /** A later start from a desktop action asks to play this realm. */
  "play-realm": string;
}

export type EventName = keyof Events;

// A record, so that a command added to `Commands` and missing here fails to compile.
const COMMANDS: Record<CommandName, true> = {
  status: true,
  find_games: true,
  find_runners: true,
  check_game: true,
  set_prefs: true,
  play: true,
  read_settings: true,
  write_settings: true,
  repair: true,
  pause: true,
  install_duskglass: true,
  uninstall_duskglass: true,
  rollback_duskglass: true,
  news: true,
  news_page: true,
  open: true,
  account_login: true,
  account_logout: true,
  account_details: true,
  spots: true,
  spot_screenshot: true,
  send_report: true,
  launcher_update: true,
};

/** Every command the page may call; a test holds it equal to the back end's command table. */
export const COMMAND_NAMES = Object.keys(COMMANDS) as readonly CommandName[];

export const EVENT_NAMES: readonly EventName[] = ["progress", "game", "crash-sent", "play-realm"];

/** What the window of the desktop shell can be asked to do. */
export type WindowAction = "close" | "minimize" | "drag" | "raise";
