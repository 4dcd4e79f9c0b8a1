import { useEffect, useState, type ReactNode } from "react";
import type { Screen } from "./screens";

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

  return (
    <div className="screens">
      {shown.leaving !== null && (
        <div key={`leaving-${shown.leaving}`} className="screen screen-leave" aria-hidden="true">
          {render(shown.leaving)}
        </div>
      )}
      <div key={shown.current} className="screen screen-enter" data-screen={shown.current}>
        {render(shown.current)}
      </div>
    </div>
  );
}
