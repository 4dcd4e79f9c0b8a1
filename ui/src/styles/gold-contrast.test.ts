import { readdirSync, readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

// Gold on the dark page: the gradient's darker end reads only at heading sizes (3:1 for large
// text), so smaller gold text is drawn solid and must reach 4.5:1.
const source = fileURLToPath(new URL("..", import.meta.url));
const theme = readFileSync(source + "styles/theme.css", "utf8");

function luminance(hex: string): number {
  const channels = [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16) / 255);
  const [r, g, b] = channels.map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
  return 0.2126 * r! + 0.7152 * g! + 0.0722 * b!;
}

function contrast(a: string, b: string): number {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light! + 0.05) / (dark! + 0.05);
}

function variable(name: string): string {
  const found = theme.match(new RegExp(`--${name}:\\s*(#[0-9a-fA-F]{6})`));
  if (!found) throw new Error(`--${name} is not a colour in theme.css`);
  return found[1]!;
}

function rule(selector: string): string {
  const found = theme.match(new RegExp(`\\n${selector.replace(".", "\\.")}\\s*\\{([^}]*)\\}`));
  if (!found) throw new Error(`${selector} is not in theme.css`);
  return found[1]!;
}

const tsxFiles = readdirSync(source, { recursive: true, encoding: "utf8" }).filter(
  (path) => path.endsWith(".tsx") && !path.endsWith(".test.tsx"),
);

describe("gold on the dark page", () => {
  const page = variable("page");

  it("every colour of the gold titles' gradient reads as large text", () => {
    const stops = rule(".gold-text").match(/#[0-9a-fA-F]{6}/g) ?? [];
    expect(stops.length).toBeGreaterThan(1);
    const weak = stops.filter((stop) => contrast(stop, page) < 3);
    expect(weak).toEqual([]);
  });

  it("small gold text is solid and reads as body text", () => {
    expect(rule(".gold-figure")).toMatch(/color:\s*var\(--gold-light\)/);
    expect(contrast(variable("gold-light"), page)).toBeGreaterThanOrEqual(4.5);
  });

  it("the gradient is used on headings only", () => {
    const misuse = tsxFiles.flatMap((path) =>
      [...readFileSync(source + path, "utf8").matchAll(/<([\w.]+)[^>]*className="[^"]*\bgold-text\b/g)]
        .filter((match) => !["h1", "h2", "Dialog.Title"].includes(match[1]!))
        .map((match) => `${path}: <${match[1]}>`),
    );
    expect(misuse).toEqual([]);
  });
});
