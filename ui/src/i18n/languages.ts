export const LANGUAGES = [
  { id: "en", name: "English", offered: true },
  { id: "fr", name: "Français", offered: true },
  { id: "de", name: "Deutsch", offered: true },
  { id: "es", name: "Español", offered: true },
  { id: "it", name: "Italiano", offered: true },
  { id: "pl", name: "Polski", offered: true },
  { id: "pt", name: "Português", offered: true },
  { id: "ru", name: "Русский", offered: false },
] as const;

export type LanguageId = (typeof LANGUAGES)[number]["id"];

export const OFFERED: readonly string[] = LANGUAGES.filter((l) => l.offered).map((l) => l.id);

/** The system language: the first of the web view's languages that we offer, else English. */
export function systemLanguage(preferred: readonly string[]): string {
  for (const tag of preferred) {
    const id = tag.slice(0, 2).toLowerCase();
    if (OFFERED.includes(id)) return id;
  }
  return "en";
}

/** The language in force: the player's choice when there is one, else the system's. */
export function languageInForce(preference: string | null | undefined, preferred: readonly string[]): string {
  return preference ? preference : systemLanguage(preferred);
}
