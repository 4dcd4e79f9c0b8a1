import type { RunStep } from "../../context/launcher-store";
import type { ToastContent } from "../../frame/toasts";

/** How many names the toast lists before "and N more". */
export const NAMES_SHOWN = 3;

/** The name of what a step put right, as the player finds it in the game folder. */
function shownName(step: RunStep): string {
  return step.kind === "realmlist" ? "realmlist.wtf" : step.name;
}

/** What "Check and repair" tells once its update ran: what it put right, or that nothing needed it. */
export function repairSummary(steps: readonly RunStep[]): ToastContent {
  const names = [...new Set(steps.map(shownName))];
  if (names.length === 0) return { key: "settings.repairedNothing" };
  return {
    key: "settings.repaired",
    args: { names: names.slice(0, NAMES_SHOWN).join(", "), more: Math.max(0, names.length - NAMES_SHOWN) },
  };
}
