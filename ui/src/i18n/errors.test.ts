import { describe, expect, it } from "vitest";
import { english } from "./catalogue";
import { describeError, splitError } from "./errors";
import { makeI18n } from "./I18nProvider";

const i18n = makeI18n("en", english, "morvathen.example");

describe("error texts", () => {
  it.each([
    {
      name: "coded with detail",
      input: "notPublished|patch-Z.MPQ",
      text: "patch-Z.MPQ is not available right now. Please try again later.",
      detail: null,
    },
    { name: "other with detail", input: "other|disk full", text: "Unexpected error", detail: "disk full" },
    { name: "no bar: whole text is the detail", input: "connection reset", text: "Unexpected error", detail: "connection reset" },
    { name: "bar first counts as other", input: "|busy", text: "Unexpected error", detail: "|busy" },
    { name: "unknown code shows its detail", input: "weird|something odd", text: "Unexpected error", detail: "something odd" },
    { name: "unknown code without detail", input: "weird|", text: "Unexpected error", detail: null },
    { name: "tooMany with empty detail", input: "tooMany|", text: english["error.tooMany"], detail: null },
    {
      name: "offline names the site, not its host",
      input: "offline|",
      text: "The Morvathen site cannot be reached. Check your connection.",
      detail: null,
    },
    {
      name: "the site's unreadable answer names the site, not its host",
      input: "other|morvathen.example",
      text: "The Morvathen site sent an answer the launcher cannot read. Please try again later.",
      detail: null,
    },
    {
      name: "the same with the site's port",
      input: "other|morvathen.example:8443",
      text: "The Morvathen site sent an answer the launcher cannot read. Please try again later.",
      detail: null,
    },
    { name: "another host's name stays a detail", input: "other|cdn.example", text: "Unexpected error", detail: "cdn.example" },
    {
      name: "detail keeps later bars",
      input: "notGame|a|b",
      text: "This folder is not a World of Warcraft 3.3.5a client: a|b",
      detail: null,
    },
    { name: "locked has no placeholder", input: "locked|", text: english["error.locked"], detail: null },
    {
      name: "a runner's failure keeps what it said",
      input: "runnerFailed|wine: Bad EXE format for Z:\\game\\Wow.exe.",
      text: english["error.runnerFailed"],
      detail: "wine: Bad EXE format for Z:\\game\\Wow.exe.",
    },
    {
      name: "a game that died keeps what was said",
      input: "gameDied|err:module:import_dll Library d3d9.dll not found",
      text: english["error.gameDied"],
      detail: "err:module:import_dll Library d3d9.dll not found",
    },
    { name: "32-bit Wine missing", input: "noWine32|/usr/bin/wine", text: english["error.noWine32"], detail: null },
    { name: "32-bit programs refused", input: "no32Bit|/usr/bin/wine", text: english["error.no32Bit"], detail: null },
    {
      name: "a download cut short names it",
      input: "downloadCut|patch-Z.MPQ",
      text: "The download of patch-Z.MPQ was cut short. Try again: it goes on from where it stopped.",
      detail: null,
    },
    {
      name: "a game folder that refuses writes says what to do",
      input: "folderReadOnly|/games/WoW",
      text: "The launcher cannot write in the game folder /games/WoW: it is read-only or belongs to another user. Give your account the right to change it, or move the game into a folder of your own, then choose it again in Settings.",
      detail: null,
    },
  ])("$name", ({ input, text, detail }) => {
    expect(i18n.error(input)).toEqual({ text, detail });
  });

  it("no text shows the site's host name, in any language", async () => {
    const fr = makeI18n("fr", (await import("./locales/fr.json")).default as typeof english, "morvathen.example");
    for (const shown of [i18n, fr]) {
      for (const input of ["offline|", "other|morvathen.example", "signedOut|", "unknownRealm|x"]) {
        const { text, detail } = shown.error(input);
        expect(`${text} ${detail ?? ""}`, input).not.toMatch(/morvathen\.example/);
      }
    }
  });

  it("splits at the first bar only", () => {
    expect(splitError("damaged|x|y")).toEqual({ code: "damaged", detail: "x|y" });
  });

  it.each([
    { name: "Linux", isMac: false, text: "No Wine was found: install Wine or choose the program that starts the game in Settings." },
    { name: "macOS", isMac: true, text: english["error.noRunnerMac"] },
  ])("noRunner speaks to a player on $name", ({ isMac, text }) => {
    expect(makeI18n("en", english, "h", {}, isMac).error("noRunner|")).toEqual({ text, detail: null });
    expect(makeI18n("en", english, "h", {}, isMac).error("noGame|").text).toBe(english["error.noGame"]);
  });

  it("has a text for every code but other", () => {
    const codes = Object.keys(english).filter((key) => key.startsWith("error.") && key !== "error.other" && !key.endsWith("Mac"));
    expect(codes).toHaveLength(31);
    for (const key of codes) {
      const shown = describeError(`${key.slice(6)}|d`, i18n.t, "h").text;
      expect(shown, key).not.toBe("Unexpected error");
    }
  });
});
