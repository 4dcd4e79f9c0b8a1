export const LANGUAGES = [
  { id: "en", name: "English", offered: true },
  { id: "fr", name: "Français", offered: true },
  { id: "de", name: "Deutsch", offered: true },
  { id: "es", name: "Español", offered: true },
  { id: "it", name: "Italiano", offered: true },
  { id: "pl", name: "Polski", offered: true },
  { id: "pt", name: "Português", offered: true },
  { id: "ru", name: "Русский", offered: true },
  { id: "zh-CN", name: "简体中文", offered: true },
  { id: "zh-TW", name: "繁體中文", offered: true },
  { id: "ko", name: "한국어", offered: true },
] as const;

export type LanguageId = (typeof LANGUAGES)[number]["id"];

export const OFFERED: readonly string[] = LANGUAGES.filter((l) => l.offered).map((l) => l.id);

// Chinese is written two ways: the traditional script where the tag names it or the region uses it.
const TRADITIONAL = new Set(["hant", "tw", "hk", "mo"]);

/** Our language for one of the web view's tags: its language part, and for Chinese the script. */
export function languageOf(tag: string): string {
  const [language = "", ...rest] = tag.toLowerCase().split(/[-_]/);
  if (language !== "zh") return language;
  if (rest.includes("hans")) return "zh-CN";
  return rest.some((part) => TRADITIONAL.has(part)) ? "zh-TW" : "zh-CN";
}

/** The locale the site is asked for: the language without its script or region ("zh-TW": "zh"). */
export function siteLocale(language: string): string {
  return language.split("-")[0];
}

/** The system language: the first of the web view's languages that we offer, else English. */
export function systemLanguage(preferred: readonly string[]): string {
  for (const tag of preferred) {
    const id = languageOf(tag);
    if (OFFERED.includes(id)) return id;
  }
  return "en";
}

/** The language in force: the player's choice when there is one, else the system's. */
export function languageInForce(preference: string | null | undefined, preferred: readonly string[]): string {
  return preference ? preference : systemLanguage(preferred);
}
