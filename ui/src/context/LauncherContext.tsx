import { createContext, useContext, useEffect, useMemo, useState, useSyncExternalStore, type ReactNode } from "react";
import { exposeForBrowserTests, type Bridge } from "../bridge";
import { raiseLauncherError } from "../model/launcher-error";
import type { ToastQueue } from "./toasts";
import { languageInForce } from "../i18n/languages";
import { LauncherStore, type LauncherState } from "./launcher-store";
import { LauncherUpdater, type LauncherUpdateState } from "./launcher-updater";
import { updateSummary } from "./step-summaries";
import { startTriggers } from "./triggers";

interface LauncherContextValue {
  store: LauncherStore;
  updater: LauncherUpdater;
  bridge: Bridge;
  toasts: ToastQueue;
}

const LauncherContext = createContext<LauncherContextValue | null>(null);

function currentLanguage(store: LauncherStore): string {
  return languageInForce(store.getState().status?.prefs.language, navigator.languages ?? []);
}

interface Props {
  bridge: Bridge;
  toasts: ToastQueue;
  children: ReactNode;
}

export function LauncherProvider({ bridge, toasts, children }: Props) {
  // Made once, at the first render.
  const [store] = useState(
    () =>
      new LauncherStore(
        bridge,
        (text) => raiseLauncherError(text),
        () => toasts.show("info", { key: "account.signedOutBySite" }),
        (steps) => {
          const summary = updateSummary(steps);
          if (summary) toasts.show("success", summary);
        },
      ),
  );
  const [updater] = useState(
    () =>
      new LauncherUpdater(bridge.invoke, {
        gameRunning: () => store.getState().status?.running === true,
        longActionRunning: () => store.longActionInProgress,
        packaged: () => bridge.info.packaged === true,
        raiseError: (text) => raiseLauncherError(text),
      }),
  );

  useEffect(() => {
    exposeForBrowserTests(bridge, {
      setPrefs: (changed: Parameters<LauncherStore["setPrefs"]>[0]) => store.setPrefs(changed),
    });
    return startTriggers(store, updater, bridge, {
      language: () => currentLanguage(store),
      crashSent: (id) => toasts.show("info", { key: "crash.sent", args: { id } }),
      // The start's toast waited while the window was in the background: it is old news now.
      gameStopped: () => toasts.withdraw("home.started"),
    });
  }, [store, updater, bridge, toasts]);

  const state = useSyncExternalStore(store.subscribe, store.getState);
  const language = languageInForce(state.status?.prefs.language, navigator.languages ?? []);
  const signedIn = state.status?.prefs.signedInAs != null;
  const statusKnown = state.status !== null;

  // With the first snapshot, and whenever the language or the sign-in state changes. Not before
  // it: a sign-in that the site ended on this load must be seen as ending, not as never there.
  useEffect(() => {
    if (statusKnown) void store.loadAccount(language);
  }, [store, language, signedIn, statusKnown]);

  const value = useMemo(() => ({ store, updater, bridge, toasts }), [store, updater, bridge, toasts]);
  return <LauncherContext.Provider value={value}>{children}</LauncherContext.Provider>;
}

function useLauncherContext(): LauncherContextValue {
  const value = useContext(LauncherContext);
  if (!value) throw new Error("useLauncher outside LauncherProvider");
  return value;
}

/** The launcher context's state and its actions. */
export function useLauncher(): LauncherState & { actions: LauncherStore } {
  const { store } = useLauncherContext();
  const state = useSyncExternalStore(store.subscribe, store.getState);
  return { ...state, actions: store };
}

/** The launcher's own update: what is known of it, a check and the installation on request. */
export function useLauncherUpdate(): LauncherUpdateState & Pick<LauncherUpdater, "check"> & { install(): Promise<void> } {
  const { updater } = useLauncherContext();
  const state = useSyncExternalStore(updater.subscribe, updater.getState);
  return { ...state, check: () => updater.check(), install: () => updater.install(true) };
}

/** Closes the window once the settings still being collected are written. */
export function useCloseWindow(): () => void {
  const { store, bridge } = useLauncherContext();
  return () => void store.flushSettings().finally(() => bridge.windowAction("close"));
}

export function useBridge(): Bridge {
  return useLauncherContext().bridge;
}

export function useToasts(): ToastQueue {
  return useLauncherContext().toasts;
}
