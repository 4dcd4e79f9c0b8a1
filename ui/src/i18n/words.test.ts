import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { loadWords } from "./words";

interface Schema {
  sections: { id: string }[];
  settings: Record<string, { label?: string; help?: string; group?: string; options?: { value: number }[] }>;
}

// The mod's schema as the back end embeds it.
const schema = JSON.parse(readFileSync(new URL("../../../core/duskglass/documents/schema.json", import.meta.url), "utf8")) as Schema;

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

  it("has none for English or a language without words", async () => {
    expect(await loadWords("en")).toEqual({});
    expect(await loadWords("xx")).toEqual({});
  });
});
