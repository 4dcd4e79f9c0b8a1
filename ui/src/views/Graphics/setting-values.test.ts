import { describe, expect, it } from "vitest";
import {
  committedNumber,
  defaultTexts,
  failedConditions,
  findActivePreset,
  formatNumber,
  keyCombination,
  logPosition,
  logValue,
  presetTexts,
  readPresets,
  readSchema,
  sameValue,
  searchForm,
  sliderText,
  textOf,
  typedValue,
  type SettingDef,
} from "./setting-values";
import { sampleSettings } from "./settings-fixture";

const bool: SettingDef = { type: "bool", default: true };
const choice: SettingDef = { type: "choice", default: 3 };
const int: SettingDef = { type: "int", default: 32 };
const float: SettingDef = { type: "float", default: 0.5 };
const coarse: SettingDef = { type: "float", default: 235, decimals: 0 };
const view: SettingDef = { type: "viewDistance", default: 1583, decimals: 0 };
const hotkey: SettingDef = { type: "hotkey", default: "Ctrl+F7" };

describe("the typed value of a setting's text", () => {
  it.each([
    ["bool 0", bool, "0", false],
    ["bool empty", bool, "", false],
    ["bool FALSE in any case", bool, " FaLsE ", false],
    ["bool 1", bool, "1", true],
    ["bool any other text", bool, "yes", true],
    ["bool absent: the default", bool, undefined, true],
    ["float", float, "0.75", 0.75],
    ["float not a number: the default", float, "thick", 0.5],
    ["float empty: the default", float, "", 0.5],
    ["float infinite: the default", float, "Infinity", 0.5],
    ["int", int, " 12 ", 12],
    ["choice", choice, "2", 2],
    ["view distance", view, "0", 0],
    ["hotkey trimmed", hotkey, " Ctrl+F9 ", "Ctrl+F9"],
    ["hotkey absent: the default", hotkey, undefined, "Ctrl+F7"],
  ])("%s", (_, def, text, typed) => {
    expect(typedValue(def, text)).toBe(typed);
  });
});

describe("the text written for a typed value", () => {
  it.each([
    ["bool true", bool, true, "1"],
    ["bool false", bool, false, "0"],
    ["int rounds", int, 12.6, "13"],
    ["choice rounds", choice, 2.2, "2"],
    ["float keeps one more place than shown", float, 0.12345, "0.123"],
    ["float without trailing zeros", float, 0.5, "0.5"],
    ["float whole", float, 2, "2"],
    ["float with many decimals stops at 4 places", { ...float, decimals: 6 }, 0.123456, "0.1235"],
    ["no decimals keeps one", coarse, 235.46, "235.5"],
    ["view distance", view, 1583.33, "1583.3"],
    ["text as is", hotkey, "Ctrl+F9", "Ctrl+F9"],
  ])("%s", (_, def, value, text) => {
    expect(textOf(def, value)).toBe(text);
  });
});

describe("equal values", () => {
  it.each([
    ["floats within half a unit of the kept place", float, 0.5, 0.5004, true],
    ["floats beyond it", float, 0.5, 0.5006, false],
    ["view distances within tolerance", view, 1583.33, 1583.3, true],
    ["view distances apart", view, 1583.33, 1583, false],
    ["ints by value", int, 12, 12, true],
    ["ints never within a tolerance", int, 12, 12.0001, false],
    ["bools", bool, true, true, true],
    ["texts", hotkey, "Ctrl+F7", "Ctrl+F8", false],
  ])("%s", (_, def, a, b, same) => {
    expect(sameValue(def, a, b)).toBe(same);
  });
});

describe("presets", () => {
  const file = sampleSettings();
  const schema = readSchema(file.schema);
  const presets = readPresets(file.presets);
  it.each([
    ["everything at its default is ultra", {}, "ultra"],
    ["performance by its texts", { Quality: "1", LampCount: "12", Haze: "0.1", FarClipMax: "0" }, "performance"],
    ["balanced within the float tolerance", { Quality: "2", LampCount: "24", Haze: "0.2004", FarClipMax: "1100.01" }, "balanced"],
    ["one change makes it custom", { Quality: "2", LampCount: "24", Haze: "0.3", FarClipMax: "1100" }, null],
    ["an essential changed by hand makes it custom", { Density: "3" }, null],
    ["a setting neither a preset nor the essentials name does not matter", { Temporal: "0", Exposure: "2" }, "ultra"],
  ])("%s", (_, values, id) => {
    expect(findActivePreset(schema, presets, values)).toBe(id);
  });
  it("choosing a preset writes every preset setting and essential, the defaults where it names none", () => {
    expect(presetTexts(schema, presets, "performance")).toEqual({
      Quality: "1",
      LampCount: "12",
      Haze: "0.1",
      FarClipMax: "0",
      Density: "0.5",
    });
    expect(presetTexts(schema, presets, "ultra")).toEqual({
      Quality: "3",
      LampCount: "32",
      Haze: "0.25",
      FarClipMax: "1583",
      Density: "0.5",
    });
    // What it writes is that preset again.
    expect(findActivePreset(schema, presets, { Density: "3", ...presetTexts(schema, presets, "performance") })).toBe("performance");
  });
  it("back to defaults leaves Enable and PlainGame", () => {
    const texts = defaultTexts(schema);
    expect(texts).not.toHaveProperty("Enable");
    expect(texts).not.toHaveProperty("PlainGame");
    expect(texts).toMatchObject({ Temporal: "1", Density: "0.5", ToggleKey: "Ctrl+F12", DryZones: "3,17,400" });
  });
  it("reads odd documents as empty", () => {
    expect(readSchema(null)).toEqual({ essentials: [], sections: [], settings: {} });
    expect(readPresets([1])).toEqual({ default: "", presets: [] });
  });
});

