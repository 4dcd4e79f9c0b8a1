// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { Reply } from "../../bridge/transport";
import { sampleSnapshot } from "../../testing/fixtures";
import { keptPrefs, renderApp } from "../../testing/render-app";

afterEach(cleanup);

describe("after Play", () => {
  it.each<{ name: string; play: Reply; shows: string; hides: string }>([
    { name: "the game started", play: { ok: null }, shows: "The game was started.", hides: "Wow.exe could not be started." },
    {
      name: "its runner failed at once",
      play: { err: "cannotStart|wine: could not load kernel32.dll" },
      shows: "Wow.exe could not be started.",
      hides: "The game was started.",
    },
    {
      name: "its runner stopped before the game appeared, and what it said",
      play: { err: "runnerFailed|wine: Bad EXE format for Z:\\games\\Wow.exe." },
      shows: "wine: Bad EXE format for Z:\\games\\Wow.exe.",
      hides: "The game was started.",
    },
  ])("the player sees that $name", async ({ play, shows, hides }) => {
    const status = sampleSnapshot({ afterPlay: "stay" });
    await renderApp(status, { answers: { ...keptPrefs(status), play: () => play } });
    const button = await screen.findByRole("button", { name: "PLAY" });
    await act(async () => fireEvent.click(button));
    expect((await screen.findAllByText(shows)).length).toBeGreaterThan(0);
    expect(screen.queryByText(hides)).toBeNull();
  });

  // Toasts wait while the window is in the background, as it is while the player plays.
  it("the start is no longer told once the game has stopped", async () => {
    const status = sampleSnapshot({ afterPlay: "stay" });
    const { emit } = await renderApp(status, { answers: { ...keptPrefs(status), play: () => ({ ok: null }) } });
    await act(async () => fireEvent.click(await screen.findByRole("button", { name: "PLAY" })));
    const toast = () => document.querySelector('.toast[data-tone="success"]')?.textContent ?? "";
    await waitFor(() => expect(toast()).toBe("The game was started."));
    emit("game", true);
    expect(toast()).toBe("The game was started.");
    emit("game", false);
    expect(toast()).toBe("");
  });
});
