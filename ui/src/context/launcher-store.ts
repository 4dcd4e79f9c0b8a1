import type {
  AccountDetails,
  ArgsOf,
  DuskglassSettings,
  GameCheck,
  Invoke,
  News,
  NewsKind,
  NewsPage,
  Outcome,
  Prefs,
  Progress,
  Spot,
  StatusSnapshot,
  StepKind,
  WindowAction,
  WineBuild,
} from "../bridge";
import { siteLocale } from "../i18n/languages";

export interface LauncherState {
  /** The last snapshot; null until the first one arrives. */
  status: StatusSnapshot | null;
  /** The last refresh's or long action's error text, "code|detail". */
  error: string | null;
  progress: Progress | null;
  /** A long action (play, install) is running. */
  busy: boolean;
  /** The last long action stopped because its download was paused. */
  paused: boolean;
  /** Whether resuming the paused action should start the game. */
  lastWasPlay: boolean;
  settings: DuskglassSettings | null;
  news: News | null;
  account: AccountDetails | null;
}

/** A plan step a long action ran. */
export interface RunStep {
  kind: StepKind;
  name: string;
}

// What a progress event may name besides a plan step.
const NOT_PLAN_STEPS: readonly string[] = ["done", "launch", "launcher"];

function isPlanStep(step: Progress["step"]): step is StepKind {
  return !NOT_PLAN_STEPS.includes(step);
}

export const initialState: LauncherState = {
  status: null,
  error: null,
  progress: null,
  busy: false,
  paused: false,
  lastWasPlay: false,
  settings: null,
  news: null,
  account: null,
};

/** What the store needs from the bridge. */
export interface Backend {
  invoke: Invoke;
  windowAction(action: WindowAction): void;
}

const EMPTY_NEWS: News = { updated: "", announcements: [], changelog: [] };

/** An update that runs this long may have lost the player's attention to another window. */
export const LONG_UPDATE_MS = 20_000;

/** Mod setting edits are sent together once editing rests this long. */
export const SETTINGS_WRITE_DELAY_MS = 250;

/**
 * The launcher context: the one holder of what the back end last told the page, and the
 * actions every view calls. Responses may arrive in any order; the last to arrive wins.
 */
export class LauncherStore {
  private state: LauncherState = initialState;
  private readonly listeners = new Set<() => void>();
  // Checked and set synchronously, so two presses in the same tick cannot both start.
  private longActionRunning = false;
  private collected: Record<string, string> = {};
  private writeTimer: ReturnType<typeof setTimeout> | null = null;
  // A realm a desktop action asked to play while another long action ran.
  private requestedRealm: string | null = null;
  // The player asked to stop the running action for good, not to pause it.
  private cancelling = false;
  // The play minimised the window for the game, which brings it back when the game ends.
  private minimizedForGame = false;
  // The plan steps the last long action started, in order, each once.
  private stepsRun: RunStep[] = [];
  private readonly longUpdateListeners = new Set<(steps: readonly RunStep[]) => void>();

  // Set while the player's own sign-out runs: that one is not news to tell.
  private signingOut = false;

  constructor(
    private readonly backend: Backend,
    /** Raises the page-wide "launcher-error" signal. */
    private readonly raiseError: (errorText: string) => void,
    /** Told once when the site ended a sign-in the player did not end. */
    private readonly signedOutBySite: () => void = () => {},
    /** Told what the update the launcher ran as it opened brought, when it brought something. */
    private readonly updatedAtStart: (steps: readonly RunStep[]) => void = () => {},
  ) {}

  readonly getState = (): LauncherState => this.state;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private patch(patch: Partial<LauncherState>): void {
    const wasSignedIn = this.state.status?.prefs.signedInAs != null;
    this.state = { ...this.state, ...patch };
    // The back end forgets a sign-in the site no longer accepts; every snapshot may bring that.
    const endedBySite = wasSignedIn && patch.status != null && patch.status.prefs.signedInAs == null && !this.signingOut;
    for (const listener of this.listeners) listener();
    if (endedBySite) this.signedOutBySite();
  }

  get longActionInProgress(): boolean {
    return this.longActionRunning;
  }

  // Reading

  async refresh(refresh = true): Promise<boolean> {
    const outcome = await this.backend.invoke("status", { refresh });
    if (outcome.ok) this.patch({ status: outcome.value, error: null });
    else this.patch({ error: outcome.error });
    return outcome.ok;
  }

  async loadSettings(): Promise<void> {
    const outcome = await this.backend.invoke("read_settings");
    this.patch({ settings: outcome.ok ? outcome.value : null });
  }

  async loadAccount(language: string): Promise<void> {
    // The back end passes two lower-case letters on and sends any other locale as "en".
    const outcome = await this.backend.invoke("account_details", { locale: siteLocale(language) });
    if (!outcome.ok) return;
    this.patch({ account: outcome.value });
    // No details for a signed-in player: the site ended the sign-in and the snapshot says so.
    if (outcome.value === null && this.state.status?.prefs.signedInAs != null) await this.refresh(false);
  }

