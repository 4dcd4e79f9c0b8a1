const UNITS: Record<string, [kilo: string, mega: string]> = {
  fr: ["Ko", "Mo"],
  ru: ["КБ", "МБ"],
  // As the systems in these languages write them.
  "zh-CN": ["KB", "MB"],
  "zh-TW": ["KB", "MB"],
  ko: ["KB", "MB"],
};

/** A byte count for the player: megabytes from 1,000,000 up, else whole kilobytes (at least 1). */
export function formatBytes(bytes: number, language: string): string {
  const [kilo, mega] = UNITS[language] ?? ["kB", "MB"];
  if (bytes >= 1_000_000) {
    const number = new Intl.NumberFormat(language, { maximumFractionDigits: 1 }).format(bytes / 1_000_000);
    return `${number} ${mega}`;
  }
  const kilobytes = Math.max(1, Math.round(bytes / 1000));
  return `${new Intl.NumberFormat(language, { maximumFractionDigits: 0 }).format(kilobytes)} ${kilo}`;
}
