import { describe, expect, it } from "vitest";
import { realmPicture } from "./realms";

describe("realm pictures", () => {
  it("are page paths unless they are web addresses", () => {
    expect(realmPicture("realms/a.webp")).toBe("/realms/a.webp");
    expect(realmPicture("https://cdn.example/a.webp")).toBe("https://cdn.example/a.webp");
  });
});
