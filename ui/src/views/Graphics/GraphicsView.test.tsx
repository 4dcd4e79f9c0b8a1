// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { DuskglassSettings, Spot, StatusSnapshot } from "../../bridge";
import type { Reply } from "../../bridge/transport";
import { sampleSnapshot } from "../../testing/fixtures";
import { choose, listChoices } from "../../testing/select";
import { keptPrefs, renderApp } from "../../testing/render-app";
import { sampleSettings } from "./settings-fixture";

type Answers = Record<string, (args: Record<string, unknown>) => Reply>;

// The pictures are not in the repository: each test says which scenes the build carries.
const scenes = vi.hoisted(() => ({ list: [] as string[] }));
vi.mock("../../components/compare-scenes", () => ({
  get COMPARE_SCENES() {
    return scenes.list;
  },
}));
const TEN_SCENES = ["02", "41", "29", "07", "31", "33", "27", "03", "42", "15"];
beforeEach(() => void (scenes.list = TEN_SCENES));

const INSTALLED = { installed: "1.4.0", available: null, enabled: true, held: false, backup: true };
const installed = (prefs: Partial<StatusSnapshot["prefs"]> = {}, changes: Partial<StatusSnapshot> = {}) =>
  sampleSnapshot(prefs, { duskglass: INSTALLED, ...changes });

/** The page on the given screen over a back end that keeps the preferences and settings it is sent. */
async function open(screenName: "Graphics" | "Guide", status: StatusSnapshot, settings: DuskglassSettings | null, answers: Answers = {}) {
  const page = await renderApp(status, {
    answers: {
      ...keptPrefs(status, { settings, backups: status.duskglass.backup ? ["1.3.2"] : [] }),
      spots: () => ({ ok: [] }),
      ...answers,
    },
  });
  fireEvent.click(await screen.findByRole("button", { name: screenName }));
  await screen.findByRole("heading", { name: screenName === "Graphics" ? "Enhanced graphics" : "Using Duskglass in the game" });
  if (settings) await waitFor(() => expect(page.called("read_settings").length).toBeGreaterThan(0));
  return page;
}

/** Every value the page wrote, merged in order, once the batched write went out. */
async function written(page: Awaited<ReturnType<typeof open>>): Promise<Record<string, string>> {
  await waitFor(() => expect(page.called("write_settings").length).toBeGreaterThan(0));
  return Object.assign({}, ...page.called("write_settings").map((call) => call.args.values));
}

// Tabs, like the browser's own, follow the press of the button.
const tab = (name: string) => act(async () => fireEvent.mouseDown(screen.getByRole("tab", { name })));
const section = async (name: string) => {
  await tab("All settings");
  fireEvent.mouseDown(screen.getByRole("tab", { name: new RegExp(`^${name}`) }));
};

afterEach(cleanup);

