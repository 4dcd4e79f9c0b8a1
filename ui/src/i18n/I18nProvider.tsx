import { isMacUserAgent } from "../bridge";
import { createContext, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import { formatBytes } from "./bytes";
import { english, loadCatalogue, type Catalogue, type MessageKey } from "./catalogue";
import { describeError, type ErrorMessage } from "./errors";
import { format, lookup, type Args } from "./format";
import { languageInForce } from "./languages";
import { loadWords, type SettingWords } from "./words";

export interface I18n {
  language: string;
  t(key: MessageKey, args?: Args): string;
  bytes(count: number): string;
  error(errorText: string): ErrorMessage;
  /** The mod's setting texts in this language, over the schema's English. */
  words: SettingWords;
}

const onMac = () => typeof navigator !== "undefined" && isMacUserAgent(navigator.userAgent);

export function makeI18n(language: string, catalogue: Catalogue, host: string, words: SettingWords = {}, isMac: boolean = onMac()): I18n {
  const t = (key: MessageKey, args?: Args) => format(lookup(catalogue, key), args, language);
  return {
    language,
    t,
    bytes: (count) => formatBytes(count, language),
    error: (errorText) => describeError(errorText, t, host, isMac),
    words,
  };
}

const I18nContext = createContext<I18n>(makeI18n("en", english, ""));

interface Props {
  /** The preference `language`, null when the player has not chosen one. */
  preference: string | null | undefined;
  /** The site's base address; its host name marks the site's answers that could not be read. */
  site: string;
  children: ReactNode;
}

function hostOf(site: string): string {
  try {
    return new URL(site).hostname;
  } catch {
    return site;
  }
}

export function I18nProvider({ preference, site, children }: Props) {
  const language = languageInForce(preference, navigator.languages ?? [navigator.language]);
  const [loaded, setLoaded] = useState<{ language: string; catalogue: Catalogue; words: SettingWords }>({
    language: "en",
    catalogue: english,
    words: {},
  });

  useEffect(() => {
    document.documentElement.lang = language;
    let current = true;
    // Both dictionaries of the language arrive together.
    void Promise.all([loadCatalogue(language), loadWords(language)]).then(([catalogue, words]) => {
      if (current) setLoaded({ language, catalogue, words });
    });
    return () => {
      current = false;
    };
  }, [language]);

  const value = useMemo(() => makeI18n(loaded.language, loaded.catalogue, hostOf(site), loaded.words), [loaded, site]);
  return <I18nContext.Provider value={value}>{children}</I18nContext.Provider>;
}

export function useI18n(): I18n {
  return useContext(I18nContext);
}
