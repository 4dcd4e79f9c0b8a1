import IntlMessageFormat from "intl-messageformat";
import { parse, TYPE, type MessageFormatElement } from "@formatjs/icu-messageformat-parser";
import { english, type Catalogue, type MessageKey } from "./catalogue";

export type Args = Record<string, string | number>;

/** The text of a key: the current catalogue, then English, then the key itself. */
export function lookup(catalogue: Catalogue, key: MessageKey): string {
  return catalogue[key] ?? english[key] ?? key;
}

interface Usage {
  plain: Set<string>;
  counted: Set<string>;
}

function collect(elements: MessageFormatElement[], usage: Usage): void {
  for (const element of elements) {
    switch (element.type) {
      case TYPE.argument:
        usage.plain.add(element.value);
        break;
      case TYPE.plural:
        usage.counted.add(element.value);
        for (const option of Object.values(element.options)) collect(option.value, usage);
        break;
      case TYPE.select:
        usage.plain.add(element.value);
        for (const option of Object.values(element.options)) collect(option.value, usage);
        break;
      case TYPE.tag:
        collect(element.children, usage);
        break;
      default:
        break;
    }
  }
}

/**
 * Fills a catalogue text. Plural groups pick their form by the language's rules and "#" is
 * the number written for the language; a plain `{name}` is the argument's text as given, and
 * a placeholder without an argument stays as it is written so that a gap shows, not a crash.
 */
export function format(text: string, args: Args | undefined, language: string): string {
  if (!args) return text;
  let ast: MessageFormatElement[];
  try {
    ast = parse(text, { ignoreTag: true });
  } catch {
    return text;
  }
  const usage: Usage = { plain: new Set(), counted: new Set() };
  collect(ast, usage);

  const values: Record<string, string | number> = {};
  for (const name of usage.plain) values[name] = name in args ? String(args[name]) : `{${name}}`;
  for (const name of usage.counted) values[name] = name in args ? Number(args[name]) : Number.NaN;
  try {
    const result = new IntlMessageFormat(ast, language, undefined, { ignoreTag: true }).format(values);
    return typeof result === "string" ? result : String(result);
  } catch {
    return text;
  }
}
