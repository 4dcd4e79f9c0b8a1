import { describe, expect, it } from "vitest";
import { languageInForce, languageOf, systemLanguage } from "./languages";

describe("language in force", () => {
  it.each([
    { preferred: ["fr-CA", "en-US"], out: "fr" },
    { preferred: ["nl-NL"], out: "en" },
    { preferred: ["nl-NL", "FR"], out: "fr" },
    { preferred: ["nl-NL", "de-AT", "fr-FR"], out: "de" },
    { preferred: [], out: "en" },
    { preferred: ["nl-NL", "ru-RU"], out: "ru" },
    { preferred: ["zh-Hans-CN"], out: "zh-CN" },
    { preferred: ["nl-NL", "zh-HK", "en-US"], out: "zh-TW" },
    { preferred: ["ko-KR"], out: "ko" },
  ])("system language of $preferred is $out", ({ preferred, out }) => {
    expect(systemLanguage(preferred)).toBe(out);
  });

  it.each([
    { tag: "zh-TW", out: "zh-TW" },
    { tag: "zh-HK", out: "zh-TW" },
    { tag: "zh-MO", out: "zh-TW" },
    { tag: "zh-Hant", out: "zh-TW" },
    { tag: "ZH-HANT", out: "zh-TW" },
    { tag: "zh-Hant-TW", out: "zh-TW" },
    { tag: "zh_TW", out: "zh-TW" },
    { tag: "zh-CN", out: "zh-CN" },
    { tag: "zh-SG", out: "zh-CN" },
    { tag: "zh", out: "zh-CN" },
    { tag: "zh-Hans", out: "zh-CN" },
    { tag: "zh-Hans-HK", out: "zh-CN" },
    { tag: "ko-KR", out: "ko" },
    { tag: "RU", out: "ru" },
    { tag: "fil-PH", out: "fil" },
  ])("the tag $tag is the language $out", ({ tag, out }) => {
    expect(languageOf(tag)).toBe(out);
  });

  it("takes the player's choice first", () => {
    expect(languageInForce("en", ["fr-FR"])).toBe("en");
    expect(languageInForce(null, ["fr-FR"])).toBe("fr");
  });
});