describe("the Graphics view without readable settings", () => {
  it("asks for Play once when the mod is installed but its settings are not there yet", async () => {
    await open("Graphics", installed(), null);
    expect(screen.queryByRole("button", { name: "Install" })).toBeNull();
    expect(screen.getByText("The settings show once Duskglass is installed: press Play once.")).toBeInTheDocument();
  });

  it("offers the pending preset, while Before / after and the reports work", async () => {
    const page = await open("Graphics", sampleSnapshot({ pendingPreset: "balanced" }), null);
    expect(screen.getByText(/The settings show once Duskglass is installed/)).toBeInTheDocument();
    // Under the Install button the way in is that button, not Play.
    expect(screen.getByRole("button", { name: "Install" })).toBeInTheDocument();
    expect(screen.queryByText(/press Play/)).toBeNull();
    expect(screen.getByRole("radio", { name: /Balanced/ })).toHaveAttribute("aria-checked", "true");
    await act(async () => fireEvent.click(screen.getByRole("radio", { name: /Performance/ })));
    expect(page.called("set_prefs").map((call) => call.args.prefs)).toEqual([{ pendingPreset: "performance" }]);
    await tab("All settings");
    expect(screen.getByText(/The settings show once Duskglass is installed/)).toBeInTheDocument();

    await tab("Before / after");
    expect(screen.getByText(/Drag the line to compare/)).toBeInTheDocument();
    const thumbs = () => screen.getAllByRole("button", { name: /\/10$/ });
    expect(thumbs()[0]).toHaveAttribute("aria-current", "true");
    fireEvent.click(screen.getByRole("button", { name: "Previous scene" }));
    expect(thumbs()[9]).toHaveAttribute("aria-current", "true");
    fireEvent.click(screen.getByRole("button", { name: "Next scene" }));
    expect(thumbs()[0]).toHaveAttribute("aria-current", "true");
    const divider = screen.getByRole("slider");
    fireEvent.keyDown(divider, { key: "ArrowRight" });
    expect(divider).toHaveAttribute("aria-valuenow", "55");

    await tab("Report a problem");
    expect(await screen.findByText(/No place marked yet/)).toBeInTheDocument();
    expect(screen.getByLabelText("Ctrl+F5")).toBeInTheDocument();
  });

  it("has no Before / after tab when the build carries no comparison pictures", async () => {
    scenes.list = [];
    await open("Graphics", sampleSnapshot(), null);
    expect(screen.getByRole("tab", { name: "Presets" })).toBeInTheDocument();
    expect(screen.queryByRole("tab", { name: "Before / after" })).toBeNull();
    expect(screen.getAllByRole("tab").map((tab) => tab.textContent)).toEqual(["Presets", "All settings", "Report a problem"]);
  });

  it("the install card shows the release's size and installs", async () => {
    const status = sampleSnapshot(
      {},
      { duskglass: { ...INSTALLED, installed: null, available: releaseOf("https://elsewhere.example/x") } },
    );
    const page = await open("Graphics", status, null, { install_duskglass: () => ({ ok: null }) });
    expect(
      screen.getByText("Duskglass, 2.5 MB. Nothing in the game changes but its look; you can remove it at any time."),
    ).toBeInTheDocument();
    expect(screen.queryByRole("switch", { name: "" })).toBeNull();
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Install" })));
    expect(page.called("install_duskglass")).toHaveLength(1);
    expect(await screen.findByText("Up to date")).toBeInTheDocument();
  });

  it("cannot install without a release or while the game runs", async () => {
    await open("Graphics", sampleSnapshot({}, { running: true }), null);
    expect(screen.getByRole("button", { name: "Install" })).toBeDisabled();
    expect(screen.getByText(/Duskglass, 1 kB/)).toBeInTheDocument();
  });
});

function releaseOf(source: string) {
  return { version: "1.5.0", date: "", url: "", size: 2_500_000, sha256: "", notes: "", source, credits: "" };
}

