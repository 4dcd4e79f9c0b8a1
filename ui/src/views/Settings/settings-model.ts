import type { PatchStatus, WineBuild } from "../../bridge";

/** The download speed choices, in bytes per second; 0 is no limit. */
export const SPEED_CHOICES = [0, 1_000_000, 2_000_000, 5_000_000, 10_000_000, 20_000_000] as const;

export const AFTER_PLAY = ["minimize", "close", "stay"] as const;
export const CHANNELS = ["stable", "test"] as const;

/** The program that starts the game, as the player knows it: the last part of its path. */
export function startWithName(path: string): string {
  const last =
    path
      .split(/[\\/]/)
      .filter((part) => part !== "")
      .pop() ?? path;
  return last.endsWith(".app") ? last.slice(0, -".app".length) : last;
}

export interface RunnerChoice {
  kind: WineBuild["kind"] | "other";
  name: string;
  path: string;
}

/** The runners to offer: the builds found, and the chosen program when it is none of them. */
export function runnerChoices(builds: readonly WineBuild[], chosen: string | null, own: string | null): RunnerChoice[] {
  const choices: RunnerChoice[] = [...builds];
  for (const path of [own, chosen]) {
    if (path && !choices.some((choice) => choice.path === path)) {
      choices.push({ kind: "other", name: startWithName(path), path });
    }
  }
  return choices;
}

/**
 * What choosing `value` in the runner list saves. A chosen program that none of the builds found
 * is the player's own: it is remembered as such, so that the list still offers it afterwards.
 */
export function runnerChange(
  value: string,
  builds: readonly WineBuild[],
  prefs: { startWith: string | null; ownRunner: string | null },
): { startWith: string | null; ownRunner?: string } {
  const change: { startWith: string | null; ownRunner?: string } = { startWith: value === "" ? null : value };
  const chosen = prefs.startWith;
  if (chosen && chosen !== prefs.ownRunner && chosen !== value && !builds.some((build) => build.path === chosen)) {
    change.ownRunner = chosen;
  }
  return change;
}

/** An account name field's text as the preference takes it: trimmed, null when empty. */
export function accountNameValue(text: string): string | null {
  const trimmed = text.trim();
  return trimmed === "" ? null : trimmed;
}

export type ChipTone = "green" | "grey" | "amber";

export function patchChipTone(state: PatchStatus["state"]): ChipTone {
  if (state === "active") return "green";
  if (state === "aside") return "grey";
  return "amber";
}
