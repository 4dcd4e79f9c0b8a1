import { readdirSync, readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

const source = fileURLToPath(new URL("..", import.meta.url));
const sheets: Record<string, string> = Object.fromEntries(
  readdirSync(source, { recursive: true, encoding: "utf8" })
    .filter((path) => path.endsWith(".css"))
    .map((path) => [path, readFileSync(source + path, "utf8")]),
);

/** Every selector of a stylesheet that is drawn on plain `:focus`, not only for the keyboard. */
function plainFocusSelectors(css: string): string[] {
  const withoutComments = css.replace(/\/\*[\s\S]*?\*\//g, "");
  const selectors = [...withoutComments.matchAll(/([^{}]+)\{([^{}]*)\}/g)].flatMap((rule) =>
    rule[1]!.split(",").map((selector) => ({ selector: selector.trim(), body: rule[2]! })),
  );
  // `:focus:not(:focus-visible)` takes a ring away; that is the one plain `:focus` allowed.
  return selectors
    .filter(({ selector }) => /:focus(?![-\w])/.test(selector.replace(/:focus:not\(:focus-visible\)/g, "")))
    .filter(({ body }) => !/^\s*outline:\s*none;\s*$/.test(body))
    .map(({ selector }) => selector);
}

describe("focus rings", () => {
  it("the page's stylesheets were found", () => {
    expect(Object.keys(sheets).length).toBeGreaterThan(5);
  });

  it.each(Object.entries(sheets))("%s draws focus only for the keyboard", (_, css) => {
    expect(plainFocusSelectors(css)).toEqual([]);
  });

  it("the page draws one ring for the keyboard and takes the pointer's away", () => {
    const theme = Object.entries(sheets).find(([path]) => path.endsWith("theme.css"))![1];
    expect(theme).toMatch(/:focus:not\(:focus-visible\)\s*\{\s*outline:\s*none;/);
    expect(theme).toMatch(/\n:focus-visible\s*\{\s*outline:\s*2px solid/);
  });
});
