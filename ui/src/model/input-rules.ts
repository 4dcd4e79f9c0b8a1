// The launcher is an application, not a web page: no browser context menu, no reload,
// print, find, source view, zoom or developer tools.

const CTRL_KEYS = new Set(["r", "p", "f", "g", "u", "j", "s", "+", "-", "=", "0"]);
const CTRL_SHIFT_KEYS = new Set(["i", "c"]);

function editable(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  if (target.closest("input, textarea, select")) return true;
  return target instanceof HTMLElement && target.isContentEditable;
}

export function swallowedKey(event: Pick<KeyboardEvent, "key" | "ctrlKey" | "shiftKey">): boolean {
  const key = event.key.toLowerCase();
  if (key === "f5" || key === "f7") return true;
  if (!event.ctrlKey) return false;
  if (event.shiftKey && CTRL_SHIFT_KEYS.has(key)) return true;
  return CTRL_KEYS.has(key);
}

export function installInputRules(win: Window): () => void {
  const onContextMenu = (event: MouseEvent) => {
    if (!editable(event.target)) event.preventDefault();
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (swallowedKey(event)) {
      event.preventDefault();
      event.stopPropagation();
    }
  };
  const onWheel = (event: WheelEvent) => {
    if (event.ctrlKey) event.preventDefault();
  };
  win.addEventListener("contextmenu", onContextMenu, { capture: true });
  win.addEventListener("keydown", onKeyDown, { capture: true });
  win.addEventListener("wheel", onWheel, { capture: true, passive: false });
  return () => {
    win.removeEventListener("contextmenu", onContextMenu, { capture: true });
    win.removeEventListener("keydown", onKeyDown, { capture: true });
    win.removeEventListener("wheel", onWheel, { capture: true });
  };
}
