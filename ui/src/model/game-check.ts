import type { GameCheck } from "../bridge";

/** The text key of a check result. */
export function checkTextKey(check: GameCheck): `game.${string}` {
  return check.ok ? "game.ok" : `game.${check.problem ?? "noWow"}`;
}
