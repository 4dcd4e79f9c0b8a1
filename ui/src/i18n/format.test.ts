import { describe, expect, it } from "vitest";
import { english } from "./catalogue";
import { format, lookup, type Args } from "./format";
import { makeI18n } from "./I18nProvider";

describe("formatter", () => {
  it.each<{ name: string; text: string; args: Args | undefined; out: string }>([
    { name: "no arguments: text unchanged", text: "Size {size}", args: undefined, out: "Size {size}" },
    { name: "missing placeholder stays", text: "{count} files · {size}", args: { count: 3 }, out: "3 files · {size}" },
    { name: "argument text as given", text: "report #{id}", args: { id: 12345 }, out: "report #12345" },
    { name: "plural one", text: "{n, plural, one {# file} other {# files}}", args: { n: 1 }, out: "1 file" },
    {
      name: "plural other, number for the language",
      text: "{n, plural, one {# file} other {# files}}",
      args: { n: 1200 },
      out: "1,200 files",
    },
    { name: "exact form wins", text: "{n, plural, =0 {none} one {# file} other {# files}}", args: { n: 0 }, out: "none" },
    { name: "form formatted again", text: "{n, plural, other {# in {where}}}", args: { n: 2, where: "Data" }, out: "2 in Data" },
  ])("$name", ({ text, args, out }) => {
    expect(format(text, args, "en")).toBe(out);
  });

  it("uses the language's plural rules", () => {
    // French counts 0 and 1 as "one".
    expect(format("{n, plural, one {# fichier} other {# fichiers}}", { n: 0 }, "fr")).toBe("0 fichier");
  });

  it("falls back to English, then to the key", () => {
    expect(lookup({}, "nav.play")).toBe("Play");
    expect(lookup({ "nav.play": "Jouer" }, "nav.play")).toBe("Jouer");
  });

  it("gives home.pending for one update of 2.5 MB", () => {
    const i18n = makeI18n("en", english, "");
    expect(i18n.t("home.pending", { count: 1, size: i18n.bytes(2_500_000) })).toBe("1 update to install · 2.5 MB");
  });
});
