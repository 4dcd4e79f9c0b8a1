import type { SettingWords } from "../../i18n/words";
import type { SchemaSection, SettingDef } from "./setting-values";

export type { SettingWords };

export function settingLabel(words: SettingWords, name: string, def: SettingDef | undefined): string {
  return words.settings?.[name]?.label || def?.label || name;
}

export function settingHelp(words: SettingWords, name: string, def: SettingDef): string {
  return words.settings?.[name]?.help || def.help || "";
}

export function optionLabel(words: SettingWords, name: string, def: SettingDef, value: number): string {
  const schema = def.options?.find((option) => option.value === value)?.label;
  return words.settings?.[name]?.options?.[String(value)] || schema || String(value);
}

export function sectionTitle(words: SettingWords, section: SchemaSection): string {
  return words.sections?.[section.id] || section.title || section.id;
}

export function groupTitle(words: SettingWords, group: string): string {
  return words.groups?.[group] || group;
}

/**
 * Everything the player reads of a setting, in the page's language (label, description, the
 * names of its choices, its section and group), then the schema's own label and key.
 */
export function settingSearchText(words: SettingWords, name: string, def: SettingDef, section: SchemaSection): string {
  const options = (def.options ?? []).map((option) => optionLabel(words, name, def, option.value));
  const group = def.group ? groupTitle(words, def.group) : "";
  return [
    settingLabel(words, name, def),
    settingHelp(words, name, def),
    ...options,
    sectionTitle(words, section),
    group,
    def.label ?? "",
    name,
  ].join(" ");
}
