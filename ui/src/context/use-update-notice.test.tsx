// @vitest-environment jsdom
import { act, cleanup, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { deferred } from "../testing/fake-backend";
import { sampleSnapshot } from "../testing/fixtures";
import { renderApp } from "../testing/render-app";
import type { Reply } from "../bridge/transport";
import { LONG_UPDATE_MS } from "./launcher-store";

afterEach(cleanup);
afterEach(() => vi.restoreAllMocks());

describe("a long update that ends", () => {
  it.each([
    {
      where: "while the player is in another window",
      focused: false,
      told: [{ title: "Ready to play", body: "Brought up to date: patch-4.MPQ" }],
    },
    { where: "in front of the player", focused: true, told: [] },
  ])("$where is told on the desktop only then", async ({ focused, told }) => {
    let now = 1_000;
    vi.spyOn(Date, "now").mockImplementation(() => now);
    vi.spyOn(document, "hasFocus").mockReturnValue(focused);
    const played = deferred<Reply>();
    const pending = [{ kind: "patch" as const, name: "patch-4.MPQ", size: 4, from: null, to: "1" }];
    const page = await renderApp(sampleSnapshot({ autoUpdate: true }, { pending }), {
      answers: { play: () => played.promise, read_settings: () => ({ ok: null }) },
    });
    await screen.findByRole("navigation");
    // The update runs once the page has started: its progress counts from then on.
    await vi.waitFor(() => expect(page.called("play")).toHaveLength(1));
    await act(async () => {
      page.emit("progress", { step: "patch", name: "patch-4.MPQ", done: 0, total: 4, speed: 0, index: 0, count: 1 });
      now += LONG_UPDATE_MS;
      played.resolve({ ok: null });
      await played.promise;
    });
    await act(async () => {});
    expect(page.notices).toEqual(told);
  });
});
