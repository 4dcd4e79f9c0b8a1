import type { GameCheck } from "../../bridge";

export type OnboardingStep = "welcome" | "game" | "realm" | "graphics";

/** What the game step found and chose; kept while the player moves between steps. */
export interface GameChoice {
  searched: boolean;
  candidates: GameCheck[];
  selected: GameCheck | null;
}

/** The steps of this run: only the game folder when one was chosen before. */
export function onboardingSteps(gameOnly: boolean, isMac: boolean): OnboardingStep[] {
  if (gameOnly) return ["game"];
  return isMac ? ["welcome", "game", "realm"] : ["welcome", "game", "realm", "graphics"];
}

/** Where the folder picker opens: beside the chosen game, or the first one found, if any. */
export function pickerStart(candidates: readonly GameCheck[], selected: GameCheck | null): string | undefined {
  const game = selected ?? candidates[0];
  if (!game) return undefined;
  const cut = Math.max(game.path.lastIndexOf("/"), game.path.lastIndexOf("\\"));
  return cut > 0 ? game.path.slice(0, cut) : undefined;
}

/** Puts a checked folder at the top of the list, in place of an entry with the same path. */
export function withCandidateFirst(candidates: readonly GameCheck[], check: GameCheck): GameCheck[] {
  return [check, ...candidates.filter((candidate) => candidate.path !== check.path)];
}
