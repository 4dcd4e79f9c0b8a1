import type { SchemaSection, SettingDef } from "./setting-values";

/** The settings words of a language: titles, and per setting its label, help and option labels. */
export interface SettingWords {
  sections?: Record<string, string>;
  groups?: Record<string, string>;
  settings?: Record<string, { label?: string; help?: string; options?: Record<string, string> }>;
}

// The schema's own texts are English, so English needs no words of its own; other languages'
// words can be dropped in here.
const WORDS: Record<string, SettingWords> = {};

export function settingWords(language: string): SettingWords {
  return WORDS[language] ?? {};
}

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