describe("the Graphics view's header", () => {
  it("shows the version, live and update badges and the switch", async () => {
    const pending = [{ kind: "duskglass" as const, name: "Duskglass", size: 1, from: "1.4.0", to: "1.5.0" }];
    await open("Graphics", installed({}, { pending, running: true }), sampleSettings());
    expect(screen.getByText("Duskglass 1.4.0")).toBeInTheDocument();
    expect(screen.getByText("Applied live in the game")).toHaveClass("badge-green");
    expect(screen.getByText("Version 1.5.0 is installed the next time you press Play")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "More actions" })).toBeDisabled();
    expect(screen.getByText("On")).toBeInTheDocument();
  });

  it("switching off while the game runs sends the choice alone and shows the switches the back end wrote", async () => {
    const page = await open("Graphics", installed({}, { running: true }), sampleSettings());
    const reads = page.called("read_settings").length;
    await act(async () => fireEvent.click(screen.getByText("On")));
    expect(page.called("set_prefs").map((call) => call.args.prefs)).toEqual([{ duskglass: false }]);
    // The back end alone writes the mod's switches: the page reads them back, never writes them.
    await waitFor(() => expect(page.called("read_settings").length).toBe(reads + 1));
    expect(page.called("write_settings")).toEqual([]);
    expect(screen.getByText("Off")).toBeInTheDocument();
    expect(screen.getByText(/The game shows without Duskglass/)).toBeInTheDocument();
    expect(screen.getByRole("tabpanel")).toHaveStyle({ opacity: "0.6" });
  });

  it("uninstalls after the question, and the switch is off as the back end left it", async () => {
    const page = await open("Graphics", installed(), sampleSettings());
    fireEvent.keyDown(screen.getByRole("button", { name: "More actions" }), { key: "Enter" });
    fireEvent.click(screen.getByRole("menuitem", { name: "Uninstall Duskglass" }));
    const dialog = screen.getByRole("alertdialog", { name: "Uninstall Duskglass" });
    expect(within(dialog).getByText(/your Duskglass settings with them/)).toBeInTheDocument();
    await act(async () => fireEvent.click(within(dialog).getByRole("button", { name: "Uninstall Duskglass" })));
    expect(page.called("uninstall_duskglass")).toHaveLength(1);
    expect(await screen.findByText("Duskglass was uninstalled.")).toBeInTheDocument();
    expect(screen.queryByText("Up to date")).toBeNull();
    expect(page.called("set_prefs")).toEqual([]);
    // The refresh shows the mod gone and switched off: the Install card, and Play says so.
    expect(screen.getByRole("button", { name: "Install" })).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Play" }));
    expect(await screen.findByText("Enhanced graphics off")).toBeInTheDocument();
  });

  it("goes back a version and names it", async () => {
    await open("Graphics", installed(), sampleSettings());
    fireEvent.keyDown(screen.getByRole("button", { name: "More actions" }), { key: "Enter" });
    await act(async () => fireEvent.click(screen.getByRole("menuitem", { name: "Previous version" })));
    expect(await screen.findByText("Back to Duskglass 1.3.2")).toBeInTheDocument();
  });

  it("offers the previous version only when a backup holds one", async () => {
    await open("Graphics", installed({}, { duskglass: { ...INSTALLED, backup: false } }), sampleSettings());
    fireEvent.keyDown(screen.getByRole("button", { name: "More actions" }), { key: "Enter" });
    expect(await screen.findByRole("menuitem", { name: "Uninstall Duskglass" })).toBeInTheDocument();
    expect(screen.queryByRole("menuitem", { name: "Previous version" })).toBeNull();
  });
});

