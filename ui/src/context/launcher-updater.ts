import type { Invoke, Outcome, Progress } from "../bridge";

export interface LauncherUpdateState {
  /** A newer launcher the site offers; null while none is known. */
  version: string | null;
  installing: boolean;
  /** The package's download, once the back end reported it. */
  progress: { done: number; total: number } | null;
}

export const CHECK_EVERY_MS = 15 * 60_000;

interface Conditions {
  gameRunning(): boolean;
  longActionRunning(): boolean;
  /** The system's package manager updates this install: a newer version is only told. */
  packaged?(): boolean;
  /** Raises the page-wide "launcher-error" signal. */
  raiseError(errorText: string): void;
}

/**
 * Keeps the launcher itself up to date: finds a newer version and installs it when nothing
 * else is going on, once per version. The back end restarts the launcher when it is done.
 */
export class LauncherUpdater {
  private state: LauncherUpdateState = { version: null, installing: false, progress: null };
  private readonly listeners = new Set<() => void>();
  private readonly attempted = new Set<string>();
  /** The player asked for the installation that is running: its failure is told. */
  private requested = false;

  constructor(
    private readonly invoke: Invoke,
    private readonly conditions: Conditions,
  ) {}

  readonly getState = (): LauncherUpdateState => this.state;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private patch(patch: Partial<LauncherUpdateState>): void {
    this.state = { ...this.state, ...patch };
    for (const listener of this.listeners) listener();
  }

  /** Asks the site; a failed check changes nothing, and only its caller may tell it. */
  async check(): Promise<Outcome<string | null>> {
    const outcome = await this.invoke("launcher_update", { install: false });
    if (outcome.ok) this.patch({ version: outcome.value });
    return outcome;
  }

  /** Starts an installation that nothing stands in the way of, once per version. */
  installWhenFree(): void {
    const { version, installing } = this.state;
    if (!version || installing || this.attempted.has(version) || this.conditions.packaged?.()) return;
    if (this.conditions.gameRunning() || this.conditions.longActionRunning()) return;
    void this.install(false);
  }

  /** Installs the known version; only a player's own request reports a failure. */
  async install(requested: boolean): Promise<void> {
    const version = this.state.version;
    if (!version) return;
    // The automatic installation may have started on the same check: the player now waits for it.
    this.requested ||= requested;
    if (this.state.installing) return;
    this.attempted.add(version);
    this.patch({ installing: true, progress: null });
    const outcome = await this.invoke("launcher_update", { install: true });
    if (outcome.ok) return;
    const told = this.requested;
    this.requested = false;
    this.patch({ installing: false, progress: null });
    if (told) this.conditions.raiseError(outcome.error);
  }

  progressed(progress: Progress): void {
    if (progress.step === "launcher" && this.state.installing) {
      this.patch({ progress: { done: progress.done, total: progress.total } });
    }
  }
}
