import type { NewsKind } from "../bridge";

/** The main layout's screens, in the rail's order. */
export const SCREENS = ["play", "news", "graphics", "shop", "tools", "guide", "settings"] as const;
export type Screen = (typeof SCREENS)[number];

/** The mod's screens do not exist on macOS. */
export const MAC_HIDDEN: readonly Screen[] = ["graphics", "guide"];

export function screensFor(isMac: boolean): readonly Screen[] {
  return isMac ? SCREENS.filter((screen) => !MAC_HIDDEN.includes(screen)) : SCREENS;
}

/** Where the News view opens when a news card sends the player there. */
export interface NewsTarget {
  tab: NewsKind;
  postId: string;
}
