import { describe, expect, it } from "vitest";
import { parse, TYPE, type MessageFormatElement } from "@formatjs/icu-messageformat-parser";
import { english, loadCatalogue } from "./catalogue";
import { LANGUAGES } from "./languages";

const files = import.meta.glob<Record<string, string>>("./locales/*.json", { eager: true, import: "default" });

function read(language: string): Record<string, string> {
  const catalogue = files[`./locales/${language}.json`];
  if (!catalogue) throw new Error(`no catalogue file for ${language}`);
  return catalogue;
}

function placeholders(text: string): string[] {
  const names = new Set<string>();
  const walk = (elements: MessageFormatElement[]) => {
    for (const element of elements) {
      if (element.type === TYPE.argument || element.type === TYPE.number) names.add(element.value);
      if (element.type === TYPE.plural || element.type === TYPE.select) {
        names.add(element.value);
        for (const option of Object.values(element.options)) walk(option.value);
      }
    }
  };
  walk(parse(text, { ignoreTag: true }));
  return [...names].sort();
}

describe("message catalogues", () => {
  const fr = read("fr");

  it("French has exactly the English keys", () => {
    expect(Object.keys(fr).sort()).toEqual(Object.keys(english).sort());
  });

  it.each(Object.keys(english))("%s has the same placeholders in French", (key) => {
    expect(placeholders(fr[key] ?? "")).toEqual(placeholders(english[key as keyof typeof english]));
  });

  it.each(LANGUAGES.filter((l) => !l.offered).map((l) => l.id))("%s is present and empty", (id) => {
    expect(read(id)).toEqual({});
  });

  it("loads French on demand and English for an unknown language", async () => {
    expect((await loadCatalogue("fr"))["nav.play"]).toBe("Jouer");
    expect(await loadCatalogue("xx")).toBe(english);
  });
});
