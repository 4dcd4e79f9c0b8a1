// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { WineBuild } from "../../bridge";
import { sampleSnapshot } from "../../testing/fixtures";
import { keptPrefs, MAC, renderApp } from "../../testing/render-app";
import { choose, listChoices, shownChoice } from "../../testing/select";

// What the back end finds in a home folder laid out as the game managers leave it.
const BUILDS: WineBuild[] = [
  { kind: "system", name: "/usr/bin/wine", path: "/usr/bin/wine" },
  { kind: "wine", name: "lutris-GE-8-26", path: "/home/a/.local/share/lutris/runners/wine/lutris-GE-8-26/bin/wine" },
  { kind: "proton", name: "GE-Proton9-4", path: "/home/a/.steam/root/compatibilitytools.d/GE-Proton9-4/files/bin/wine" },
];

async function openSettings(options: { userAgent?: string; startWith?: string | null; ownRunner?: string | null } = {}) {
  const status = sampleSnapshot();
  status.prefs = { ...status.prefs, startWith: options.startWith ?? null, ownRunner: options.ownRunner ?? null };
  const page = await renderApp(status, {
    userAgent: options.userAgent,
    answers: { ...keptPrefs(status), find_runners: () => ({ ok: BUILDS }) },
    picked: () => "/opt/wine-tkg/bin/wine",
  });
  fireEvent.click(await screen.findByRole("button", { name: "Settings" }));
  await screen.findByRole("heading", { name: "Settings" });
  return page;
}

const LIST = "Starts the game";
const shown = () => shownChoice(LIST);
/** The list's choices once the builds found have arrived. */
async function foundChoices(): Promise<string[]> {
  let texts: string[] = [];
  await waitFor(async () => {
    texts = await listChoices(LIST);
    expect(texts).toContain("GE-Proton9-4 (Proton)");
  });
  return texts;
}

afterEach(cleanup);

// The whole page renders for each case, which takes seconds on a busy machine.
describe("the row that chooses what starts the game", { timeout: 20_000 }, () => {
  it("offers the Wine and Proton builds found", async () => {
    await openSettings();
    expect(await foundChoices()).toEqual([
      "Automatic (the system's Wine)",
      "System Wine (/usr/bin/wine)",
      "lutris-GE-8-26 (Wine)",
      "GE-Proton9-4 (Proton)",
    ]);
    expect(shown()).toBe("Automatic (the system's Wine)");
  });

  it("saves the build chosen, and null for Automatic", async () => {
    const page = await openSettings();
    await foundChoices();
    await choose(LIST, "GE-Proton9-4 (Proton)");
    expect(shown()).toBe("GE-Proton9-4 (Proton)");
    await choose(LIST, "Automatic (the system's Wine)");
    expect(page.called("set_prefs").map((call) => call.args.prefs)).toEqual([{ startWith: BUILDS[2]!.path }, { startWith: null }]);
  });

  it("saves a program picked by hand and lists it by its name", async () => {
    const page = await openSettings();
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Choose the program…" })));
    expect(page.called("set_prefs").map((call) => call.args.prefs)).toEqual([
      { startWith: "/opt/wine-tkg/bin/wine", ownRunner: "/opt/wine-tkg/bin/wine" },
    ]);
    expect(await listChoices(LIST)).toContain("wine");
    expect(shown()).toBe("wine");
  });

  it("shows a chosen program that is none of the builds found", async () => {
    await openSettings({ startWith: "/home/a/bin/start-wow.sh" });
    expect(await foundChoices()).toContain("start-wow.sh");
    expect(shown()).toBe("start-wow.sh");
  });

  it("keeps offering the program picked by hand once another is chosen", async () => {
    const page = await openSettings();
    await foundChoices();
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Choose the program…" })));
    await choose(LIST, "GE-Proton9-4 (Proton)");
    expect(shown()).toBe("GE-Proton9-4 (Proton)");
    expect(await listChoices(LIST)).toContain("wine");
    await choose(LIST, "wine");
    expect(page.called("set_prefs").map((call) => call.args.prefs)).toEqual([
      { startWith: "/opt/wine-tkg/bin/wine", ownRunner: "/opt/wine-tkg/bin/wine" },
      { startWith: BUILDS[2]!.path },
      { startWith: "/opt/wine-tkg/bin/wine" },
    ]);
  });

  it("offers the program picked by hand after a restart, whatever is chosen", async () => {
    await openSettings({ startWith: BUILDS[1]!.path, ownRunner: "/home/a/bin/start-wow.sh" });
    expect(await foundChoices()).toEqual([
      "Automatic (the system's Wine)",
      "System Wine (/usr/bin/wine)",
      "lutris-GE-8-26 (Wine)",
      "GE-Proton9-4 (Proton)",
      "start-wow.sh",
    ]);
    expect(shown()).toBe("lutris-GE-8-26 (Wine)");
  });

  // A program chosen before the launcher remembered one of the player's own.
  it("remembers a chosen program none of the builds found when another is chosen", async () => {
    const page = await openSettings({ startWith: "/home/a/bin/start-wow.sh" });
    await foundChoices();
    await choose(LIST, "Automatic (the system's Wine)");
    expect(page.called("set_prefs").map((call) => call.args.prefs)).toEqual([{ startWith: null, ownRunner: "/home/a/bin/start-wow.sh" }]);
    expect(await listChoices(LIST)).toContain("start-wow.sh");
  });

  it("keeps the Mac's own row on a Mac", async () => {
    const page = await openSettings({ userAgent: MAC });
    expect(screen.queryByRole("combobox", { name: "Starts the game" })).not.toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Choose the app…" })).toBeInTheDocument();
    expect(page.called("find_runners")).toEqual([]);
  });
});
