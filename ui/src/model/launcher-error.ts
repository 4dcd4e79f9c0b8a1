// The page-wide "launcher-error" signal: any part of the page may raise it with an error
// text, and the frame shows it as a red toast.
export const LAUNCHER_ERROR = "launcher-error";

export function raiseLauncherError(errorText: string, target: EventTarget = window): void {
  target.dispatchEvent(new CustomEvent<string>(LAUNCHER_ERROR, { detail: errorText }));
}

export function onLauncherError(handler: (errorText: string) => void, target: EventTarget = window): () => void {
  const listener = (event: Event) => handler(String((event as CustomEvent<unknown>).detail ?? ""));
  target.addEventListener(LAUNCHER_ERROR, listener);
  return () => target.removeEventListener(LAUNCHER_ERROR, listener);
}