  async loadNews(): Promise<void> {
    const outcome = await this.backend.invoke("news");
    if (outcome.ok) this.patch({ news: outcome.value });
    else if (this.state.news === null) this.patch({ news: EMPTY_NEWS });
  }

  /**
   * What the page does once at start, after which it may bring the game folder up to date; a
   * realm a desktop action named is played instead (the play brings the folder up to date).
   */
  async start(realmToPlay: string | null = null): Promise<void> {
    void this.loadNews();
    // The saved state first: a sign-in that the site's check then ends is told, not lost.
    await this.refresh(false);
    await this.refresh(true);
    await this.loadSettings();
    if (realmToPlay !== null) {
      await this.playOn(realmToPlay);
      return;
    }
    const status = this.state.status;
    if (status?.game?.ok === true && !status.running && status.prefs.autoUpdate && status.pending.length > 0) {
      if ((await this.update()) && this.stepsRun.length > 0) this.updatedAtStart(this.stepsRun);
    }
  }

  // Long actions

  /** Tells `listener` of every update that took long and changed something; answers its removal. */
  onLongUpdateDone(listener: (steps: readonly RunStep[]) => void): () => void {
    this.longUpdateListeners.add(listener);
    return () => void this.longUpdateListeners.delete(listener);
  }

  /** Runs `play` or `install_duskglass`; false when it failed or another one was running. */
  private async runLong(action: { kind: "play"; launch: boolean } | { kind: "install" }): Promise<boolean> {
    if (this.longActionRunning) return false;
    this.longActionRunning = true;
    this.stepsRun = [];
    const started = Date.now();
    this.patch({ busy: true, error: null, paused: false });
    try {
      const outcome =
        action.kind === "play"
          ? await this.backend.invoke("play", { launch: action.launch })
          : await this.backend.invoke("install_duskglass");
      const startsGame = action.kind === "play" && action.launch;
      if (outcome.ok) {
        await this.refresh(false);
        await this.loadSettings();
        if (!startsGame && this.stepsRun.length > 0 && Date.now() - started >= LONG_UPDATE_MS) {
          for (const listener of this.longUpdateListeners) listener(this.stepsRun);
        }
        const afterPlay = this.state.status?.prefs.afterPlay;
        if (startsGame && afterPlay !== undefined && afterPlay !== "stay") {
          this.minimizedForGame = afterPlay === "minimize";
          this.backend.windowAction(afterPlay === "close" ? "close" : "minimize");
        }
        return true;
      }
      // A cancelled action stopped as a pause does, between two pieces of a download, and leaves
      // its partial files for the next play; only the page forgets it.
      if (outcome.error.startsWith("paused|")) {
        if (!this.cancelling) this.patch({ paused: true, lastWasPlay: startsGame });
      } else this.patch({ error: outcome.error });
      return false;
    } finally {
      this.longActionRunning = false;
      this.cancelling = false;
      this.patch({ busy: false, progress: null });
      const requested = this.requestedRealm;
      this.requestedRealm = null;
      if (requested !== null) void this.playOn(requested);
    }
  }

  /**
   * Switches to a realm a desktop action named, by its id, and plays as the Play button does.
   * Asked while another long action runs, it plays once that one has ended.
   */
  async playOn(realmId: string): Promise<boolean> {
    if (this.longActionRunning) {
      this.requestedRealm = realmId;
      return false;
    }
    const status = this.state.status;
    if (status === null) return false; // the refresh's failure is already shown
    if (!status.feed.realms.some((realm) => realm.id === realmId)) {
      // Said wherever the page is: the first run's cards have no status panel.
      this.raiseError(`unknownRealm|${realmId}`);
      return false;
    }
    if (status.currentRealm !== realmId && !(await this.setPrefs({ realm: realmId }))) return false;
    return this.play(true);
  }

  play(launch = true): Promise<boolean> {
    return this.runLong({ kind: "play", launch });
  }

  install(): Promise<boolean> {
    return this.runLong({ kind: "install" });
  }

  /** Brings the game folder up to date without starting the game. */
  update(): Promise<boolean> {
    return this.play(false);
  }

  /** The running action then fails with "paused|". */
  async pause(): Promise<void> {
    await this.backend.invoke("pause");
  }

  /** Stops the running action without offering to continue it, or forgets a paused one. */
  async cancel(): Promise<void> {
    if (!this.longActionRunning) {
      this.patch({ paused: false });
      return;
    }
    this.cancelling = true;
    await this.backend.invoke("pause");
  }

  resume(): Promise<boolean> {
    return this.play(this.state.lastWasPlay);
  }

  // Answers a view asks for and keeps itself

