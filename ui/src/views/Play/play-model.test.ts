import { describe, expect, it } from "vitest";
import type { NewsPost, PlanStep, Progress } from "../../bridge";
import { sampleRealm as realm, sampleSnapshot } from "../../testing/fixtures";
import {
  activePreset,
  formatSince,
  formatTimeLeft,
  latestPost,
  noticeText,
  panelState,
  pickBackground,
  realmCharacters,
  secondsLeft,
} from "./play-model";

const step = (kind: PlanStep["kind"], size: number): PlanStep => ({ kind, name: "patch-Z.MPQ", size, from: null, to: null });
const progress = (changes: Partial<Progress> = {}): Progress => ({
  step: "patch",
  name: "patch-Z.MPQ",
  done: 10,
  total: 100,
  speed: 0,
  index: 0,
  count: 1,
  ...changes,
});

describe("the realm's pictures", () => {
  it("site pictures come only from the site", () => {
    const site = "https://morvathen.example";
    const withPictures = realm("a", {
      backgrounds: ["https://elsewhere.example/x.webp", `${site}/bg/1.webp`, `${site}.evil/2.webp`, `${site}/bg/3.webp`],
    });
    expect(pickBackground(withPictures, site, () => 0)).toBe(`${site}/bg/1.webp`);
    expect(pickBackground(withPictures, site, () => 0.99)).toBe(`${site}/bg/3.webp`);
    expect(pickBackground(realm("b", { backgrounds: ["https://elsewhere.example/x.webp"] }), site)).toBeNull();
  });
});

describe("the notice", () => {
  const notice = { id: "n2", level: "info", text: { en: "Maintenance", fr: "Maintenance FR" }, url: null };
  it.each([
    ["shown in the current language", "fr", null, "Maintenance FR"],
    ["English when the language has no text", "de", null, "Maintenance"],
    ["hidden when the player closed this one", "en", "n2", null],
    ["shown again with a new id", "en", "n1", "Maintenance"],
  ])("%s", (_, language, hidden, text) => {
    expect(noticeText(notice, hidden, language)).toBe(text);
  });
  it("nothing without a text in the language or English", () => {
    expect(noticeText({ ...notice, text: { de: "Wartung" } }, null, "fr")).toBeNull();
  });
});

describe("the status panel", () => {
  const base = { status: sampleSnapshot(), busy: false, paused: false, progress: null, error: null };
  const running = sampleSnapshot({}, { running: true, pending: [step("patch", 5)] });
  it.each([
    ["busy with a step", { ...base, busy: true, progress: progress() }, "progress"],
    ["busy at done is only checking", { ...base, busy: true, progress: progress({ step: "done" }) }, "checking"],
    ["busy without progress", { ...base, busy: true }, "checking"],
    ["paused before an error", { ...base, paused: true, error: "damaged|x" }, "paused"],
    ["an error", { ...base, error: "damaged|x" }, "error"],
    ["the game runs", { ...base, status: running }, "running"],
    ["offline", { ...base, status: sampleSnapshot({}, { online: false, pending: [step("patch", 5)] }) }, "offline"],
    ["pending", { ...base, status: sampleSnapshot({}, { pending: [step("patch", 5), step("realmlist", 0)] }) }, "pending"],
    ["ready", base, "ready"],
  ])("%s", (_, state, kind) => {
    expect(panelState(state).kind).toBe(kind);
  });

  it("sums the pending sizes and tells a running game's pending steps", () => {
    expect(panelState({ ...base, status: sampleSnapshot({}, { pending: [step("patch", 5), step("file", 7)] }) })).toEqual({
      kind: "pending",
      count: 2,
      size: 12,
    });
    expect(panelState({ ...base, status: running })).toEqual({ kind: "running", pending: true });
    const offline = sampleSnapshot({}, { online: false, pending: [step("patch", 5)] });
    expect(panelState({ ...base, status: offline })).toEqual({ kind: "offline", count: 1, size: 5 });
  });

  // Offline, only what needs the site is missing: moves, the realm files and the mod's setup are
  // done at Play without it.
  it.each([
    ["only site steps", [step("patch", 5), step("file", 7), step("duskglass", 9)], { kind: "offline", count: 3, size: 21 }],
    [
      "site steps among local ones",
      [step("patchAside", 0), step("patch", 5), step("realmlist", 0), step("setup", 0)],
      { kind: "offline", count: 1, size: 5 },
    ],
    [
      "local steps alone",
      [step("patchBack", 4), step("fileAside", 0), step("realmlist", 0), step("setup", 0)],
      { kind: "pending", count: 4, size: 4 },
    ],
    ["nothing pending", [], { kind: "offline", count: 0, size: 0 }],
  ])("offline with %s", (_, pending, panel) => {
    expect(panelState({ ...base, status: sampleSnapshot({}, { online: false, pending }) })).toEqual(panel);
  });
});

