import type { GameCheck } from "../../bridge";

export type OnboardingStep = "welcome" | "game" | "realm" | "graphics";

/** The steps of this run: only the game folder when one was chosen before. */
export function onboardingSteps(gameOnly: boolean, isMac: boolean): OnboardingStep[] {
  if (gameOnly) return ["game"];
  return isMac ? ["welcome", "game", "realm"] : ["welcome", "game", "realm", "graphics"];
}

/** Puts a checked folder at the top of the list, in place of an entry with the same path. */
export function withCandidateFirst(candidates: readonly GameCheck[], check: GameCheck): GameCheck[] {
  return [check, ...candidates.filter((candidate) => candidate.path !== check.path)];
}
