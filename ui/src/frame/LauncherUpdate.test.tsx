// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { Reply } from "../bridge/transport";
import { sampleSnapshot } from "../testing/fixtures";
import { renderApp } from "../testing/render-app";

afterEach(cleanup);

const never = () => new Promise<Reply>(() => {});

describe("the launcher's own update on the page", () => {
  it("installs a version found at start at once, behind an overlay that follows the download", async () => {
    const page = await renderApp(sampleSnapshot(), {
      answers: { launcher_update: (args) => (args.install ? never() : { ok: "0.2.0" }) },
    });
    const overlay = await screen.findByRole("dialog", { name: "Updating the launcher" });
    expect(overlay).toHaveTextContent("Installing version 0.2.0; the launcher then starts again.");
    expect(page.called("launcher_update").map((call) => call.args)).toEqual([{ install: false }, { install: true }]);

    page.emit("progress", { step: "launcher", name: "0.2.0", done: 2_000_000, total: 8_000_000, speed: 0, index: 0, count: 1 });
    expect(await screen.findByText("2 MB / 8 MB")).toBeInTheDocument();
  });

  it("waits for the game to stop, offering the Update button meanwhile", async () => {
    const page = await renderApp(sampleSnapshot({}, { running: true }), {
      answers: { launcher_update: (args) => (args.install ? never() : { ok: "0.2.0" }) },
    });
    const button = await screen.findByRole("button", { name: "Update" });
    expect(button).toHaveAttribute("title", expect.stringContaining("Version 0.2.0"));
    expect(page.called("launcher_update").filter((call) => call.args.install)).toHaveLength(0);

    page.emit("game", false);
    expect(await screen.findByRole("dialog", { name: "Updating the launcher" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Update" })).toBeNull();
  });

  it("reports the failure of an installation the player asked for, and says nothing of a failed check", async () => {
    let installs = 0;
    await renderApp(sampleSnapshot({}, { running: true }), {
      answers: {
        launcher_update: (args) => {
          if (!args.install) return { ok: "0.2.0" };
          installs += 1;
          return { err: "other|signature does not verify" };
        },
      },
    });
    await act(async () => fireEvent.click(await screen.findByRole("button", { name: "Update" })));
    expect(installs).toBe(1);
    expect(await screen.findByText("Unexpected error")).toBeInTheDocument();
    expect(screen.queryByRole("dialog", { name: "Updating the launcher" })).toBeNull();
  });

  it("stays quiet when the check fails", async () => {
    await renderApp(sampleSnapshot(), { answers: { launcher_update: () => ({ err: "offline|" }) } });
    await screen.findByRole("navigation");
    await act(async () => {});
    expect(screen.queryByRole("button", { name: "Update" })).toBeNull();
    expect(screen.queryByText(/cannot be reached/)).toBeNull();
  });
});
