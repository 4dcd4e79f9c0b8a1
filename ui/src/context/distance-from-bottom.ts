/**
 * Calls `changed` with how far up from the window's bottom `element` begins, now and whenever the
 * element or the window changes size. Answers the function that stops watching.
 */
export function watchDistanceFromBottom(element: HTMLElement, changed: (distance: number) => void): () => void {
  const measure = () => changed(Math.max(0, Math.round(window.innerHeight - element.getBoundingClientRect().top)));
  measure();
  const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measure);
  observer?.observe(element);
  window.addEventListener("resize", measure);
  return () => {
    observer?.disconnect();
    window.removeEventListener("resize", measure);
  };
}
