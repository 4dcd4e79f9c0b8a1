// How texts from the site are picked and dates written, alike in every view.

/** A text by language id: the current language, then its language part ("zh" for "zh-TW"), then English. */
export function inLanguage(texts: Record<string, string>, language: string): string | null {
  return texts[language] ?? texts[language.split("-")[0]!] ?? texts.en ?? null;
}

export function formatPostDate(date: string, language: string, withTime: boolean): string {
  const parsed = new Date(date);
  if (Number.isNaN(parsed.getTime())) return date;
  return new Intl.DateTimeFormat(language, withTime ? { dateStyle: "long", timeStyle: "short" } : { dateStyle: "long" }).format(parsed);
}
