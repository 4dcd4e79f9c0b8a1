// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { App } from "../App";
import { createBridge, type StatusSnapshot, type WindowAction } from "../bridge";
import type { Reply, Transport } from "../bridge/transport";
import { deferred } from "../testing/fake-backend";
import { sampleSnapshot } from "../testing/fixtures";
import { raiseLauncherError } from "./launcher-error";
import { ToastQueue } from "./toasts";

const LINUX = "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15";
const MAC = "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15";

/** The real bridge over a transport that answers from a table, as the shell would. */
async function renderApp(status: Promise<StatusSnapshot> | StatusSnapshot, userAgent = LINUX) {
  const windowActions: WindowAction[] = [];
  let deliver: (name: string, payload: string) => void = () => {};
  const transport: Transport = {
    info: async () => ({ site: "https://morvathen.example", platform: "linux", mode: "shell" }),
    async call(cmd): Promise<Reply> {
      if (cmd === "status") return { ok: await status };
      if (cmd === "news") return { ok: { updated: "", announcements: [], changelog: [] } };
      if (cmd === "account_details") return { ok: null };
      return { err: "notInstalled|" };
    },
    listen: (_names, d) => void (deliver = d),
    windowAction: (action) => void windowActions.push(action),
    pick: async () => null,
  };
  const bridge = await createBridge(transport, userAgent);
  render(<App bridge={bridge} toasts={new ToastQueue()} />);
  return { windowActions, emit: (name: string, payload: unknown) => act(() => deliver(name, JSON.stringify(payload))) };
}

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
    const labels = within(rail).getAllByRole("button").map((b) => b.textContent);
    expect(labels).toEqual(["Play", "News", "Graphics", "Shop", "Tools", "Guide", "Settings"]);
    expect(within(rail).getByRole("button", { current: "page" })).toHaveTextContent("Play");
    expect(within(rail).getByText("v0.1.40")).toBeInTheDocument();
  });

  it.each([
    { name: "no game folder", snapshot: sampleSnapshot({ gameDir: null }) },
    {
      name: "a missing game folder",
      snapshot: sampleSnapshot({}, { game: { path: "/gone", ok: false, locale: null, problem: "missing" } }),
    },
  ])("hands over to the onboarding with $name", async ({ snapshot }) => {
    await renderApp(snapshot);
    fireEvent.click(await screen.findByRole("button", { name: "Continue" }));
    expect(await screen.findByRole("navigation")).toBeInTheDocument();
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
    expect(windowActions).toEqual(["minimize", "close"]);
  });

  it("on macOS leaves out the mod's screens and the window buttons", async () => {
    await renderApp(sampleSnapshot(), MAC);
    const rail = await screen.findByRole("navigation");
    const labels = within(rail).getAllByRole("button").map((b) => b.textContent);
    expect(labels).toEqual(["Play", "News", "Shop", "Tools", "Settings"]);
    expect(screen.queryByRole("button", { name: "Close" })).toBeNull();
  });
});