describe("the Presets tab", () => {
  it("matches a preset within the float tolerance and shows Custom after a change", async () => {
    const values = { Quality: "2", LampCount: "24", Haze: "0.2004", FarClipMax: "1100.01" };
    const page = await open("Graphics", installed(), sampleSettings(values));
    expect(screen.getByRole("radio", { name: /Balanced/ })).toHaveAttribute("aria-checked", "true");
    expect(screen.queryByText("Custom")).toBeNull();
    expect(await listChoices("Fog quality")).toEqual(["Quarter resolution", "Half resolution", "Full resolution"]);
    await choose("Fog quality", "Full resolution");
    expect(screen.getByText("Custom")).toBeInTheDocument();
    expect(await written(page)).toEqual({ Quality: "3" });
  });

  it("choosing a preset writes its values and the defaults it leaves", async () => {
    const page = await open("Graphics", installed(), sampleSettings());
    expect(screen.getByRole("radio", { name: /Ultra/ })).toHaveAttribute("aria-checked", "true");
    await act(async () => fireEvent.click(screen.getByRole("radio", { name: /Performance/ })));
    expect(await written(page)).toEqual({ Quality: "1", LampCount: "12", Haze: "0.1", FarClipMax: "0", Density: "0.5" });
  });

  it("reads Custom once an essential under the cards is changed by hand, and the preset again once chosen", async () => {
    const page = await open("Graphics", installed(), sampleSettings());
    expect(screen.getByRole("radio", { name: /Ultra/ })).toHaveAttribute("aria-checked", "true");
    const box = screen.getByRole("textbox", { name: "Fog density" });
    fireEvent.focus(box);
    fireEvent.change(box, { target: { value: "2" } });
    await act(async () => fireEvent.keyDown(box, { key: "Enter" }));
    expect(screen.getByText("Custom")).toBeInTheDocument();
    expect(screen.getByRole("radio", { name: /Ultra/ })).toHaveAttribute("aria-checked", "false");
    await act(async () => fireEvent.click(screen.getByRole("radio", { name: /Ultra/ })));
    expect(screen.getByRole("radio", { name: /Ultra/ })).toHaveAttribute("aria-checked", "true");
    expect(screen.queryByText("Custom")).toBeNull();
    expect(await written(page)).toMatchObject({ Density: "0.5" });
  });

  it("writes a change made just before the window closes or the page goes, before it goes", async () => {
    const page = await open("Graphics", installed(), sampleSettings());
    await act(async () => fireEvent.click(screen.getByRole("radio", { name: /Performance/ })));
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    await waitFor(() => expect(page.windowActions).toEqual(["close"]));
    expect(page.called("write_settings")).toHaveLength(1);

    await act(async () => fireEvent.click(screen.getByRole("radio", { name: /Balanced/ })));
    // Sooner than the writes' own delay.
    await act(async () => void window.dispatchEvent(new Event("pagehide")));
    expect(page.called("write_settings")).toHaveLength(2);
  });

  it("back to the defaults leaves Enable and PlainGame", async () => {
    const page = await open("Graphics", installed(), sampleSettings({ Enable: "0", PlainGame: "1", Density: "3" }));
    fireEvent.click(screen.getByRole("button", { name: "Back to the default settings" }));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Continue" })));
    const values = await written(page);
    expect(values).not.toHaveProperty("Enable");
    expect(values).not.toHaveProperty("PlainGame");
    expect(values).toMatchObject({ Density: "0.5", Quality: "3", ToggleKey: "Ctrl+F12" });
  });
});

