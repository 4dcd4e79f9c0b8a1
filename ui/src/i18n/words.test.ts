import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { LANGUAGES } from "./languages";
import { loadWords, type SettingWords } from "./words";

interface Schema {
  sections: { id: string }[];
  settings: Record<string, { label?: string; help?: string; group?: string; options?: { value: number }[] }>;
}

// The mod's schema as the back end embeds it.
const schema = JSON.parse(readFileSync(new URL("../../../core/duskglass/documents/schema.json", import.meta.url), "utf8")) as Schema;

const files = import.meta.glob<SettingWords>("./words/*.json", { eager: true, import: "default" });

/** Every text of a words file by its path, e.g. "settings.Quality.options.1". */
function texts(words: unknown, path = ""): Map<string, unknown> {
  const found = new Map<string, unknown>();
  if (words === null || typeof words !== "object") {
    found.set(path, words);
    return found;
  }
  for (const [key, value] of Object.entries(words)) {
    for (const [inner, text] of texts(value, path ? `${path}.${key}` : key)) found.set(inner, text);
  }
  return found;
}

const french = texts(files["./words/fr.json"]);
const translated = LANGUAGES.filter((l) => l.offered && l.id !== "en").map((l) => l.id);

describe("settings words", () => {
  it("French words every section, group, setting and option of the schema", async () => {
    const words = await loadWords("fr");
    for (const section of schema.sections) expect(words.sections?.[section.id], section.id).toBeTruthy();
    for (const [name, setting] of Object.entries(schema.settings)) {
      const own = words.settings?.[name];
      expect(own?.label, name).toBeTruthy();
      if (setting.help) expect(own?.help, `${name} help`).toBeTruthy();
      if (setting.group) expect(words.groups?.[setting.group], setting.group).toBeTruthy();
      for (const option of setting.options ?? []) expect(own?.options?.[String(option.value)], `${name} ${option.value}`).toBeTruthy();
    }
  });

  it.each(translated)("%s has a text for each of French's, and no other", async (language) => {
    const own = texts(files[`./words/${language}.json`] ?? {});
    expect([...own.keys()].sort()).toEqual([...french.keys()].sort());
    const blank = [...own].filter(([, text]) => typeof text !== "string" || !text.trim()).map(([path]) => path);
    expect(blank).toEqual([]);
    expect(await loadWords(language)).toEqual(files[`./words/${language}.json`]);
  });

  // A search result or a condition's warning names a setting by its label: two settings may share
  // one only where the English labels do.
  it.each(["fr", ...translated])("%s gives two settings one label only where English does", (language) => {
    const shared = (labels: [string, string | undefined][]) => {
      const names = new Map<string, string[]>();
      for (const [name, label] of labels) if (label) names.set(label, [...(names.get(label) ?? []), name]);
      return [...names.values()].filter((group) => group.length > 1).map((group) => group.join(" = "));
    };
    const settings = files[`./words/${language}.json`]?.settings ?? {};
    const english = shared(Object.entries(schema.settings).map(([name, setting]) => [name, setting.label]));
    expect(shared(Object.entries(settings).map(([name, words]) => [name, words.label]))).toEqual(english);
  });

  it("has none for English or a language without words", async () => {
    expect(await loadWords("en")).toEqual({});
    expect(await loadWords("xx")).toEqual({});
  });
});
