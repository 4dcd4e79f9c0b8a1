import { describe, expect, it } from "vitest";
import { inLanguage } from "./texts";

describe("texts from the site", () => {
  const tagline = { en: "Blizzlike", zh: "原汁原味", "zh-TW": "原汁原味（繁）", ru: "Как у Blizzard" };

  it.each([
    { language: "ru", out: "Как у Blizzard" },
    { language: "zh-TW", out: "原汁原味（繁）" },
    { language: "zh-CN", out: "原汁原味" },
    { language: "ko", out: "Blizzlike" },
  ])("a text in $language is $out", ({ language, out }) => {
    expect(inLanguage(tagline, language)).toBe(out);
  });

  it("is null when the site gave no text at all", () => {
    expect(inLanguage({}, "zh-CN")).toBeNull();
  });
});