describe("typed numbers", () => {
  const density: SettingDef = { type: "float", default: 0.5, min: 0, max: 4, engineMin: 0, engineMax: 10 };
  it.each([
    ["a comma as decimal point", "1,5", "1.5"],
    ["beyond the slider, within the engine's range, unchanged", "7.25", "7.25"],
    ["beyond the engine's range, limited", "12", "10"],
    ["below it, limited", "-3", "0"],
    ["empty, ignored", "  ", null],
    ["not a number, ignored", "much", null],
  ])("%s", (_, input, written) => {
    expect(committedNumber(density, input)).toBe(written);
  });
  it("falls back to the slider's range", () => expect(committedNumber({ type: "int", default: 3, min: 1, max: 5 }, "9")).toBe("5"));
  it("the slider writes whole numbers for int, else the shown decimals", () => {
    expect(sliderText(int, 12.4)).toBe("12");
    expect(sliderText(float, 0.126)).toBe("0.13");
  });
  it("a log slider maps positions and values both ways", () => {
    const exposure: SettingDef = { type: "float", default: 1, min: 0.25, max: 4, scale: "log" };
    expect(logValue(exposure, 0)).toBeCloseTo(0.25);
    expect(logValue(exposure, 500)).toBeCloseTo(1);
    expect(logPosition(exposure, 4)).toBeCloseTo(1000);
    expect(logPosition(exposure, 0.1)).toBe(0);
  });
  it.each([
    ["float with at least two decimals", { type: "float", default: 0, decimals: 3 }, 0.5, "en", "0.50"],
    ["yards in English", { type: "float", default: 0, decimals: 0, unit: "yd" }, 235, "en", "235 yd"],
    ["metres in French", { type: "float", default: 0, decimals: 0, unit: "yd" }, 1200, "fr", "1\u202f200 m"],
    ["metres in Russian", { type: "int", default: 0, unit: "yd/s" }, 7, "ru", "7 м/s"],
    ["metres in German", { type: "float", default: 0, decimals: 0, unit: "yd" }, 1200, "de", "1.200 m"],
    ["metres per second in Polish", { type: "float", default: 0, decimals: 1, unit: "yd/s" }, 2.5, "pl", "2,5 m/s"],
    ["yards in Simplified Chinese", { type: "int", default: 0, unit: "yd/s" }, 7, "zh-CN", "7 码/秒"],
    ["yards in Traditional Chinese", { type: "float", default: 0, decimals: 0, unit: "yd" }, 1200, "zh-TW", "1,200 碼"],
    ["metres in Korean", { type: "float", default: 0, decimals: 0, unit: "yd" }, 235, "ko", "235 m"],
    ["degrees without a space", { type: "int", default: 0, unit: "°" }, 45, "en", "45°"],
    ["another unit after a space", { type: "int", default: 0, unit: "ms" }, 5, "en", "5 ms"],
  ] as const)("%s", (_, def, value, language, shown) => {
    expect(formatNumber(def, value, language)).toBe(shown);
  });
});

describe("key capture", () => {
  const press = (code: string, held: Partial<Record<"ctrlKey" | "shiftKey" | "altKey", boolean>> = {}) =>
    keyCombination({ code, ctrlKey: false, shiftKey: false, altKey: false, ...held });
  it.each([
    ["Ctrl+Shift+F9", press("F9", { ctrlKey: true, shiftKey: true }), "Ctrl+Shift+F9"],
    ["modifiers in their order", press("KeyQ", { altKey: true, ctrlKey: true }), "Ctrl+Alt+Q"],
    ["a digit by its place", press("Digit7", { shiftKey: true }), "Shift+7"],
    ["F24", press("F24"), "F24"],
    ["PageDown", press("PageDown"), "PageDown"],
    ["a lone Shift", press("ShiftLeft", { shiftKey: true }), null],
    ["F25 does not exist", press("F25"), null],
    ["Enter is not accepted", press("Enter"), null],
  ])("%s", (_, written, expected) => {
    expect(written).toBe(expected);
  });
});

describe("search and conditions", () => {
  it("compares without accents or case", () => {
    expect(searchForm("  Lumière ")).toBe("lumiere");
    expect(searchForm("ÉCLAT")).toBe("eclat");
  });
  it("names the failing conditions", () => {
    const schema = readSchema(sampleSettings().schema);
    const def: SettingDef = {
      type: "float",
      default: 0,
      enabledWhen: [
        { key: "LightShafts", is: true },
        { key: "PlainGame", is: false },
        { key: "Quality", not: 1 },
      ],
    };
    expect(failedConditions(def, schema, { LightShafts: "1", PlainGame: "0", Quality: "3" })).toEqual([]);
    expect(failedConditions(def, schema, { LightShafts: "0", PlainGame: "1", Quality: "1" })).toEqual([
      { kind: "needs", key: "LightShafts" },
      { kind: "needsNot", key: "PlainGame" },
      { kind: "needsChoice", key: "Quality" },
    ]);
  });
});