  /** The game folders found in the usual places. */
  findGames(): Promise<Outcome<GameCheck[]>> {
    return this.backend.invoke("find_games");
  }

  checkGame(path: string): Promise<Outcome<GameCheck>> {
    return this.backend.invoke("check_game", { path });
  }

  /** The Wine builds that can start the game. */
  findRunners(): Promise<Outcome<WineBuild[]>> {
    return this.backend.invoke("find_runners");
  }

  newsPage(kind: NewsKind, page: number): Promise<Outcome<NewsPage>> {
    return this.backend.invoke("news_page", { kind, page });
  }

  /** The places marked in the game. */
  spots(): Promise<Outcome<Spot[]>> {
    return this.backend.invoke("spots");
  }

  /** A spot's screenshot as a picture address, or null when it has none. */
  spotScreenshot(saved: string): Promise<Outcome<string | null>> {
    return this.backend.invoke("spot_screenshot", { saved });
  }

  /** Sends a spot to the team; the answer is the report's number. */
  sendReport(report: ArgsOf<"send_report">): Promise<Outcome<number>> {
    return this.backend.invoke("send_report", report);
  }

  // Writes

  async setPrefs(changed: Partial<Prefs>): Promise<boolean> {
    const outcome = await this.backend.invoke("set_prefs", { prefs: changed });
    if (outcome.ok) this.patch({ status: outcome.value });
    else this.raiseError(outcome.error);
    return outcome.ok;
  }

  /** Has the next update check every file again. */
  repair(): Promise<Outcome<null>> {
    return this.backend.invoke("repair");
  }

  /** Puts the mod's previous version back; the answer is that version. */
  rollbackMod(): Promise<Outcome<string>> {
    return this.backend.invoke("rollback_duskglass");
  }

  /** Removes the mod's files from the game folder. */
  uninstallMod(): Promise<Outcome<null>> {
    return this.backend.invoke("uninstall_duskglass");
  }

  /** Opens an address in the system's browser, or the game or logs folder; a failure shows. */
  async open(what: "url" | "game" | "logs", url: string | null = null): Promise<boolean> {
    const outcome = await this.backend.invoke("open", { what, url });
    if (!outcome.ok) this.raiseError(outcome.error);
    return outcome.ok;
  }

  /** Signs in; the answer is the new snapshot. A failure is the sign-in dialog's to show. */
  async signIn(username: string, password: string, code: string | null): Promise<Outcome<StatusSnapshot>> {
    const outcome = await this.backend.invoke("account_login", { username, password, code });
    if (outcome.ok) this.patch({ status: outcome.value });
    return outcome;
  }

  async signOut(): Promise<boolean> {
    this.signingOut = true;
    try {
      const outcome = await this.backend.invoke("account_logout");
      if (outcome.ok) this.patch({ status: outcome.value });
      else this.raiseError(outcome.error);
      return outcome.ok;
    } finally {
      this.signingOut = false;
    }
  }

  /** Shows mod setting edits at once and writes them together when editing rests. */
  writeSettings(values: Record<string, string>): void {
    const settings = this.state.settings;
    if (settings) this.patch({ settings: { ...settings, values: { ...settings.values, ...values } } });
    this.collected = { ...this.collected, ...values };
    if (this.writeTimer !== null) clearTimeout(this.writeTimer);
    this.writeTimer = setTimeout(() => void this.flushSettings(), SETTINGS_WRITE_DELAY_MS);
  }

  async flushSettings(): Promise<void> {
    if (this.writeTimer !== null) clearTimeout(this.writeTimer);
    this.writeTimer = null;
    const values = this.collected;
    this.collected = {};
    if (Object.keys(values).length === 0) return;
    const outcome = await this.backend.invoke("write_settings", { values });
    if (!outcome.ok) return this.raiseError(outcome.error);
    // The answer is what the files now hold; edits made meanwhile still show over it.
    const answer = outcome.value;
    if (answer && typeof answer === "object" && answer.values) {
      this.patch({ settings: { ...answer, values: { ...answer.values, ...this.collected } } });
    }
  }

  // Events

  gameRunning(running: boolean): void {
    const status = this.state.status;
    if (status) this.patch({ status: { ...status, running } });
    // The window set aside for the game comes back when the game ends.
    if (!running && this.minimizedForGame) {
      this.minimizedForGame = false;
      this.backend.windowAction("raise");
    }
  }

  progressed(progress: Progress): void {
    const { step, name } = progress;
    if (this.longActionRunning && isPlanStep(step) && !this.stepsRun.some((seen) => seen.kind === step && seen.name === name)) {
      this.stepsRun = [...this.stepsRun, { kind: step, name }];
    }
    this.patch({ progress });
  }

  /** The plan steps the last long action started (a step's progress events name it). */
  get lastStepsRun(): readonly RunStep[] {
    return this.stepsRun;
  }
}
