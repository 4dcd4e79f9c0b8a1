import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { english } from "../i18n/catalogue";
import { SHIPPED_DEFAULT_PRESET, SHIPPED_PRESETS } from "./PresetCards";

// The presets the back end carries for a mod whose own list cannot be read yet.
const shipped = JSON.parse(readFileSync(new URL("../../../core/duskglass/documents/presets.json", import.meta.url), "utf8")) as {
  default: string;
  presets: { id: string }[];
};

describe("the presets offered before the mod is installed", () => {
  it("are the back end's shipped presets, in its order, with its default", () => {
    expect(shipped.presets.length, "presets.json lists presets").toBeGreaterThan(0);
    expect([...SHIPPED_PRESETS]).toEqual(shipped.presets.map((preset) => preset.id));
    expect(SHIPPED_DEFAULT_PRESET).toBe(shipped.default);
  });

  it("each have an English name and help", () => {
    for (const id of SHIPPED_PRESETS) {
      expect(english, id).toHaveProperty([`preset.${id}`]);
      expect(english, id).toHaveProperty([`preset.${id}.help`]);
    }
  });
});
