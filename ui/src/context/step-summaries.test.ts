import { describe, expect, it } from "vitest";
import type { ToastContent } from "./toasts";
import { english } from "../i18n/catalogue";
import { format } from "../i18n/format";
import type { RunStep } from "./launcher-store";
import { repairSummary, updateSummary } from "./step-summaries";

const fr = (await import("../i18n/locales/fr.json")).default as Record<string, string>;

function said(
  steps: RunStep[],
  language: "en" | "fr" = "en",
  summary: (steps: readonly RunStep[]) => ToastContent | null = repairSummary,
): string {
  const content = summary(steps);
  if (content === null || !("key" in content)) throw new Error("no key");
  const text = language === "en" ? english[content.key] : fr[content.key]!;
  return format(text, content.args ?? {}, language);
}

const file = (name: string): RunStep => ({ kind: "file", name });

describe("the repair's summary", () => {
  it.each<[string, RunStep[], string]>([
    ["nothing ran", [], "Everything checked: nothing needed repair"],
    ["one file", [file("Wow.exe")], "Repaired: Wow.exe"],
    [
      "a name once however often its steps ran",
      [{ kind: "patch", name: "patch-4.MPQ" }, file("Wow.exe"), { kind: "patchBack", name: "patch-4.MPQ" }],
      "Repaired: patch-4.MPQ, Wow.exe",
    ],
    ["the realm list by its file", [{ kind: "realmlist", name: "Morvathen" }], "Repaired: realmlist.wtf"],
    ["three names and no more", [file("a"), file("b"), file("c")], "Repaired: a, b, c"],
    ["one more", [file("a"), file("b"), file("c"), file("d")], "Repaired: a, b, c and 1 more"],
    ["several more", [file("a"), file("b"), file("c"), file("d"), file("e")], "Repaired: a, b, c and 2 more"],
  ])("%s", (_, steps, text) => {
    expect(said(steps)).toBe(text);
  });

  it("reads as French in French", () => {
    expect(said([], "fr")).toBe("Tout est vérifié : rien n’avait besoin d’être réparé");
    expect(said([file("Wow.exe")], "fr")).toBe("Remis en état : Wow.exe");
    expect(said([file("a"), file("b"), file("c"), file("d")], "fr")).toBe("Remis en état : a, b, c et 1 autre");
    expect(said([file("a"), file("b"), file("c"), file("d"), file("e")], "fr")).toBe("Remis en état : a, b, c et 2 autres");
  });
});

describe("the start's update summary", () => {
  it("says nothing when the update brought nothing, else what it brought", () => {
    expect(updateSummary([])).toBeNull();
    const steps: RunStep[] = [{ kind: "patch", name: "patch-4.MPQ" }, file("Wow.exe"), file("a"), file("b")];
    expect(said(steps, "en", updateSummary)).toBe("Brought up to date: patch-4.MPQ, Wow.exe, a and 1 more");
    expect(said(steps, "fr", updateSummary)).toBe("Mis à jour : patch-4.MPQ, Wow.exe, a et 1 autre");
  });
});
