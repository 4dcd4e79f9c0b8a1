/** The address of a file of the page's own pictures, wherever the page is served from. */
export function asset(name: string): string {
  return `${import.meta.env.BASE_URL}${name}`;
}

/** Hides a picture that did not load instead of showing the browser's broken-picture sign. */
export function hideBroken(event: { currentTarget: HTMLImageElement }): void {
  event.currentTarget.style.visibility = "hidden";
}
