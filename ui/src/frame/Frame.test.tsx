// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { StatusSnapshot } from "../bridge";
import { deferred } from "../testing/fake-backend";
import { sampleSnapshot } from "../testing/fixtures";
import { MAC, renderApp } from "../testing/render-app";
import { raiseLauncherError } from "../model/launcher-error";

afterEach(cleanup);

describe("frame", () => {
  it("shows the spinner until the first snapshot, then the main layout", async () => {
    const status = deferred<StatusSnapshot>();
    await renderApp(status.promise);
    expect(screen.getByRole("status")).toBeInTheDocument();
    expect(screen.queryByRole("navigation")).toBeNull();

    await act(async () => status.resolve(sampleSnapshot()));
    const rail = await screen.findByRole("navigation");
    expect(screen.queryByRole("status")).toBeNull();
    const labels = within(rail)
      .getAllByRole("button")
      .map((b) => b.textContent);
    expect(labels).toEqual(["Play", "News", "Graphics", "Shop", "Tools", "Guide", "Settings"]);
    expect(within(rail).getByRole("button", { current: "page" })).toHaveTextContent("Play");
    expect(within(rail).getByText("v0.1.40")).toBeInTheDocument();
  });

  it.each([
    { name: "no game folder", snapshot: sampleSnapshot({ gameDir: null }), first: "Welcome to Morvathen" },
    {
      name: "a missing game folder",
      snapshot: sampleSnapshot({}, { game: { path: "/gone", ok: false, locale: null, problem: "missing" } }),
      first: "Where is World of Warcraft?",
    },
  ])("hands over to the onboarding with $name", async ({ snapshot, first }) => {
    await renderApp(snapshot);
    expect(await screen.findByRole("heading", { name: first })).toBeInTheDocument();
    expect(screen.queryByRole("navigation")).toBeNull();
  });

  it("switches screens from the rail", async () => {
    await renderApp(sampleSnapshot());
    fireEvent.click(await screen.findByRole("button", { name: "News" }));
    expect(screen.getByRole("button", { current: "page" })).toHaveTextContent("News");
    expect(await screen.findByRole("heading", { name: "News" })).toBeInTheDocument();
  });

  it("shows launcher errors and sent crash reports as toasts", async () => {
    const { emit } = await renderApp(sampleSnapshot());
    await screen.findByRole("navigation");
    act(() => raiseLauncherError("other|disk full"));
    const error = await screen.findByText("Unexpected error");
    expect(error.closest("[data-tone]")).toHaveAttribute("data-tone", "error");
    expect(screen.queryByText(/disk full/)).toBeNull();

    emit("crash-sent", 4711);
    expect(await screen.findByText(/report #4711 was sent/)).toBeInTheDocument();
  });

  it("minimises and closes the window from the title bar", async () => {
    const { windowActions } = await renderApp(sampleSnapshot());
    fireEvent.click(screen.getByRole("button", { name: "Minimise" }));
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    await waitFor(() => expect(windowActions).toEqual(["minimize", "close"]));
  });

  it("on macOS leaves out the mod's screens and the window buttons", async () => {
    await renderApp(sampleSnapshot(), { userAgent: MAC });
    const rail = await screen.findByRole("navigation");
    const labels = within(rail)
      .getAllByRole("button")
      .map((b) => b.textContent);
    expect(labels).toEqual(["Play", "News", "Shop", "Tools", "Settings"]);
    expect(screen.queryByRole("button", { name: "Close" })).toBeNull();
  });
});
