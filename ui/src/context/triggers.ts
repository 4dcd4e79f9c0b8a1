import type { Bridge } from "../bridge";
import type { LauncherStore } from "./launcher-store";
import { CHECK_EVERY_MS, type LauncherUpdater } from "./launcher-updater";

export const NEWS_EVERY_MS = 300_000;
export const ACCOUNT_EVERY_MS = 120_000;

interface Hooks {
  /** The language in force now, for the account details. */
  language(): string;
  crashSent(reportId: number): void;
  gameStopped(): void;
}

/** Starts what keeps the context fresh: the page-start sequence, timers, focus and events. */
export function startTriggers(
  store: LauncherStore,
  updater: LauncherUpdater,
  bridge: Bridge,
  hooks: Hooks,
  win: Window = window,
): () => void {
  const signedIn = () => store.getState().status?.prefs.signedInAs != null;

  const stops = [
    bridge.listen("game", (running) => {
      store.gameRunning(running);
      if (!running) {
        hooks.gameStopped();
        void updater.check();
      }
    }),
    bridge.listen("progress", (progress) => {
      if (progress.step === "launcher") updater.progressed(progress);
      else store.progressed(progress);
    }),
    bridge.listen("crash-sent", (id) => hooks.crashSent(id)),
    bridge.listen("play-realm", (realm) => void store.playOn(realm)),
    watchForLauncherUpdates(store, updater),
  ];

  void store.start(bridge.info.playRealm ?? null);

  const news = win.setInterval(() => void store.loadNews(), NEWS_EVERY_MS);
  const launcher = win.setInterval(() => void updater.check(), CHECK_EVERY_MS);
  const account = win.setInterval(() => {
    if (signedIn()) void store.loadAccount(hooks.language());
  }, ACCOUNT_EVERY_MS);

  const onFocus = () => {
    if (!store.longActionInProgress) {
      void store.refresh(false).then(() => store.loadSettings());
    }
    if (signedIn()) void store.loadAccount(hooks.language());
  };
  win.addEventListener("focus", onFocus);
  // Settings still being collected are written before the page goes (a reload, the window closed).
  const onLeave = () => void store.flushSettings();
  win.addEventListener("pagehide", onLeave);

  return () => {
    for (const stop of stops) stop();
    win.clearInterval(news);
    win.clearInterval(launcher);
    win.clearInterval(account);
    win.removeEventListener("focus", onFocus);
    win.removeEventListener("pagehide", onLeave);
  };
}

/**
 * Asks for a launcher update with the first snapshot and whenever the channel changes, and
 * installs a known one as soon as nothing stands in the way.
 */
function watchForLauncherUpdates(store: LauncherStore, updater: LauncherUpdater): () => void {
  let channel: string | null = null;
  const onChange = () => {
    const current = store.getState().status?.prefs.channel ?? null;
    if (current !== null && current !== channel) {
      channel = current;
      void updater.check().then(() => updater.installWhenFree());
    }
    updater.installWhenFree();
  };
  const stops = [store.subscribe(onChange), updater.subscribe(() => updater.installWhenFree())];
  return () => stops.forEach((stop) => stop());
}
