import { useLayoutEffect, type RefObject } from "react";
import { watchDistanceFromBottom } from "../../context/distance-from-bottom";

/** The CSS property that tells the toasts how far from the window's bottom they may begin. */
export const TOAST_ROOM = "--toasts-bottom";

/**
 * Keeps the toasts above the Play bar however tall it grows (an error with its details, a
 * download's bar): its top's distance from the window's bottom is published for the toasts.
 */
export function useToastRoom(bar: RefObject<HTMLElement | null>): void {
  useLayoutEffect(() => {
    const element = bar.current;
    if (!element) return;
    const root = document.documentElement;
    const stop = watchDistanceFromBottom(element, (distance) => root.style.setProperty(TOAST_ROOM, `${distance}px`));
    return () => {
      stop();
      root.style.removeProperty(TOAST_ROOM);
    };
  }, [bar]);
}
