import { readdirSync, readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { COMMAND_NAMES } from "./commands";

// The back end registers its commands with `table.add({"name", ...})` in app/commands/.
const folder = new URL("../../../app/commands/", import.meta.url);

function backEndCommands(): { names: string[]; registrations: number } {
  const names: string[] = [];
  let registrations = 0;
  for (const file of readdirSync(folder).filter((name) => name.endsWith(".cpp"))) {
    const text = readFileSync(new URL(file, folder), "utf8");
    registrations += text.match(/\btable\.add\(/g)?.length ?? 0;
    for (const match of text.matchAll(/\btable\.add\(\s*\{\s*"([^"]+)"/g)) names.push(match[1]!);
  }
  return { names, registrations };
}

describe("the page's command list", () => {
  it("is the back end's command table", () => {
    const { names, registrations } = backEndCommands();
    // A registration written another way would otherwise go unseen.
    expect(names.length, "every table.add( in app/commands/ starts with the command's name").toBe(registrations);
    expect([...COMMAND_NAMES].sort()).toEqual([...names].sort());
  });
});
