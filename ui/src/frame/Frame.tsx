import { lazy, Suspense, useCallback, useEffect, useMemo, useState } from "react";
import { useLauncher, useToasts } from "../context/LauncherContext";
import { useUpdateNotice } from "../context/use-update-notice";
import { renderScreen } from "../views";
import { onLauncherError } from "../model/launcher-error";
import { NavigationContext, type Navigation } from "./navigation";
import { NavRail } from "./NavRail";
import { ScreenSwitch } from "./ScreenSwitch";
import type { NewsTarget, Screen } from "./screens";
import { Spinner } from "../components/Spinner";
import { TitleBar } from "./TitleBar";
import { Toasts } from "./Toasts";
import { UpdateOverlay } from "./UpdateOverlay";
import { ViewBoundary } from "./ViewBoundary";

// Shown once to a new player: fetched only then, after the first snapshot.
const Onboarding = lazy(() => import("../views/Onboarding/Onboarding").then((m) => ({ default: m.Onboarding })));

type Phase = { kind: "loading" } | { kind: "onboarding"; gameOnly: boolean } | { kind: "main" };

/** The window's content: title bar, then the spinner, the onboarding or the main layout. */
export function Frame() {
  const { status } = useLauncher();
  const toasts = useToasts();
  useUpdateNotice();
  const [phase, setPhase] = useState<Phase>({ kind: "loading" });
  const [screen, setScreen] = useState<Screen>("play");
  const [newsTarget, setNewsTarget] = useState<NewsTarget | null>(null);

  // Decided once, with the first snapshot.
  if (phase.kind === "loading" && status !== null) {
    const needsGame = status.prefs.gameDir === null || status.game?.problem === "missing";
    setPhase(needsGame ? { kind: "onboarding", gameOnly: false } : { kind: "main" });
  }

  useEffect(() => onLauncherError((errorText) => toasts.show("error", { errorText })), [toasts]);

  const go = useCallback((next: Screen, target?: NewsTarget) => {
    setScreen(next);
    setNewsTarget(next === "news" && target ? target : null);
  }, []);
  const openOnboarding = useCallback((gameOnly: boolean) => setPhase({ kind: "onboarding", gameOnly }), []);
  const navigation = useMemo<Navigation>(() => ({ screen, newsTarget, go, openOnboarding }), [screen, newsTarget, go, openOnboarding]);

  return (
    <NavigationContext.Provider value={navigation}>
      <div className="app">
        <TitleBar />
        <div className="app-body">
          {phase.kind === "loading" && <Spinner />}
          {phase.kind === "onboarding" && (
            <ViewBoundary>
              <Suspense fallback={<Spinner />}>
                <Onboarding gameOnly={phase.gameOnly} onDone={() => setPhase({ kind: "main" })} />
              </Suspense>
            </ViewBoundary>
          )}
          {phase.kind === "main" && (
            <div className="main-layout">
              <NavRail />
              <main className="main-screen">
                <ScreenSwitch screen={screen} render={renderScreen} />
              </main>
            </div>
          )}
        </div>
        <Toasts />
        <UpdateOverlay />
      </div>
    </NavigationContext.Provider>
  );
}
