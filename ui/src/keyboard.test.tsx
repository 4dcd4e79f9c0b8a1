// @vitest-environment jsdom
// A player with only a keyboard: every step below is a key press, none a click.
import { cleanup, screen, waitFor, within } from "@testing-library/react";
import userEvent, { type UserEvent } from "@testing-library/user-event";
import { afterEach, describe, expect, it } from "vitest";
import type { GameCheck, Spot, StatusSnapshot } from "./bridge";
import { sampleRealm, sampleSnapshot } from "./testing/fixtures";
import { keptPrefs, renderApp } from "./testing/render-app";
import { sampleSettings } from "./views/Graphics/settings-fixture";

afterEach(cleanup);

/** Presses Tab until the element is focused, and says what had the focus when it gives up. */
async function tabTo(user: UserEvent, element: HTMLElement, presses = 40): Promise<void> {
  const seen: string[] = [];
  for (let i = 0; i < presses && document.activeElement !== element; i++) {
    await user.tab();
    seen.push(document.activeElement?.textContent?.slice(0, 30) ?? "(none)");
  }
  expect(document.activeElement, `Tab never reached it; focus went through: ${seen.join(" | ")}`).toBe(element);
}

/** An arrow key held for a moment, as a hand does: radio groups choose what the focus reaches. */
async function arrow(user: UserEvent, key: string): Promise<void> {
  await user.keyboard(`{${key}>}`);
  await user.keyboard(`{/${key}}`);
}

const good = (path: string): GameCheck => ({ path, ok: true, locale: "enUS", problem: null });

// Many steps of real key presses each: longer than one click on a loaded machine.
describe("with the keyboard alone", { timeout: 30_000 }, () => {
  it("completes the first run, choosing the folder, the realm and the preset with the arrow keys", async () => {
    const user = userEvent.setup();
    const base = sampleSnapshot({ gameDir: null });
    const status: StatusSnapshot = { ...base, feed: { ...base.feed, realms: [sampleRealm("morvathen"), sampleRealm("coldspire")] } };
    const page = await renderApp(status, {
      answers: { ...keptPrefs(status), find_games: () => ({ ok: [good("/games/A"), good("/games/B")] }), play: () => ({ ok: null }) },
    });
    await tabTo(user, await screen.findByRole("button", { name: "Get started" }));
    await user.keyboard("{Enter}");

    const options = await screen.findAllByRole("option");
    expect(options[0]).toHaveAttribute("aria-selected", "true");
    await tabTo(user, options[0]!);
    await user.keyboard("{ArrowDown}");
    expect(screen.getAllByRole("option")[1]).toHaveAttribute("aria-selected", "true");
    expect(document.activeElement).toBe(screen.getAllByRole("option")[1]);
    await tabTo(user, screen.getByRole("button", { name: "Next" }));
    await user.keyboard("{Enter}");

    await tabTo(user, screen.getByRole("radio", { name: /Morvathen/ }));
    await arrow(user, "ArrowRight");
    expect(screen.getByRole("radio", { name: /Coldspire/ })).toHaveAttribute("aria-checked", "true");
    await tabTo(user, screen.getByRole("button", { name: "Next" }));
    await user.keyboard("{Enter}");

    await tabTo(user, screen.getByRole("radio", { name: /Ultra/ }));
    await arrow(user, "ArrowLeft");
    const chosen = screen.getAllByRole("radio").find((radio) => radio.getAttribute("aria-checked") === "true");
    expect(chosen).not.toHaveAccessibleName(/Ultra/);
    await tabTo(user, screen.getByRole("button", { name: "Finish" }));
    await user.keyboard("{Enter}");

    expect(await screen.findByRole("navigation")).toBeInTheDocument();
    expect(page.called("set_prefs").at(-1)?.args.prefs).toMatchObject({ gameDir: "/games/B", realm: "coldspire" });
  });

  it("opens the More actions menu with Enter, closes it with Escape and gives the focus back", async () => {
    const user = userEvent.setup();
    const status = sampleSnapshot({}, { duskglass: { installed: "1.4.0", available: null, enabled: true, held: false, backup: true } });
    await renderApp(status, {
      answers: { ...keptPrefs(status), read_settings: () => ({ ok: sampleSettings() }), spots: () => ({ ok: [] }) },
    });
    await tabTo(user, await screen.findByRole("button", { name: "Graphics" }));
    await user.keyboard("{Enter}");
    const more = await screen.findByRole("button", { name: "More actions" });
    await tabTo(user, more);
    await user.keyboard("{Enter}");
    const menu = await screen.findByRole("menu");
    await waitFor(() => expect(menu.contains(document.activeElement)).toBe(true));
    await user.keyboard("{ArrowDown}");
    await user.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("menu")).toBeNull());
    expect(document.activeElement).toBe(more);
  });

  it("moves between the Graphics tabs with the arrow keys, and keeps the focus inside the report dialog", async () => {
    const user = userEvent.setup();
    const status = sampleSnapshot({}, { duskglass: { installed: "1.4.0", available: null, enabled: true, held: false, backup: true } });
    const spot: Spot = {
      number: 2,
      saved: "2024-05-01 21:04:09",
      map: 571,
      gameTime: "21:04",
      weather: "clear",
      indoors: false,
      settingsFile: null,
      text: "",
      screenshot: null,
      sent: null,
    };
    await renderApp(status, {
      answers: { ...keptPrefs(status), read_settings: () => ({ ok: sampleSettings() }), spots: () => ({ ok: [spot] }) },
    });
    await tabTo(user, await screen.findByRole("button", { name: "Graphics" }));
    await user.keyboard("{Enter}");
    await tabTo(user, await screen.findByRole("tab", { name: "Presets" }));
    await user.keyboard("{ArrowRight}");
    expect(screen.getByRole("tab", { name: "All settings" })).toHaveAttribute("aria-selected", "true");
    await user.keyboard("{End}");
    const reports = screen.getByRole("tab", { name: "Report a problem" });
    expect(reports).toHaveAttribute("aria-selected", "true");

    const send = await screen.findByRole("button", { name: "Send" });
    await tabTo(user, send);
    await user.keyboard("{Enter}");
    const dialog = await screen.findByRole("dialog", { name: "Report place 2" });
    await waitFor(() => expect(within(dialog).getByRole("textbox")).toHaveFocus());
    for (let i = 0; i < 6; i++) {
      await user.tab();
      expect(dialog.contains(document.activeElement)).toBe(true);
    }
    await user.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    await waitFor(() => expect(send).toHaveFocus());
  });
});
