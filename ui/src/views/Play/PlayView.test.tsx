// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Notice, PlanStep, Progress, StatusSnapshot } from "../../bridge";
import type { Reply } from "../../bridge/transport";
import { sampleRealm as realm, sampleSnapshot } from "../../testing/fixtures";
import { renderApp } from "../../testing/render-app";

const TWO_REALMS = [realm("morvathen"), realm("coldspire", { accent: "ice" })];

function snapshot(changes: Partial<StatusSnapshot> = {}, realms = TWO_REALMS, notice: Notice | null = null) {
  const base = sampleSnapshot({}, changes);
  return { ...base, feed: { ...base.feed, realms, notice } };
}

const progress = (changes: Partial<Progress>): Progress => ({
  step: "patch",
  name: "patch-Z.MPQ",
  done: 0,
  total: 0,
  speed: 0,
  index: 0,
  count: 1,
  ...changes,
});

/** Starts a play that the back end holds, so the busy panel stays on screen. */
async function busyWith(status: StatusSnapshot) {
  const page = await renderApp(status, { answers: { play: () => new Promise(() => {}) } });
  fireEvent.click(await screen.findByRole("button", { name: "PLAY" }));
  return page;
}

beforeEach(() => window.localStorage.clear());
afterEach(cleanup);

describe("the Play view", () => {
  it("shows realm cards only for a choice, and the first realm for an unknown preference", async () => {
    await renderApp(snapshot({ prefs: { ...sampleSnapshot().prefs, realm: "gone" } }, [realm("morvathen")]));
    expect(await screen.findByRole("heading", { name: "Morvathen" })).toBeInTheDocument();
    expect(screen.queryByRole("group", { name: "Realm" })).toBeNull();
  });

  it("switches realms through the preferences", async () => {
    const page = await renderApp(snapshot());
    const cards = await screen.findByRole("group", { name: "Realm" });
    fireEvent.click(within(cards).getByRole("button", { name: /Coldspire/ }));
    expect(page.called("set_prefs").map((call) => call.args)).toEqual([{ prefs: { realm: "coldspire" } }]);
  });

  it("keeps a closed notice hidden after a restart and shows a new one", async () => {
    const notice: Notice = { id: "n1", level: "warning", text: { en: "Maintenance tonight" }, url: null };
    await renderApp(snapshot({}, TWO_REALMS, notice));
    fireEvent.click(await screen.findByRole("button", { name: "Hide this message" }));
    expect(screen.queryByText("Maintenance tonight")).toBeNull();
    cleanup();

    await renderApp(snapshot({}, TWO_REALMS, notice));
    await screen.findByRole("heading", { name: "Morvathen" });
    expect(screen.queryByText("Maintenance tonight")).toBeNull();
    cleanup();

    await renderApp(snapshot({}, TWO_REALMS, { ...notice, id: "n2" }));
    expect(await screen.findByText("Maintenance tonight")).toBeInTheDocument();
  });

  it("keeps the Play button's gold with a spinner while busy", async () => {
    await busyWith(snapshot());
    const button = await screen.findByRole("button", { name: "UPDATING" });
    expect(button).toHaveAttribute("aria-busy", "true");
    expect(button).toHaveClass("play-busy");
    expect(button.querySelector(".spinner")).not.toBeNull();
  });

  it("offers one Resume button for a paused download", async () => {
    let plays = 0;
    const page = await renderApp(snapshot(), { answers: { play: () => (++plays === 1 ? { err: "paused|" } : new Promise(() => {})) } });
    await act(async () => fireEvent.click(await screen.findByRole("button", { name: "PLAY" })));
    expect(await screen.findByText("Download paused")).toBeInTheDocument();
    const resume = screen.getAllByRole("button", { name: /^resume$/i });
    expect(resume).toHaveLength(1);
    await act(async () => fireEvent.click(resume[0]!));
    expect(page.called("play")).toHaveLength(2);
  });

  it("offline with updates missing, says so instead of promising a start", async () => {
    // Setting an archive aside and writing the realm files need no site: they are not missing.
    const pending: PlanStep[] = [
      { kind: "patchAside", name: "patch-W.MPQ", size: 0, from: null, to: null },
      { kind: "patch", name: "patch-Z.MPQ", size: 5_000_000, from: null, to: null },
      { kind: "realmlist", name: "Morvathen", size: 0, from: null, to: null },
    ];
    await renderApp(snapshot({ online: false, pending }));
    expect(await screen.findByText("Offline: 1 update is missing and the site cannot be reached")).toBeInTheDocument();
    expect(screen.queryByText(/the game starts/)).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: /See what/ }));
    const list = screen.getByRole("region", { name: "To install" });
    expect(within(list).getByText(/patch-Z\.MPQ/)).toBeInTheDocument();
    expect(within(list).queryByText(/patch-W\.MPQ/)).toBeNull();
  });

  it("shows a percentage and no pause button while preparing the lights", async () => {
    const { emit } = await busyWith(snapshot());
    emit("progress", progress({ step: "setup", name: "Duskglass", done: 40, total: 160 }));
    expect(await screen.findByText("25 %")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Pause the download" })).toBeNull();
  });

  it("shows bytes, speed, time left and a pause button while downloading", async () => {
    const page = await busyWith(snapshot());
    page.emit("progress", progress({ done: 25_000_000, total: 150_000_000, speed: 1_000_000, index: 1, count: 3 }));
    expect(await screen.findByText("Downloading patch-Z.MPQ · step 2 of 3")).toBeInTheDocument();
    expect(screen.getByText(/150 MB \| 1 MB\/s \| 2m 5s left/)).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Pause the download" }));
    expect(page.called("pause")).toHaveLength(1);
  });

  it("cancels a download: the back end stops it as a pause, and nothing offers to continue", async () => {
    let stop: (reply: Reply) => void = () => {};
    const page = await renderApp(snapshot(), {
      answers: { play: () => new Promise<Reply>((done) => (stop = done)), pause: () => ({ ok: null }) },
    });
    fireEvent.click(await screen.findByRole("button", { name: "PLAY" }));
    page.emit("progress", progress({ done: 1, total: 150_000_000 }));
    fireEvent.click(await screen.findByRole("button", { name: "Cancel" }));
    expect(page.called("pause")).toHaveLength(1);
    await act(async () => stop({ err: "paused|" }));
    expect(await screen.findByRole("button", { name: "PLAY" })).toBeInTheDocument();
    expect(screen.queryByText("Download paused")).toBeNull();
    expect(screen.queryByRole("button", { name: "Resume" })).toBeNull();
  });

  it("draws an unknown size as an indeterminate bar without byte counts", async () => {
    const { emit } = await busyWith(snapshot());
    emit("progress", progress({ done: 5000 }));
    const bar = await screen.findByRole("progressbar");
    expect(bar).not.toHaveAttribute("aria-valuenow");
    expect(screen.queryByText(/kB/)).toBeNull();
  });

  it("counts changes without a size as changes to apply", async () => {
    const pending: PlanStep[] = [
      { kind: "patchAside", name: "patch-W.MPQ", size: 0, from: null, to: null },
      { kind: "realmlist", name: "Morvathen", size: 0, from: null, to: null },
    ];
    await renderApp(snapshot({ pending }));
    expect(await screen.findByText("2 changes to apply")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: /See what/ }));
    const list = screen.getByRole("region", { name: "To install" });
    // What will be done, not what is being done.
    expect(within(list).getByText("Set patch-W.MPQ aside for this realm")).toBeInTheDocument();
    expect(within(list).getByText("Set the realm list")).toBeInTheDocument();
    expect(within(list).queryByText(/^Setting /)).toBeNull();
  });

  it("tells the toasts how far up the Play bar reaches, and forgets it off the Play view", async () => {
    const barTop = 600;
    const measured = vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
      return { top: this.classList.contains("play-controls") ? barTop : 0 } as DOMRect;
    });
    try {
      await renderApp(snapshot());
      await screen.findByRole("button", { name: "PLAY" });
      const room = () => document.documentElement.style.getPropertyValue("--toasts-bottom");
      expect(room()).toBe(`${window.innerHeight - barTop}px`);
      fireEvent.click(screen.getByRole("button", { name: "Settings" }));
      await screen.findByRole("heading", { name: "Settings" });
      expect(room()).toBe("");
    } finally {
      measured.mockRestore();
    }
  });

  it("closes the list of what is to come on Escape and on a press outside it, not on one inside", async () => {
    const pending: PlanStep[] = [{ kind: "patch", name: "patch-Z.MPQ", size: 5_000_000, from: null, to: null }];
    await renderApp(snapshot({ pending }));
    const button = await screen.findByRole("button", { name: /See what/ });
    const list = () => screen.queryByRole("region", { name: "To install" });

    fireEvent.click(button);
    expect(button).toHaveAttribute("aria-expanded", "true");
    fireEvent.pointerDown(within(list()!).getByText("Download patch-Z.MPQ"));
    expect(list()).not.toBeNull();
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(list()).toBeNull();
    expect(button).toHaveAttribute("aria-expanded", "false");

    fireEvent.click(button);
    expect(list()).not.toBeNull();
    fireEvent.pointerDown(document.body);
    expect(list()).toBeNull();
  });

  it("while the game runs, plays nothing and keeps the other realms", async () => {
    await renderApp(snapshot({ running: true }));
    const button = await screen.findByRole("button", { name: "IN GAME" });
    expect(button).toBeDisabled();
    const cards = screen.getByRole("group", { name: "Realm" });
    expect(within(cards).getByRole("button", { name: /Coldspire/ })).toBeDisabled();
    expect(within(cards).getByRole("button", { name: /Morvathen/ })).toBeEnabled();
    expect(screen.getByText("The game is running")).toBeInTheDocument();
  });

  it("plays, then shows a failure with a retry that only updates", async () => {
    let fail = true;
    const page = await renderApp(snapshot(), {
      answers: { play: () => (fail ? { err: "damaged|patch-Z.MPQ" } : { ok: null }) },
    });
    fireEvent.click(await screen.findByRole("button", { name: "PLAY" }));
    expect(await screen.findByText("The download of patch-Z.MPQ arrived damaged. Please try again.")).toBeInTheDocument();
    fail = false;
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Try again" })));
    expect(page.called("play").map((call) => call.args)).toEqual([{ launch: true }, { launch: false }]);
  });

  it("offers another folder, not a retry, for a game folder the launcher cannot write in", async () => {
    const page = await renderApp(snapshot(), { answers: { play: () => ({ err: "folderReadOnly|/games/WoW" }) } });
    fireEvent.click(await screen.findByRole("button", { name: "PLAY" }));
    await screen.findByRole("alert");
    expect(screen.queryByRole("button", { name: "Try again" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Choose the folder" }));
    expect(screen.getByRole("button", { current: "page" })).toHaveTextContent("Settings");
    expect(page.called("play")).toHaveLength(1);
  });

  it("shows a long unexpected failure whole in the status line, not in a tooltip", async () => {
    const detail = `cannot create /home/player/Games/${"World of Warcraft 3.3.5a ".repeat(6)}/Morvathen/download: Operation not permitted`;
    await renderApp(snapshot(), { answers: { play: () => ({ err: `other|${detail}` }) } });
    fireEvent.click(await screen.findByRole("button", { name: "PLAY" }));
    expect(await screen.findByText("Unexpected error")).toBeInTheDocument();
    const shown = screen.getByText(detail);
    expect(shown).not.toHaveAttribute("title");
    // A long detail scrolls in its box: the keyboard reaches it too.
    expect(shown).toHaveAttribute("tabindex", "0");
  });

  it("sends a player without a game folder to Settings", async () => {
    await renderApp(snapshot({ game: { path: "/g", ok: false, locale: null, problem: "notWotlk" } }));
    fireEvent.click(await screen.findByRole("button", { name: "Choose the folder" }));
    expect(screen.getByRole("button", { current: "page" })).toHaveTextContent("Settings");
  });
});
