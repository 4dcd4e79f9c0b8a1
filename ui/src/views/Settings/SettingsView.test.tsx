// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { StatusSnapshot } from "../../bridge";
import type { Reply } from "../../bridge/transport";
import { sampleSnapshot } from "../../testing/fixtures";
import { keptPrefs, renderApp } from "../../testing/render-app";
import { choose, openChoices, shownChoice } from "../../testing/select";

type Answers = Record<string, (args: Record<string, unknown>) => Reply>;

/** The Settings view over a back end that keeps the preferences it is sent. */
async function openSettings(status: StatusSnapshot = sampleSnapshot(), answers: Answers = {}, packaged = false) {
  const page = await renderApp(status, {
    packaged,
    answers: {
      ...keptPrefs(status),
      ...answers,
    },
  });
  // A French snapshot may turn the page French while the view loads.
  fireEvent.click(await screen.findByRole("button", { name: /^(Settings|Paramètres)$/ }));
  await screen.findByRole("heading", { name: /^(Settings|Paramètres)$/ });
  return page;
}

const prefsSent = (page: Awaited<ReturnType<typeof openSettings>>) => page.called("set_prefs").map((call) => call.args.prefs);
const section = (name: string) => screen.getByRole("region", { name });
const errorToasts = () => Array.from(document.querySelectorAll('.toast[data-tone="error"]'));

afterEach(cleanup);

