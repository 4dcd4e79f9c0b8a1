import { useEffect, useState, type ReactNode } from "react";
import type { Screen } from "./screens";
import { ViewBoundary } from "./ViewBoundary";

export const SCREEN_FADE_MS = 160;

interface Props {
  screen: Screen;
  render(screen: Screen): ReactNode;
}

/** Shows one screen; a change fades the old one out upwards while the new one fades in. */
export function ScreenSwitch({ screen, render }: Props) {
  const [shown, setShown] = useState<{ current: Screen; leaving: Screen | null }>({ current: screen, leaving: null });

  if (shown.current !== screen) setShown({ current: screen, leaving: shown.current });

  useEffect(() => {
    if (shown.leaving === null) return;
    const timer = setTimeout(() => setShown((s) => ({ ...s, leaving: null })), SCREEN_FADE_MS);
    return () => clearTimeout(timer);
  }, [shown.leaving]);

  // Each screen keeps its key while it leaves, so it fades out as it was instead of starting over.
  const screens = shown.leaving !== null ? [shown.leaving, shown.current] : [shown.current];
  return (
    <div className="screens">
      {screens.map((name) =>
        name === shown.current ? (
          <div key={name} className="screen screen-enter" data-screen={name}>
            <ViewBoundary>{render(name)}</ViewBoundary>
          </div>
        ) : (
          <div key={name} className="screen screen-leave" aria-hidden="true" inert>
            <ViewBoundary>{render(name)}</ViewBoundary>
          </div>
        ),
      )}
    </div>
  );
}
