import en from "./locales/en.json";

/** The English catalogue is the source of truth: a key missing from it does not compile. */
export type MessageKey = keyof typeof en;
export type Catalogue = Partial<Record<MessageKey, string>>;

export const english: Record<MessageKey, string> = en;

// Every other language is its own chunk, fetched only when it is chosen.
const loaders: Record<string, () => Promise<{ default: Catalogue }>> = {
  fr: () => import("./locales/fr.json"),
  de: () => import("./locales/de.json"),
  es: () => import("./locales/es.json"),
  it: () => import("./locales/it.json"),
  pl: () => import("./locales/pl.json"),
  pt: () => import("./locales/pt.json"),
  ru: () => import("./locales/ru.json"),
  "zh-CN": () => import("./locales/zh-CN.json"),
  "zh-TW": () => import("./locales/zh-TW.json"),
  ko: () => import("./locales/ko.json"),
};

/** The catalogue of a language; English when it has none or it fails to load. */
export async function loadCatalogue(language: string): Promise<Catalogue> {
  const load = loaders[language];
  if (!load) return english;
  try {
    return (await load()).default;
  } catch {
    return english;
  }
}
