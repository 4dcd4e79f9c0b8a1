import { describe, expect, it } from "vitest";
import { languageInForce, systemLanguage } from "./languages";

describe("language in force", () => {
  it.each([
    { preferred: ["fr-CA", "en-US"], out: "fr" },
    { preferred: ["nl-NL"], out: "en" },
    { preferred: ["nl-NL", "FR"], out: "fr" },
    { preferred: ["nl-NL", "de-AT", "fr-FR"], out: "de" },
    { preferred: [], out: "en" },
  ])("system language of $preferred is $out", ({ preferred, out }) => {
    expect(systemLanguage(preferred)).toBe(out);
  });

  it("takes the player's choice first", () => {
    expect(languageInForce("en", ["fr-FR"])).toBe("en");
    expect(languageInForce(null, ["fr-FR"])).toBe("fr");
  });
});
