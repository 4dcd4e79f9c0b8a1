// The pseudo-locale of the page's walks: every English text accented and about 40 % longer, so
// that a view which only fits English shows it. Made from the English catalogue at test time and
// served in place of one language's dictionary; players never see it.
import { parse, TYPE, type MessageFormatElement } from "@formatjs/icu-messageformat-parser";
import { printAST } from "@formatjs/icu-messageformat-parser/printer.js";
import en from "../src/i18n/locales/en.json";

const ACCENTED: Record<string, string> = {
  a: "á",
  b: "ƀ",
  c: "ç",
  d: "ð",
  e: "é",
  f: "ƒ",
  g: "ĝ",
  h: "ĥ",
  i: "í",
  j: "ĵ",
  k: "ķ",
  l: "ļ",
  m: "ɱ",
  n: "ñ",
  o: "ö",
  p: "þ",
  q: "ǫ",
  r: "ŕ",
  s: "š",
  t: "ţ",
  u: "ü",
  v: "ṽ",
  w: "ŵ",
  x: "ẋ",
  y: "ý",
  z: "ž",
  A: "Å",
  B: "Ɓ",
  C: "Ç",
  D: "Đ",
  E: "É",
  F: "Ƒ",
  G: "Ĝ",
  H: "Ĥ",
  I: "Î",
  J: "Ĵ",
  K: "Ķ",
  L: "Ļ",
  M: "Ṁ",
  N: "Ñ",
  O: "Ö",
  P: "Þ",
  Q: "Ǫ",
  R: "Ŕ",
  S: "Š",
  T: "Ţ",
  U: "Û",
  V: "Ṽ",
  W: "Ŵ",
  X: "Ẋ",
  Y: "Ý",
  Z: "Ž",
};

/** Every letter the pseudo-locale writes: text holding one of them came from the catalogue. */
export const PSEUDO_LETTERS = new Set(Object.values(ACCENTED));

/** One word, accented and lengthened by doubling its vowels: the spaces, figures and placeholders
   between the words stay as they are, so whole texts come out about 40 % longer. */
function stretchWord(word: string): string {
  let extra = Math.round(word.length * 0.55);
  let out = "";
  for (const letter of word) {
    out += ACCENTED[letter] ?? letter;
    if (extra > 0 && /[aeiouyAEIOUY]/.test(letter)) {
      out += ACCENTED[letter.toLowerCase()]!;
      extra--;
    }
  }
  // Words short of vowels take the rest at their end, as a longer word of the same letters.
  return out + (ACCENTED[word.at(-1)?.toLowerCase() ?? ""] ?? "").repeat(extra);
}

function stretchText(text: string): string {
  return text.replace(/[A-Za-z]+/g, stretchWord);
}

function stretch(elements: MessageFormatElement[]): MessageFormatElement[] {
  return elements.map((element) => {
    switch (element.type) {
      case TYPE.literal:
        return { ...element, value: stretchText(element.value) };
      case TYPE.plural:
      case TYPE.select:
        return {
          ...element,
          options: Object.fromEntries(
            Object.entries(element.options).map(([key, option]) => [key, { ...option, value: stretch(option.value) }]),
          ),
        };
      case TYPE.tag:
        return { ...element, children: stretch(element.children) };
      default:
        return element;
    }
  });
}

/** One catalogue text in the pseudo-locale: its placeholders and plural forms untouched. */
export function pseudoText(text: string): string {
  return printAST(stretch(parse(text)));
}

/** The whole English catalogue in the pseudo-locale. */
export function pseudoCatalogue(): Record<string, string> {
  return Object.fromEntries(Object.entries(en).map(([key, text]) => [key, pseudoText(text)]));
}