describe("the All settings tab", () => {
  it("words the settings in the player's language", async () => {
    await renderApp(installed({ language: "fr" }), {
      answers: { read_settings: () => ({ ok: sampleSettings() }), spots: () => ({ ok: [] }) },
    });
    fireEvent.click(await screen.findByRole("button", { name: "Graphismes" }));
    fireEvent.mouseDown(await screen.findByRole("tab", { name: "Tous les réglages" }));
    expect(await screen.findByText("Qualité de la brume")).toBeInTheDocument();
    expect(screen.queryByText("Fog quality")).toBeNull();
  });

  it("shows the client's cap at view distance 0 and switching on sets the maximum", async () => {
    const page = await open("Graphics", installed(), sampleSettings({ FarClipMax: "0" }));
    await section("World");
    expect(screen.getByText("Client's cap (791 yd)")).toBeInTheDocument();
    await act(async () => fireEvent.click(screen.getByRole("switch", { name: "View distance" })));
    expect(await written(page)).toEqual({ FarClipMax: "1583.3" });
    expect(screen.queryByText("Client's cap (791 yd)")).toBeNull();
  });

  it("takes typed numbers with a comma, beyond the slider but within the engine's range", async () => {
    const page = await open("Graphics", installed(), sampleSettings());
    await section("Density");
    const box = () => screen.getByRole("textbox", { name: "Fog density" });
    const type = async (text: string, key = "Enter") => {
      fireEvent.focus(box());
      fireEvent.change(box(), { target: { value: text } });
      await act(async () => fireEvent.keyDown(box(), { key }));
    };
    await type("1,5");
    expect(box()).toHaveValue("1.50");
    await type("7.25");
    expect(box()).toHaveValue("7.25");
    await type("12");
    expect(box()).toHaveValue("10.00");
    await type("abc");
    await type("3", "Escape");
    expect(box()).toHaveValue("10.00");
    expect(await written(page)).toEqual({ Density: "10" });
  });

  it("captures Ctrl+Shift+F9, ignores a lone Shift and keeps the key on Escape", async () => {
    const page = await open("Graphics", installed(), sampleSettings());
    await tab("All settings");
    fireEvent.click(screen.getByRole("switch", { name: /Expert settings/ }));
    fireEvent.mouseDown(screen.getByRole("tab", { name: "Keys" }));
    fireEvent.click(screen.getByRole("button", { name: "Mark spot key" }));
    fireEvent.keyDown(window, { key: "Escape", code: "Escape" });
    expect(within(screen.getByRole("button", { name: "Mark spot key" })).getByLabelText("Ctrl+F5")).toBeInTheDocument();
    const toggle = screen.getByRole("button", { name: "Toggle key" });
    fireEvent.click(toggle);
    expect(toggle).toHaveTextContent("Press a key…");
    fireEvent.keyDown(window, { key: "Shift", code: "ShiftLeft", shiftKey: true });
    expect(toggle).toHaveTextContent("Press a key…");
    await act(async () => fireEvent.keyDown(window, { key: "F9", code: "F9", ctrlKey: true, shiftKey: true }));
    expect(await written(page)).toEqual({ ToggleKey: "Ctrl+Shift+F9" });
  });

  it("finds settings whatever their accents, and says when nothing matches", async () => {
    await open("Graphics", installed(), sampleSettings());
    await tab("All settings");
    const search = screen.getByRole("textbox", { name: "Search a setting…" });
    fireEvent.change(search, { target: { value: "lumiere" } });
    expect(screen.getByText("1 setting")).toBeInTheDocument();
    expect(screen.getByText("Lumière des lampes")).toBeInTheDocument();
    fireEvent.change(search, { target: { value: "Fóg dénsity" } });
    expect(screen.getByText("Fog density")).toBeInTheDocument();
    fireEvent.change(search, { target: { value: "zzz" } });
    expect(screen.getByText("No setting matches “zzz”")).toBeInTheDocument();
  });

  it.each([
    ["en", "density fog", "Fog density"],
    ["en", "half resolution", "Fog quality"],
    ["fr", "brume densité", "Densité de la brume"],
    ["fr", "demi-resolution", "Qualité de la brume"],
    ["fr", "épaisseur", "Densité de la brume"],
  ])("in %s, finds by the words shown, in any order: %s", async (language, query, found) => {
    const fr = language === "fr";
    await renderApp(installed({ language }), {
      answers: { read_settings: () => ({ ok: sampleSettings() }), spots: () => ({ ok: [] }) },
    });
    fireEvent.click(await screen.findByRole("button", { name: fr ? "Graphismes" : "Graphics" }));
    fireEvent.mouseDown(await screen.findByRole("tab", { name: fr ? "Tous les réglages" : "All settings" }));
    // The settings' words in the page's language are loaded.
    await screen.findByText(fr ? "Qualité de la brume" : "Fog quality");
    fireEvent.change(screen.getByRole("textbox", { name: fr ? "Rechercher un réglage…" : "Search a setting…" }), {
      target: { value: query },
    });
    expect(await screen.findByText(found)).toBeInTheDocument();
  });

  it("keeps the reset button's place in every row, so a change does not move the control", async () => {
    await open("Graphics", installed(), sampleSettings({ LightShafts: "0", ShaftRange: "300" }));
    await section("Light");
    const controls = (name: string) => document.querySelector(`[data-setting="${name}"] .setting-control`)!;
    const lastOf = (name: string) => controls(name).lastElementChild!;
    expect(lastOf("ShaftRange")).toHaveClass("reset-button");
    expect(lastOf("Lumiere")).toHaveClass("reset-slot");
    expect(lastOf("Lumiere")).toHaveAttribute("aria-hidden", "true");
    expect(controls("Lumiere").children).toHaveLength(controls("ShaftRange").children.length);
  });

  it("marks unmet conditions, changed values and resets to the default", async () => {
    const page = await open("Graphics", installed(), sampleSettings({ LightShafts: "0", ShaftRange: "300" }));
    await section("Light");
    expect(screen.getByText("Needs “Light shafts”")).toBeInTheDocument();
    expect(screen.getByRole("tab", { name: /^Light/ })).toHaveTextContent("Light2");
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Back to default (235 yd)" })));
    expect(await written(page)).toEqual({ ShaftRange: "235" });
  });
});

