import { useLayoutEffect, type RefObject } from "react";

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
    const measure = () => {
      const top = element.getBoundingClientRect().top;
      root.style.setProperty(TOAST_ROOM, `${Math.max(0, Math.round(window.innerHeight - top))}px`);
    };
    measure();
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measure);
    observer?.observe(element);
    window.addEventListener("resize", measure);
    return () => {
      observer?.disconnect();
      window.removeEventListener("resize", measure);
      root.style.removeProperty(TOAST_ROOM);
    };
  }, [bar]);
}
