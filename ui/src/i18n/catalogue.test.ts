import { describe, expect, it } from "vitest";
import { parse, TYPE, type MessageFormatElement, type PluralElement } from "@formatjs/icu-messageformat-parser";
import { english, loadCatalogue } from "./catalogue";
import { LANGUAGES } from "./languages";

const files = import.meta.glob<Record<string, string>>("./locales/*.json", { eager: true, import: "default" });

function read(language: string): Record<string, string> {
  const catalogue = files[`./locales/${language}.json`];
  if (!catalogue) throw new Error(`no catalogue file for ${language}`);
  return catalogue;
}

function elements(text: string): MessageFormatElement[] {
  return parse(text, { ignoreTag: true });
}

/** The message's placeholder names, and "#" when it writes a plural's number. */
function placeholders(text: string): string[] {
  const names = new Set<string>();
  const walk = (list: MessageFormatElement[]) => {
    for (const element of list) {
      if (element.type === TYPE.argument || element.type === TYPE.number) names.add(element.value);
      if (element.type === TYPE.pound) names.add("#");
      if (element.type === TYPE.plural || element.type === TYPE.select) {
        names.add(element.value);
        for (const option of Object.values(element.options)) walk(option.value);
      }
    }
  };
  walk(elements(text));
  return [...names].sort();
}

function plurals(list: MessageFormatElement[], found: PluralElement[] = []): PluralElement[] {
  for (const element of list) {
    if (element.type === TYPE.plural) found.push(element);
    if (element.type === TYPE.plural || element.type === TYPE.select) {
      for (const option of Object.values(element.options)) plurals(option.value, found);
    }
  }
  return found;
}

const categoryCache = new Map<string, { needed: string[]; shared: string[]; known: string[] }>();

/**
 * The language's plural categories: those a whole count can fall in, which a plural must all
 * write out, and among them those that hold more than one count, which must write the number.
 */
function categories(language: string): { needed: string[]; shared: string[]; known: string[] } {
  const known = categoryCache.get(language);
  if (known) return known;
  const rules = new Intl.PluralRules(language);
  const counts = new Map<string, number>([["other", 0]]);
  for (let count = 0; count <= 1000; count++) counts.set(rules.select(count), (counts.get(rules.select(count)) ?? 0) + 1);
  const shared = [...counts].filter(([, n]) => n > 1).map(([form]) => form);
  const found = { needed: [...counts.keys()].sort(), shared, known: rules.resolvedOptions().pluralCategories };
  categoryCache.set(language, found);
  return found;
}

function writesNumber(list: MessageFormatElement[]): boolean {
  return list.some((element) => element.type === TYPE.pound);
}

/** What is wrong with the plurals of a translated message, against the English one. */
function pluralFaults(language: string, text: string, englishText: string): string[] {
  const { needed, shared, known } = categories(language);
  const exactOf = (plural: PluralElement) => Object.keys(plural.options).filter((key) => key.startsWith("="));
  const englishPlurals = new Map(plurals(elements(englishText)).map((plural) => [plural.value, plural]));
  const faults: string[] = [];
  for (const plural of plurals(elements(text))) {
    const forms = Object.keys(plural.options);
    for (const form of needed) if (!forms.includes(form)) faults.push(`{${plural.value}} lacks ${form}`);
    for (const form of forms) {
      if (!form.startsWith("=") && !known.includes(form as Intl.LDMLPluralRule)) faults.push(`{${plural.value}} has ${form}`);
    }
    const original = englishPlurals.get(plural.value);
    if (!original) continue;
    for (const exact of exactOf(original)) if (!forms.includes(exact)) faults.push(`{${plural.value}} lacks ${exact}`);
    if (!writesNumber(original.options.other?.value ?? [])) continue;
    for (const form of shared) {
      const option = plural.options[form];
      if (option && !writesNumber(option.value)) faults.push(`{${plural.value}} ${form} lacks #`);
    }
  }
  return faults;
}

const translated = LANGUAGES.filter((l) => l.offered && l.id !== "en").map((l) => l.id);

describe.each(translated)("the %s catalogue", (language) => {
  const catalogue = read(language);

  it("has exactly the English keys", () => {
    expect(Object.keys(catalogue).sort()).toEqual(Object.keys(english).sort());
  });

  it("writes every message as ICU with the English placeholders and the language's plural forms", () => {
    const faults: string[] = [];
    for (const [key, englishText] of Object.entries(english)) {
      const text = catalogue[key];
      if (!text?.trim()) {
        faults.push(`${key}: empty`);
        continue;
      }
      try {
        const got = placeholders(text);
        const want = placeholders(englishText);
        if (got.join() !== want.join()) faults.push(`${key}: placeholders ${got.join(" ")} instead of ${want.join(" ")}`);
        for (const fault of pluralFaults(language, text, englishText)) faults.push(`${key}: ${fault}`);
      } catch (error) {
        faults.push(`${key}: not ICU (${String(error)})`);
      }
    }
    expect(faults).toEqual([]);
  });

  it("is loaded when chosen", async () => {
    expect(await loadCatalogue(language)).toEqual(catalogue);
  });
});

describe("message catalogues", () => {
  it("holds a translation against the plural forms and placeholders of its language", () => {
    const english = "{n, plural, =0 {none} one {# file} other {# files}}";
    expect(pluralFaults("pl", "{n, plural, =0 {żaden} one {# plik} few {# pliki} many {# plików} other {# pliku}}", english)).toEqual([]);
    expect(pluralFaults("pl", "{n, plural, =0 {żaden} one {# plik} other {# plików}}", english)).toEqual([
      "{n} lacks few",
      "{n} lacks many",
    ]);
    expect(pluralFaults("de", "{n, plural, =0 {keine} one {# Datei} few {# Dateien} other {# Dateien}}", english)).toEqual(["{n} has few"]);
    expect(pluralFaults("de", "{n, plural, one {# Datei} other {# Dateien}}", english)).toEqual(["{n} lacks =0"]);
    // German "one" is 1 alone and may be written out; French "one" is 0 and 1, Polish "many" 5, 6...
    expect(pluralFaults("de", "{n, plural, =0 {keine} one {eine Datei} other {# Dateien}}", english)).toEqual([]);
    expect(pluralFaults("fr", "{n, plural, =0 {aucun} one {un fichier} other {# fichiers}}", english)).toEqual(["{n} one lacks #"]);
    expect(pluralFaults("pl", "{n, plural, =0 {żaden} one {plik} few {# pliki} many {plików} other {# pliku}}", english)).toEqual([
      "{n} many lacks #",
    ]);
    expect(placeholders("{n, plural, one {eine Datei} other {{n} Dateien}}")).not.toEqual(placeholders(english));
  });

  it.each(LANGUAGES.filter((l) => !l.offered).map((l) => l.id))("%s is present and empty", (id) => {
    expect(read(id)).toEqual({});
  });

  it("loads French on demand and English for an unknown language", async () => {
    expect((await loadCatalogue("fr"))["nav.play"]).toBe("Jouer");
    expect(await loadCatalogue("xx")).toBe(english);
  });
});
