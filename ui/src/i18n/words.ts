/**
 * The settings words of a language: the mod's section and group titles, and per setting its
 * label, help and option labels. English needs none: the schema's own texts are English.
 */
export interface SettingWords {
  sections?: Record<string, string>;
  groups?: Record<string, string>;
  settings?: Record<string, { label?: string; help?: string; options?: Record<string, string> }>;
}

const loaders: Record<string, () => Promise<{ default: SettingWords }>> = {
  fr: () => import("./words/fr.json"),
  de: () => import("./words/de.json"),
  es: () => import("./words/es.json"),
  it: () => import("./words/it.json"),
  pl: () => import("./words/pl.json"),
  pt: () => import("./words/pt.json"),
  ru: () => import("./words/ru.json"),
  "zh-CN": () => import("./words/zh-CN.json"),
  "zh-TW": () => import("./words/zh-TW.json"),
  ko: () => import("./words/ko.json"),
};

/** The words of a language; none when it has none or they fail to load. */
export async function loadWords(language: string): Promise<SettingWords> {
  const load = loaders[language];
  if (!load) return {};
  try {
    return (await load()).default;
  } catch {
    return {};
  }
}