describe("the Guide view", () => {
  it("shows the keys of the settings, the usual ones otherwise, and opens our pages", async () => {
    const status = installed({}, { duskglass: { ...INSTALLED, available: releaseOf("https://elsewhere.example/duskglass") } });
    const page = await open("Guide", status, sampleSettings({ ToggleKey: "Alt+T", SpotKey: "  " }));
    await waitFor(() => expect(within(screen.getByRole("article", { name: "Compare" })).getByLabelText("Alt+T")).toBeInTheDocument());
    expect(within(screen.getByRole("article", { name: "Report a place" })).getByLabelText("Ctrl+F5")).toBeInTheDocument();
    expect(within(screen.getByRole("article", { name: "Belt lantern" })).getByLabelText("Ctrl+F6")).toBeInTheDocument();
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Official project" })));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Morvathen's version" })));
    expect(page.called("open").map((call) => call.args.url)).toEqual([
      "https://morvathen.example/en/duskglass/upstream",
      "https://morvathen.example/en/launcher",
    ]);
  });
});

describe("the reports panel", () => {
  const spots: Spot[] = [
    {
      number: 2,
      saved: "2024-05-01 21:04:09",
      map: 571,
      gameTime: "21:04",
      weather: "rain 0.65",
      indoors: true,
      settingsFile: null,
      text: "",
      screenshot: null,
      sent: null,
    },
    {
      number: 1,
      saved: "odd",
      map: 33,
      gameTime: "09:00",
      weather: "clear",
      indoors: false,
      settingsFile: null,
      text: "",
      screenshot: "s.jpg",
      sent: { id: 77, sentAt: 1714500000 },
    },
  ];

  it("lists the places and sends a report of five characters or more", async () => {
    const page = await open("Graphics", installed({ accountName: "Jaina" }), sampleSettings(), {
      spots: () => ({ ok: spots }),
      send_report: () => ({ ok: 81 }),
    });
    await tab("Report a problem");
    const items = await screen.findAllByRole("listitem");
    expect(items[0]).toHaveTextContent("Northrend · 21:04 · Rain 65 % · Indoors");
    expect(items[1]).toHaveTextContent("Place 1 · odd");
    expect(items[1]).toHaveTextContent("Instance 33 · 09:00 · Clear");
    expect(items[1]).toHaveTextContent(/Sent · report #77 · /);

    fireEvent.click(within(items[0]!).getByRole("button", { name: "Send" }));
    const dialog = screen.getByRole("dialog", { name: "Report place 2" });
    const text = within(dialog).getByRole("textbox");
    expect(text).toHaveAttribute("maxLength", "2000");
    expect(within(dialog).getByText(/Your account name \(Jaina\) too/)).toBeInTheDocument();
    const sendButton = within(dialog).getByRole("button", { name: "Send to the team" });
    fireEvent.change(text, { target: { value: "  abcd   " } });
    expect(sendButton).toBeDisabled();
    expect(within(dialog).getByText("4 / 2000")).toBeInTheDocument();
    fireEvent.change(text, { target: { value: "abcde" } });
    expect(sendButton).toBeEnabled();
    await act(async () => fireEvent.click(sendButton));
    expect(page.called("send_report").map((call) => call.args)).toEqual([
      { number: 2, saved: "2024-05-01 21:04:09", message: "abcde", screenshot: false },
    ]);
    expect(await screen.findByText("Thank you! Report #81 was sent to the team.")).toBeInTheDocument();
    expect(page.called("spots").length).toBeGreaterThanOrEqual(2);
  });
});
