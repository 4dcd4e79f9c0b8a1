import { readdirSync, readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { english } from "./catalogue";
import { BACK_END_CODES, PAGE_CODES } from "./errors";

// The back end's codes, as core/basics/error_codes.hpp lists them in `k_error_codes`.
function backEndCodes(): string[] {
  const text = readFileSync(new URL("../../../core/basics/error_codes.hpp", import.meta.url), "utf8");
  const list = /k_error_codes\s*=\s*\{([^}]*)\}/.exec(text)?.[1] ?? "";
  return [...list.matchAll(/"([^"]+)"/g)].map((match) => match[1]!);
}

// Codes the page shows no text for: a pause is offered to resume, and "other" has the general text.
const NOT_SHOWN = ["paused", "other"];

// Every text literal of the C++ sources but the list itself: where a code is raised, or
// matched to a site's answer.
function literalsOfTheSources(): Set<string> {
  const literals = new Set<string>();
  for (const folder of ["app", "core"]) {
    for (const file of readdirRecursive(new URL(`../../../${folder}/`, import.meta.url))) {
      if (file.pathname.endsWith("/core/basics/error_codes.hpp")) continue;
      for (const match of readFileSync(file, "utf8").matchAll(/"([A-Za-z0-9]+)"/g)) literals.add(match[1]!);
    }
  }
  return literals;
}

function readdirRecursive(folder: URL): URL[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    if (entry.isDirectory()) return readdirRecursive(new URL(`${entry.name}/`, folder));
    return /\.(cpp|hpp)$/.test(entry.name) ? [new URL(entry.name, folder)] : [];
  });
}

describe("the page's error codes", () => {
  const codes = backEndCodes();

  it("are read from the back end's list", () => {
    // A list written another way would otherwise read as empty.
    expect(codes.length).toBeGreaterThan(20);
    expect(codes).toEqual(expect.arrayContaining(["busy", "offline", "notPublished", "other"]));
  });

  it("are the back end's, each with an English text, and no more", () => {
    expect([...BACK_END_CODES].sort()).toEqual(codes.filter((code) => !NOT_SHOWN.includes(code)).sort());
    for (const code of codes.filter((code) => code !== "paused")) expect(english, code).toHaveProperty([`error.${code}`]);
  });

  it("have no English text for a code that neither side raises", () => {
    const known = new Set<string>([...codes, ...PAGE_CODES]);
    const texts = Object.keys(english)
      .filter((key) => key.startsWith("error."))
      .map((key) => key.slice("error.".length).replace(/Mac$/, ""));
    expect(texts.filter((code) => !known.has(code))).toEqual([]);
  });

  it("the page raises itself are none of the back end's", () => {
    expect(PAGE_CODES.filter((code) => codes.includes(code))).toEqual([]);
  });

  it("are each raised somewhere in the back end", () => {
    const literals = literalsOfTheSources();
    expect(codes.filter((code) => !literals.has(code))).toEqual([]);
  });
});
