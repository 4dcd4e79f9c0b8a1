import { useLayoutEffect, type RefObject } from "react";
import { watchDistanceFromBottom } from "./distance-from-bottom";

/** The CSS property that tells the views how much of the window's bottom the toasts take. */
export const TOASTS_RESERVED = "--toasts-reserved";

/** The space kept between the toasts and the view that ends above them. */
const GAP_PX = 8;

/**
 * The scrolling parts of the current view that end at its bottom edge. Play keeps its whole
 * height: its toasts stand above the Play bar.
 */
function scrollersAtTheBottom(): HTMLElement[] {
  const screen = document.querySelector<HTMLElement>(".screen-enter");
  if (!screen || screen.dataset.screen === "play") return [];
  const bottom = screen.getBoundingClientRect().bottom;
  return [screen, ...screen.querySelectorAll<HTMLElement>("*")].filter((element) => {
    const overflow = getComputedStyle(element).overflowY;
    return (overflow === "auto" || overflow === "scroll") && Math.abs(element.getBoundingClientRect().bottom - bottom) < 2;
  });
}

/**
 * While toasts show, publishes how far up from the window's bottom they reach: the view ends
 * above them (frame.css), so that no toast covers its controls. What the view showed at its
 * bottom moves up with it rather than out of sight, and back down when the toasts are gone.
 */
export function useToastsReserve(viewport: RefObject<HTMLElement | null>, shown: boolean): void {
  useLayoutEffect(() => {
    const element = viewport.current;
    if (!element || !shown) return;
    const root = document.documentElement;
    let reserved = 0;
    const reserve = (next: number) => {
      const change = next - reserved;
      if (change === 0) return;
      const scrollers = scrollersAtTheBottom();
      if (next === 0) root.style.removeProperty(TOASTS_RESERVED);
      else root.style.setProperty(TOASTS_RESERVED, `${next}px`);
      for (const scroller of scrollers) scroller.scrollTop += change;
      reserved = next;
    };
    const stop = watchDistanceFromBottom(element, (distance) => reserve(distance + GAP_PX));
    return () => {
      stop();
      reserve(0);
    };
  }, [viewport, shown]);
}
