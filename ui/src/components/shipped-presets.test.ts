import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { SHIPPED_DEFAULT_PRESET, SHIPPED_PRESETS } from "./PresetCards";

interface Presets {
  default: string;
  presets: { id: string }[];
}

// The presets the back end compiles in; the page offers the same before the mod's own can be read.
const shipped = JSON.parse(readFileSync(new URL("../../../core/duskglass/documents/presets.json", import.meta.url), "utf8")) as Presets;

describe("shipped presets", () => {
  it("are the back end's, in its order, with its default", () => {
    expect([...SHIPPED_PRESETS]).toEqual(shipped.presets.map((preset) => preset.id));
    expect(SHIPPED_DEFAULT_PRESET).toBe(shipped.default);
  });
});