describe("time", () => {
  it.each([
    [{ done: 0, total: 100, speed: 1000 }, 1],
    [{ done: 0, total: 1500, speed: 1000 }, 2],
    [{ done: 25_000, total: 150_000, speed: 1000 }, 125],
  ])("seconds left of %o", (figures, seconds) => {
    expect(secondsLeft(figures)).toBe(seconds);
  });

  it.each([
    [45, "en", "45s"],
    [59, "en", "59s"],
    [60, "en", "1m 0s"],
    [125, "en", "2m 5s"],
  ])("%d seconds in %s", (seconds, language, text) => {
    expect(formatTimeLeft(seconds, language)).toBe(text);
  });

  const now = 1_800_000_000;
  it.each([
    [now - 30, "0 minutes ago"],
    [now - 59 * 60, "59 minutes ago"],
    [now - 3600, "1 hour ago"],
    [now - 23 * 3600 - 59, "23 hours ago"],
    [now - 86_400 * 2, "2 days ago"],
    [now - 86_400 * 29, "29 days ago"],
    [now - 86_400 * 65, "2 months ago"],
  ])("last played at %d", (lastPlayed, text) => {
    expect(formatSince(lastPlayed, now, "en")).toBe(text);
  });
});

describe("news cards", () => {
  const post = (id: string, realmId: string | null, title = id): NewsPost => ({
    id,
    title,
    date: "2026-12-01",
    realm: realmId,
    url: "",
    markdown: "",
    images: [],
  });
  it("takes the first post of every realm or this realm, with a title when asked", () => {
    const posts = [post("other", "coldspire"), post("untitled", null, ""), post("mine", "morvathen")];
    expect(latestPost(posts, "morvathen", true)?.id).toBe("mine");
    expect(latestPost(posts, "morvathen", false)?.id).toBe("untitled");
    expect(latestPost([post("other", "coldspire")], "morvathen", false)).toBeNull();
  });
});

describe("the character of a realm", () => {
  const last = { name: "Thrall", level: 80, race: 2, cls: 7, guild: "", online: false, zone: null, lastPlayed: 5 };
  it.each([
    ["no details", null, "unknown"],
    ["no realms member", {}, "none"],
    ["no entry for the realm", { realms: { coldspire: { count: 1, last } } }, "none"],
    ["an entry without a last character", { realms: { morvathen: { count: 0 } } }, "none"],
    ["a last character", { realms: { morvathen: { count: 3, last } } }, "last"],
  ])("%s", (_, account, kind) => {
    expect(realmCharacters(account, "morvathen").kind).toBe(kind);
  });
  it("reads an empty guild as none and odd members as empty", () => {
    const read = realmCharacters({ realms: { morvathen: { count: "3", last: { ...last, level: "80" } } } }, "morvathen");
    expect(read).toMatchObject({ kind: "last", count: 0, last: { name: "Thrall", level: 0, guild: null } });
  });
});

describe("the active preset", () => {
  const schema = {
    settings: {
      Quality: { type: "choice", default: 3 },
      LampShadows: { type: "bool", default: true },
      Haze: { type: "float", default: 0.5 },
    },
  };
  const presets = {
    presets: [
      { id: "performance", values: { Quality: 1, LampShadows: false, Unknown: 7 } },
      { id: "balanced", values: { Quality: 2 } },
      { id: "ultra", values: { Quality: 3, Haze: 0.75 } },
    ],
  };
  it.each([
    ["performance, the schema's default for what it leaves", { Quality: "1", LampShadows: "0", Haze: "0.5" }, "performance"],
    ["balanced with booleans written as words", { Quality: "2", LampShadows: "true", Haze: "0.50" }, "balanced"],
    ["ultra", { Quality: "3", LampShadows: "1", Haze: "0.75" }, "ultra"],
    ["custom: a value of no preset", { Quality: "2", LampShadows: "0", Haze: "0.5" }, null],
    ["a missing setting reads as its default", { Quality: "1", LampShadows: "0" }, "performance"],
    ["custom: a missing setting whose default no preset keeps", { Quality: "3", LampShadows: "1" }, null],
  ])("%s", (_, values, id) => {
    expect(activePreset({ schema, presets, values })).toBe(id);
  });
  it("nothing without settings", () => expect(activePreset(null)).toBeNull());
});
