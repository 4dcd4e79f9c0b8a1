import type { Bridge } from "../bridge";
import type { LauncherStore } from "./launcher-store";

export const NEWS_EVERY_MS = 300_000;
export const ACCOUNT_EVERY_MS = 120_000;

interface Hooks {
  /** The language in force now, for the account details. */
  language(): string;
  crashSent(reportId: number): void;
}

/** Starts what keeps the context fresh: the page-start sequence, timers, focus and events. */
export function startTriggers(store: LauncherStore, bridge: Bridge, hooks: Hooks, win: Window = window): () => void {
  const signedIn = () => store.getState().status?.prefs.signedInAs != null;

  const stops = [
    bridge.listen("game", (running) => store.gameRunning(running)),
    bridge.listen("progress", (progress) => store.progressed(progress)),
    bridge.listen("crash-sent", (id) => hooks.crashSent(id)),
  ];

  void store.start();

  const news = win.setInterval(() => void store.loadNews(), NEWS_EVERY_MS);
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

  return () => {
    for (const stop of stops) stop();
    win.clearInterval(news);
    win.clearInterval(account);
    win.removeEventListener("focus", onFocus);
  };
}
