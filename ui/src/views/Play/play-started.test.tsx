// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen } from "@testing-library/react";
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
  ])("the player sees that $name", async ({ play, shows, hides }) => {
    const status = sampleSnapshot({ afterPlay: "stay" });
    await renderApp(status, { answers: { ...keptPrefs(status), play: () => play } });
    const button = await screen.findByRole("button", { name: "PLAY" });
    await act(async () => fireEvent.click(button));
    expect((await screen.findAllByText(shows)).length).toBeGreaterThan(0);
    expect(screen.queryByText(hides)).toBeNull();
  });
});
