import type { ToastContent } from "./toasts";
import type { MessageKey } from "../i18n/catalogue";
import type { RunStep } from "./launcher-store";

/** A message of the catalogue with its arguments. */
type Message = Extract<ToastContent, { key: MessageKey }>;

/** How many names the toast lists before "and N more". */
export const NAMES_SHOWN = 3;

/** The name of what a step put right, as the player finds it in the game folder. */
function shownName(step: RunStep): string {
  return step.kind === "realmlist" ? "realmlist.wtf" : step.name;
}

/** The first few names, and how many more, for a message of `key`. */
function listed(key: MessageKey, names: readonly string[]): Message {
  return { key, args: { names: names.slice(0, NAMES_SHOWN).join(", "), more: Math.max(0, names.length - NAMES_SHOWN) } };
}

function namesOf(steps: readonly RunStep[]): string[] {
  return [...new Set(steps.map(shownName))];
}

/** What "Check and repair" tells once its update ran: what it put right, or that nothing needed it. */
export function repairSummary(steps: readonly RunStep[]): Message {
  const names = namesOf(steps);
  return names.length === 0 ? { key: "settings.repairedNothing" } : listed("settings.repaired", names);
}

/** What an update brought (the one the launcher ran as it opened, say), or nothing when it brought nothing. */
export function updateSummary(steps: readonly RunStep[]): Message | null {
  const names = namesOf(steps);
  return names.length === 0 ? null : listed("home.updatedAtStart", names);
}
