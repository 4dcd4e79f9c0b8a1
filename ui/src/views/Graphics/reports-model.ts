import type { MessageKey } from "../../i18n/catalogue";

const MAPS = new Set([0, 1, 530, 571]);

/** The key and arguments naming a map of the game. */
export function mapText(map: number): { key: MessageKey; args?: Record<string, number> } {
  return MAPS.has(map) ? { key: `map.${map}` as MessageKey } : { key: "map.other", args: { id: map } };
}

/** "rain 0.65" reads as the rain text and 65 %; clear weather has no strength. */
export function weatherParts(weather: string): { key: MessageKey; percent: string | null } {
  const [kind = "", intensity] = weather.trim().split(/\s+/);
  const strength = intensity === undefined ? Number.NaN : Number(intensity);
  const percent = kind === "clear" || !Number.isFinite(strength) ? null : `${Math.round(strength * 100)} %`;
  return { key: `weather.${kind}` as MessageKey, percent };
}

/** A place's saved local time, "2024-05-01 21:04:09", in the language's words; as is when unreadable. */
export function savedTime(saved: string, language: string): string {
  const match = /^(\d{4})-(\d{1,2})-(\d{1,2}) (\d{1,2}):(\d{1,2}):(\d{1,2})$/.exec(saved.trim());
  if (!match) return saved;
  const [, y, mo, d, h, mi, s] = match.map(Number) as number[];
  const date = new Date(y!, mo! - 1, d!, h!, mi!, s!);
  if (Number.isNaN(date.getTime())) return saved;
  return new Intl.DateTimeFormat(language, { dateStyle: "medium", timeStyle: "short" }).format(date);
}

export function sentDay(sentAt: number, language: string): string {
  return new Intl.DateTimeFormat(language, { dateStyle: "medium" }).format(new Date(sentAt * 1000));
}

export const REPORT_MAX = 2000;
export const REPORT_MIN = 5;

export const canSend = (message: string): boolean => message.trim().length >= REPORT_MIN;
