import { describe, expect, it } from "vitest";
import { sampleRealm as realm, sampleSnapshot } from "../testing/fixtures";
import { currentRealm, realmPicture } from "./realms";

describe("the current realm", () => {
  const feed = { ...sampleSnapshot().feed, realms: [realm("morvathen"), realm("coldspire")] };
  it.each([
    ["the realm the snapshot names", "coldspire", "coldspire"],
    ["none when it names one the feed does not list", "gone", null],
    ["none when it names none", null, null],
  ])("%s", (_, named, shown) => {
    expect(currentRealm({ feed, currentRealm: named })?.id ?? null).toBe(shown);
  });
});

describe("realm pictures", () => {
  it("are page paths unless they are web addresses", () => {
    expect(realmPicture("realms/a.webp")).toBe("/realms/a.webp");
    expect(realmPicture("https://cdn.example/a.webp")).toBe("https://cdn.example/a.webp");
  });
});
