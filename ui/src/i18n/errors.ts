import type { MessageKey } from "./catalogue";

type CodeOf<K> = K extends `error.${infer C}` ? C : never;

// Every code of the back end that has its own text; anything else is "other". A test holds it
// equal to the back end's list of codes ("paused" is a pause, not an error to show).
export const BACK_END_CODES = [
  "busy",
  "noGame",
  "notGame",
  "gameRunning",
  "notPublished",
  "cannotWrite",
  "locked",
  "cannotStart",
  "noRunner",
  "setupFailed",
  "notInstalled",
  "noBackup",
  "damaged",
  "badPackage",
  "offline",
  "tooMany",
  "messageTooShort",
  "reportFailed",
  "invalidCredentials",
  "totpRequired",
  "totpInvalid",
  "tooManyAttempts",
  "tooManyAttemptsIp",
  "signedOut",
  "noWine32",
  "no32Bit",
  "runnerFailed",
  "gameDied",
  "downloadCut",
  "folderReadOnly",
] as const satisfies readonly CodeOf<MessageKey>[];

/** Codes the page raises itself, for what only the page can tell; never one of the back end's. */
export const PAGE_CODES = ["unknownRealm"] as const satisfies readonly CodeOf<MessageKey>[];

const CODES: readonly string[] = [...BACK_END_CODES, ...PAGE_CODES];

/** Codes whose detail is what the game's runner said last: shown beside the text, as for "other". */
const DETAIL_SHOWN: readonly string[] = ["runnerFailed", "gameDied"];

export interface SplitError {
  code: string;
  detail: string;
}

/** Splits the back end's "code|detail"; a text with no bar after its first character is "other". */
export function splitError(text: string): SplitError {
  const bar = text.indexOf("|");
  if (bar > 0) return { code: text.slice(0, bar), detail: text.slice(bar + 1) };
  return { code: "other", detail: text };
}

export interface ErrorMessage {
  /** The sentence for the player. */
  text: string;
  /** For unexpected errors and a runner's failure, the back end's detail: shown small beside the
   * text, or dropped. */
  detail: string | null;
}

type Translate = (key: MessageKey, args?: Record<string, string | number>) => string;

/** Codes whose text speaks of the Mac's own ways in the macOS web view. */
const MAC_TEXTS: Partial<Record<string, MessageKey>> = { noRunner: "error.noRunnerMac" };

/**
 * The text shown for an error text. `host` is the site's host name: an "other" whose detail is
 * only that name is the site's answer that could not be read, told without the name.
 */
export function describeError(errorText: string, t: Translate, host: string, isMac = false): ErrorMessage {
  const { code, detail } = splitError(errorText);
  const siteHost = host !== "" && (detail === host || detail.startsWith(`${host}:`));
  if (code === "other" && siteHost) return { text: t("siteError.unreadable"), detail: null };
  if (CODES.includes(code)) {
    const key = (isMac && MAC_TEXTS[code]) || (`error.${code}` as MessageKey);
    const shown = DETAIL_SHOWN.includes(code) && detail !== "" ? detail : null;
    return { text: t(key, { detail }), detail: shown };
  }
  return { text: t("error.other"), detail: detail === "" ? null : detail };
}
