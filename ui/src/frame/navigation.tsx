import { createContext, useContext } from "react";
import type { NewsTarget, Screen } from "./screens";

export interface Navigation {
  screen: Screen;
  newsTarget: NewsTarget | null;
  /** Shows a screen; a target is only kept for the News view. */
  go(screen: Screen, target?: NewsTarget): void;
  /** Brings back the onboarding; with `gameOnly` only its game folder step. */
  openOnboarding(gameOnly: boolean): void;
}

export const NavigationContext = createContext<Navigation>({
  screen: "play",
  newsTarget: null,
  go: () => {},
  openOnboarding: () => {},
});

export function useNavigation(): Navigation {
  return useContext(NavigationContext);
}