describe("the Settings view", () => {
  it("sends each changed list at once, System language as null", async () => {
    const page = await openSettings(sampleSnapshot({ language: "fr" }));
    await choose(/Langue|Language/, /Langue du système|System language/);
    await choose("When the game starts", "Keep the launcher open");
    await choose("Download speed", "5 MB/s");
    await act(async () => fireEvent.click(screen.getByRole("radio", { name: /Preview/ })));
    expect(prefsSent(page)).toEqual([{ language: null }, { afterPlay: "stay" }, { downloadLimit: 5_000_000 }, { channel: "test" }]);
  });

  it("offers the speed choices by size", async () => {
    await openSettings();
    // The page draws its lists: a native one would open grey in the real window.
    expect(document.querySelector("select")).toBeNull();
    expect(shownChoice("Download speed")).toBe("No limit");
    expect(await openChoices("Download speed")).toEqual(["No limit", "1 MB/s", "2 MB/s", "5 MB/s", "10 MB/s", "20 MB/s"]);
  });

  it("saves the account name trimmed, or null when cleared, and only when it changed", async () => {
    const page = await openSettings(sampleSnapshot({ accountName: "Jaina" }));
    const field = screen.getByRole("textbox", { name: "Account name" });
    fireEvent.blur(field);
    fireEvent.change(field, { target: { value: "  Arthas " } });
    await act(async () => fireEvent.keyDown(field, { key: "Enter" }));
    fireEvent.change(field, { target: { value: "   " } });
    await act(async () => fireEvent.blur(field));
    expect(prefsSent(page)).toEqual([{ accountName: "Arthas" }, { accountName: null }]);
  });

  it("signs out and switches automatic login when signed in", async () => {
    let current = sampleSnapshot({ signedInAs: "Arthas" });
    const page = await openSettings(current, {
      account_logout: () => {
        current = { ...current, prefs: { ...current.prefs, signedInAs: null } };
        return { ok: current };
      },
    });
    const account = section("Account");
    expect(within(account).getByText("Signed in as Arthas")).toBeInTheDocument();
    await act(async () => fireEvent.click(within(account).getByRole("switch", { name: "Log into the game by itself" })));
    expect(prefsSent(page)).toEqual([{ autoLogin: false }]);
    await act(async () => fireEvent.click(within(account).getByRole("button", { name: "Sign out" })));
    expect(page.called("account_logout")).toHaveLength(1);
    expect(await within(section("Account")).findByRole("button", { name: "Sign in" })).toBeInTheDocument();
  });

  it("offers the sign-in dialog when signed out", async () => {
    await openSettings();
    fireEvent.click(within(section("Account")).getByRole("button", { name: "Sign in" }));
    expect(await screen.findByRole("dialog", { name: "Sign in" })).toBeInTheDocument();
  });

  it("lists the client's patches with their state", async () => {
    await openSettings(
      sampleSnapshot(
        {},
        {
          patches: [
            { name: "patch-Z.MPQ", realms: ["Morvathen"], state: "active", version: "3", size: 0 },
            { name: "patch-W.MPQ", realms: ["Coldspire"], state: "aside", version: null, size: 0 },
            { name: "patch-Y.MPQ", realms: ["Morvathen", "Coldspire"], state: "outdated", version: "2", size: 0 },
          ],
        },
      ),
    );
    const rows = within(section("Client patches"))
      .getAllByRole("listitem")
      .map((row) => row.textContent);
    expect(rows).toEqual([
      "patch-Z.MPQMorvathen · 3In use",
      "patch-W.MPQColdspireKept aside",
      "patch-Y.MPQMorvathen, Coldspire · 2Update available",
    ]);
    expect(screen.getByText("Kept aside")).toHaveClass("chip-grey");
    expect(screen.getByText("Update available")).toHaveClass("chip-amber");
  });

  it("checks for updates with the feed and tells the result, and says nothing offline", async () => {
    let online = true;
    const page = await openSettings(sampleSnapshot(), {
      // Offline the back end answers a snapshot that says so; it does not fail.
      status: () => ({ ok: sampleSnapshot({}, { online }) }),
    });
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Check now" })));
    expect(await screen.findByText("Checked: everything is up to date")).toBeInTheDocument();
    expect(page.called("status").at(-1)?.args).toEqual({ refresh: true });

    online = false;
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Check now" })));
    expect(screen.getAllByText("Checked: everything is up to date")).toHaveLength(1);
  });

  it.each([
    ["linux", "en", /your name in the paths of your home folder/, /Windows/],
    ["linux", "fr", /votre nom dans les chemins de votre dossier personnel/, /Windows/],
    ["windows", "en", /Your Windows name is removed/, /home folder/],
    ["windows", "fr", /Votre nom d’utilisateur Windows/, /dossier personnel/],
  ])("says on %s (%s) what the crash reports lose", async (platform, language, said, unsaid) => {
    await openSettings({ ...sampleSnapshot({ language }), platform });
    // The snapshot's language may reach the view after its heading.
    await waitFor(() => expect(within(section("Maintenance")).getByText(said)).toBeInTheDocument());
    expect(within(section("Maintenance")).queryByText(unsaid)).toBeNull();
  });

  it("shows a red toast when the logs folder cannot be opened", async () => {
    await openSettings(sampleSnapshot(), { open: () => ({ err: "other|no file manager" }) });
    const logs = screen.getByRole("button", { name: "Open the logs" });
    await act(async () => fireEvent.click(logs));
    const texts = await screen.findAllByText(/no file manager|Unexpected error/);
    expect(texts.some((text) => text.closest(".toast")?.getAttribute("data-tone") === "error")).toBe(true);
  });

  it.each([
    ["the steps the update ran", ["patch-4.MPQ", "Wow.exe", "patch-4.MPQ"], "Repaired: patch-4.MPQ, Wow.exe"],
    ["that nothing needed it", [], "Everything checked: nothing needed repair"],
  ])("repairs, then updates without starting the game, and tells %s", async (_, names, told) => {
    // The update names each step it starts in progress events, as the back end does.
    const steps = names.map((name, index) => ({ step: "file", name, done: 0, total: 10, speed: 0, index, count: names.length }));
    const events: (() => void)[] = [];
    const page = await openSettings(sampleSnapshot(), {
      repair: () => ({ ok: null }),
      play: () => {
        events.forEach((emit) => emit());
        return { ok: null };
      },
    });
    events.push(() => steps.forEach((step) => void page.emit("progress", step)));
    events.push(() => void page.emit("progress", { step: "done", name: "", done: 1, total: 1, speed: 0, index: 2, count: 2 }));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Check and repair" })));
    expect(page.calls.map((call) => call.cmd).filter((cmd) => cmd === "repair" || cmd === "play")).toEqual(["repair", "play"]);
    expect(page.called("play")[0]?.args).toEqual({ launch: false });
    expect(await screen.findByText(told)).toBeInTheDocument();
    expect(screen.queryByText("Up to date")).toBeNull();
  });

  it("cannot repair without a valid game folder", async () => {
    await openSettings(sampleSnapshot({}, { game: { path: "/g", ok: false, locale: null, problem: "noWow" } }));
    expect(screen.getByRole("button", { name: "Check and repair" })).toBeDisabled();
    expect(within(section("Game folder")).getByText("No Wow.exe in this folder")).toBeInTheDocument();
  });

  it("uninstalls the mod after a confirmation, and the back end switches it off", async () => {
    const installed = sampleSnapshot({}, { duskglass: { installed: "0.7.1", available: null, enabled: true, held: false, backup: true } });
    const page = await openSettings(installed);
    fireEvent.click(screen.getByRole("button", { name: "Uninstall Duskglass" }));
    const dialog = screen.getByRole("alertdialog", { name: "Uninstall Duskglass" });
    fireEvent.click(within(dialog).getByRole("button", { name: "Cancel" }));
    expect(page.called("uninstall_duskglass")).toHaveLength(0);

    fireEvent.click(screen.getByRole("button", { name: "Uninstall Duskglass" }));
    const again = screen.getByRole("alertdialog", { name: "Uninstall Duskglass" });
    // The settings file goes with the mod: the question says so.
    expect(within(again).getByText(/your Duskglass settings with them/)).toBeInTheDocument();
    await act(async () => fireEvent.click(within(again).getByRole("button", { name: "Uninstall Duskglass" })));
    expect(page.called("uninstall_duskglass")).toHaveLength(1);
    // One call: the back end alone switches the mod off, and the refresh shows it gone.
    expect(prefsSent(page)).toEqual([]);
    expect(await screen.findByText("Duskglass was uninstalled.")).toBeInTheDocument();
    expect(screen.queryByText("Up to date")).toBeNull();
    expect(screen.queryByRole("button", { name: "Uninstall Duskglass" })).toBeNull();
  });

  it("goes back to the previous mod version and tells which", async () => {
    const installed = sampleSnapshot({}, { duskglass: { installed: "0.7.1", available: null, enabled: true, held: false, backup: true } });
    await openSettings(installed, { rollback_duskglass: () => ({ ok: "0.7.0" }) });
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Previous version" })));
    expect(await screen.findByText("Back to Duskglass 0.7.0")).toBeInTheDocument();
  });

  it("offers the previous version only when a backup holds one", async () => {
    await openSettings(
      sampleSnapshot({}, { duskglass: { installed: "0.7.1", available: null, enabled: true, held: false, backup: false } }),
    );
    expect(screen.getByRole("button", { name: "Uninstall Duskglass" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Previous version" })).toBeNull();
  });

  it("shows a failed action as a red toast", async () => {
    await openSettings(sampleSnapshot(), { repair: () => ({ err: "locked|" }) });
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Check and repair" })));
    const toast = await screen.findByText(/A game file is in use/);
    expect(toast.closest("[data-tone]")).toHaveAttribute("data-tone", "error");
  });

  it("checks for a launcher update and installs one that is found", async () => {
    let version: string | null = null;
    const page = await openSettings(sampleSnapshot(), { launcher_update: () => ({ ok: version }) });
    // The page's own check at start comes first.
    const before = page.called("launcher_update").length;
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Check for a launcher update" })));
    expect(await screen.findByText("The launcher is up to date")).toBeInTheDocument();

    version = "0.2.0";
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Check for a launcher update" })));
    // Said in a toast, and the page's update overlay covers the window meanwhile.
    expect(await screen.findByRole("dialog", { name: "Updating the launcher" })).toBeInTheDocument();
    expect(screen.getAllByText("Installing version 0.2.0; the launcher then starts again.")).toHaveLength(2);
    expect(
      page
        .called("launcher_update")
        .slice(before)
        .map((call) => call.args),
    ).toEqual([{ install: false }, { install: false }, { install: true }]);
  });

  it("shows a failed launcher install started here as a red toast", async () => {
    let version: string | null = null;
    await openSettings(sampleSnapshot(), {
      launcher_update: (args) => (args.install ? { err: "other|signature does not match" } : { ok: version }),
    });
    version = "0.2.0";
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Check for a launcher update" })));
    await waitFor(() => expect(errorToasts()).toHaveLength(1));
    expect(screen.queryByRole("dialog", { name: "Updating the launcher" })).toBeNull();
  });

  it("shows red toasts when the game folder or a link cannot be opened", async () => {
    const page = await openSettings(sampleSnapshot(), { open: (args) => ({ err: `other|cannot open ${String(args.what)}` }) });
    await act(async () => fireEvent.click(within(section("Game folder")).getByRole("button", { name: "Open" })));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Website" })));
    await waitFor(() => expect(errorToasts()).toHaveLength(2));
    expect(page.called("open").map((call) => call.args.what)).toEqual(["game", "url"]);
  });

  it("sends a packaged install's player to the package manager instead of installing", async () => {
    const page = await openSettings(sampleSnapshot(), { launcher_update: () => ({ ok: "0.2.0" }) }, true);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Check for a launcher update" })));
    const told = "Version 0.2.0 is available from your system's package manager";
    expect(await screen.findAllByText(told)).toHaveLength(2);
    expect(screen.queryByRole("dialog", { name: "Updating the launcher" })).not.toBeInTheDocument();
    expect(page.called("launcher_update").map((call) => call.args)).not.toContainEqual({ install: true });
  });

  it("changes the game folder through the onboarding's folder step", async () => {
    await openSettings(sampleSnapshot(), { find_games: () => ({ ok: [] }) });
    fireEvent.click(screen.getByRole("button", { name: "Change" }));
    expect(await screen.findByRole("heading", { name: "Where is World of Warcraft?" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Finish" })).toBeInTheDocument();
  });

  it("leaves the folder step with Cancel and keeps the folder", async () => {
    const page = await openSettings(sampleSnapshot(), { find_games: () => ({ ok: [] }) });
    fireEvent.click(screen.getByRole("button", { name: "Change" }));
    await act(async () => fireEvent.click(await screen.findByRole("button", { name: "Cancel" })));
    expect(await screen.findByRole("heading", { name: "Settings" })).toBeInTheDocument();
    expect(screen.queryByRole("heading", { name: "Where is World of Warcraft?" })).toBeNull();
    expect(prefsSent(page)).toEqual([]);
  });
});
