// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { GameCheck, StatusSnapshot } from "../../bridge";
import { sampleRealm, sampleSnapshot } from "../../testing/fixtures";
import { keptPrefs, MAC, renderApp } from "../../testing/render-app";

// The pictures are not in the repository: each test says which scenes the build carries.
const scenes = vi.hoisted(() => ({ list: [] as string[] }));
vi.mock("../../components/compare-scenes", () => ({
  get COMPARE_SCENES() {
    return scenes.list;
  },
}));
const TEN_SCENES = ["02", "41", "29", "07", "31", "33", "27", "03", "42", "15"];

const good = (path: string): GameCheck => ({ path, ok: true, locale: "frFR", problem: null });
const notWotlk = (path: string): GameCheck => ({ path, ok: false, locale: null, problem: "notWotlk" });

function firstRun(): StatusSnapshot {
  const base = sampleSnapshot({ gameDir: null });
  const realms = [sampleRealm("morvathen"), sampleRealm("coldspire", { accent: "ice" }), sampleRealm("secret", { hidden: true })];
  return { ...base, feed: { ...base.feed, realms } };
}

const next = () => fireEvent.click(screen.getByRole("button", { name: /^(Next|Get started)$/ }));
const candidates = () => within(screen.getByRole("listbox")).getAllByRole("option");

afterEach(cleanup);
afterEach(() => void (scenes.list = []));

describe("the onboarding", () => {
  it("saves a chosen language at once and speaks it", async () => {
    const status = firstRun();
    const page = await renderApp(status, { answers: { ...keptPrefs(status) } });
    await screen.findByRole("heading", { name: "Welcome to Morvathen" });
    expect(screen.getByRole("radio", { name: "English" })).toHaveAttribute("aria-checked", "true");
    await act(async () => fireEvent.click(screen.getByRole("radio", { name: "Français" })));
    expect(page.called("set_prefs").map((call) => call.args)).toEqual([{ prefs: { language: "fr" } }]);
    expect(await screen.findByRole("radio", { name: "Français" })).toHaveAttribute("aria-checked", "true");
    expect(await screen.findByRole("heading", { name: "Bienvenue sur Morvathen" })).toBeInTheDocument();
  });

  it("marks each language's name with its language, so that its script is drawn as written", async () => {
    const status = firstRun();
    await renderApp(status, { answers: { ...keptPrefs(status) } });
    await screen.findByRole("heading", { name: "Welcome to Morvathen" });
    expect(screen.getByRole("radio", { name: "简体中文" })).toHaveAttribute("lang", "zh-CN");
    expect(screen.getByRole("radio", { name: "繁體中文" })).toHaveAttribute("lang", "zh-TW");
    expect(screen.getByRole("radio", { name: "Русский" })).toHaveAttribute("lang", "ru");
  });

  it("lists what the search found, selects the first good folder and goes through the realm and graphics", async () => {
    const status = firstRun();
    const page = await renderApp(status, {
      answers: {
        find_games: () => ({ ok: [notWotlk("/old/WoW"), good("/games/WoW")] }),
        ...keptPrefs(status),
        play: () => ({ ok: null }),
      },
    });
    await screen.findByRole("heading", { name: "Welcome to Morvathen" });
    next();
    await screen.findByText("/games/WoW");
    expect(candidates().map((option) => option.getAttribute("aria-selected"))).toEqual(["false", "true"]);
    expect(screen.getByText("This is not World of Warcraft 3.3.5a (build 12340)")).toBeInTheDocument();
    expect(screen.getByText("World of Warcraft 3.3.5a · frFR")).toBeInTheDocument();

    next();
    const realms = screen.getAllByRole("radio");
    expect(realms.map((card) => card.textContent)).toEqual([expect.stringContaining("Morvathen"), expect.stringContaining("Coldspire")]);
    expect(screen.getByRole("radio", { name: /Morvathen/ })).toHaveAttribute("aria-checked", "true");
    fireEvent.click(screen.getByRole("radio", { name: /Coldspire/ }));

    next();
    // Without comparison pictures the step shows no empty frames.
    expect(screen.queryByRole("slider")).toBeNull();
    expect(screen.getByRole("switch")).toBeChecked();
    expect(screen.getByRole("radio", { name: /Ultra/ })).toHaveAttribute("aria-checked", "true");
    fireEvent.click(screen.getByRole("radio", { name: /Balanced/ }));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Finish" })));

    expect(page.called("set_prefs").map((call) => call.args)).toEqual([
      { prefs: { gameDir: "/games/WoW", realm: "coldspire", duskglass: true, pendingPreset: "balanced" } },
    ]);
    expect(await screen.findByRole("navigation")).toBeInTheDocument();
    expect(page.called("play").map((call) => call.args)).toEqual([{ launch: false }]);
  });

  it.each([
    { machine: "with a GPU", gpu: true, offered: /Ultra/, preset: "ultra" },
    { machine: "that does not say", gpu: undefined, offered: /Ultra/, preset: "ultra" },
    { machine: "without a GPU", gpu: false, offered: /Performance/, preset: "performance" },
  ])("offers the preset of a machine $machine and saves it", async ({ gpu, offered, preset }) => {
    const status = firstRun();
    const page = await renderApp(status, { gpu, answers: { find_games: () => ({ ok: [good("/games/WoW")] }), ...keptPrefs(status) } });
    await screen.findByRole("heading", { name: "Welcome to Morvathen" });
    next();
    await screen.findByText("/games/WoW");
    next();
    next();
    expect(screen.getByRole("radio", { name: offered })).toHaveAttribute("aria-checked", "true");
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Finish" })));
    const saved = page.called("set_prefs").map((call) => (call.args.prefs as { pendingPreset?: string }).pendingPreset);
    expect(saved).toEqual([preset]);
  });

  it("cannot go on with a folder that is not the right client", async () => {
    await renderApp(firstRun(), { answers: { find_games: () => ({ ok: [notWotlk("/old/WoW")] }) } });
    await screen.findByRole("heading", { name: "Welcome to Morvathen" });
    next();
    await screen.findByText("/old/WoW");
    fireEvent.click(candidates()[0]!);
    expect(candidates()[0]).toHaveAttribute("aria-selected", "true");
    expect(candidates()[0]).toHaveClass("candidate-bad");
    expect(screen.getByRole("button", { name: "Next" })).toBeDisabled();
  });

  it.each([
    {
      language: "en",
      words:
        "The launcher cannot write here (read-only, or another user's folder): give your account the right to change it, or move the game into a folder of your own",
    },
    {
      language: "fr",
      words:
        "Le lanceur ne peut pas écrire ici (dossier en lecture seule ou d’un autre utilisateur) : donnez à votre compte le droit de le modifier, ou déplacez le jeu dans un dossier à vous",
    },
  ])("says in $language why a chosen folder the launcher cannot write in cannot be taken", async ({ language, words }) => {
    const status = sampleSnapshot({ gameDir: null, language });
    await renderApp(status, {
      answers: {
        find_games: () => ({ ok: [] }),
        check_game: (args) => ({ ok: { ...notWotlk(String(args.path)), problem: "folderReadOnly" } }),
      },
      picked: () => "/games/ReadOnly",
    });
    fireEvent.click(await screen.findByRole("button", { name: /^(Get started|Commencer)$/ }));
    const browse = await screen.findByRole("button", { name: /^(Choose another folder|Choisir un autre dossier)…$/ });
    await act(async () => fireEvent.click(browse));
    expect(candidates()[0]).toHaveClass("candidate-bad");
    expect(candidates()[0]).toHaveTextContent(words);
    expect(screen.getByRole("button", { name: /^(Next|Suivant)$/ })).toBeDisabled();
  });

  it("puts a chosen folder at the top in place of its old entry, and says when nothing was found", async () => {
    const found: GameCheck[] = [];
    const page = await renderApp(firstRun(), {
      answers: {
        find_games: () => ({ ok: found }),
        check_game: (args) => ({ ok: good(String(args.path)) }),
      },
      picked: () => "/games/Chosen",
    });
    await screen.findByRole("heading", { name: "Welcome to Morvathen" });
    next();
    expect(await screen.findByText("No World of Warcraft 3.3.5a folder was found. Choose it yourself:")).toBeInTheDocument();

    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Choose another folder…" })));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Choose another folder…" })));
    expect(candidates().map((option) => option.textContent)).toEqual([expect.stringContaining("/games/Chosen")]);
    expect(candidates()[0]).toHaveAttribute("aria-selected", "true");
    expect(page.called("check_game").map((call) => call.args)).toEqual([{ path: "/games/Chosen" }, { path: "/games/Chosen" }]);
    expect(screen.getByRole("button", { name: "Next" })).toBeEnabled();
  });

  it("opens the folder picker beside the game found, and anywhere when none was", async () => {
    const starts: (string | undefined)[] = [];
    const picked = (start?: string) => {
      starts.push(start);
      return null;
    };
    await renderApp(firstRun(), { answers: { find_games: () => ({ ok: [notWotlk("/old/WoW"), good("/games/WoW")] }) }, picked });
    await screen.findByRole("heading", { name: "Welcome to Morvathen" });
    next();
    await screen.findByText("/games/WoW");
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Choose another folder…" })));
    cleanup();

    await renderApp(firstRun(), { answers: { find_games: () => ({ ok: [] }) }, picked });
    await screen.findByRole("heading", { name: "Welcome to Morvathen" });
    next();
    await screen.findByText("No World of Warcraft 3.3.5a folder was found. Choose it yourself:");
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Choose another folder…" })));
    expect(starts).toEqual(["/games", undefined]);
  });

  it("with a folder chosen before, asks for the folder only and saves only it", async () => {
    const base = sampleSnapshot({}, { game: { path: "/gone", ok: false, locale: null, problem: "missing" } });
    const page = await renderApp(base, {
      answers: { find_games: () => ({ ok: [good("/games/WoW")] }), ...keptPrefs(base), play: () => ({ ok: null }) },
    });
    expect(await screen.findByRole("heading", { name: "Where is World of Warcraft?" })).toBeInTheDocument();
    await screen.findByText("/games/WoW");
    expect(screen.queryByRole("button", { name: "Back" })).toBeNull();
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Finish" })));
    expect(page.called("set_prefs").map((call) => call.args)).toEqual([{ prefs: { gameDir: "/games/WoW" } }]);
  });

  it("shows the comparison carousel in the graphics step when the build carries pictures", async () => {
    scenes.list = TEN_SCENES.slice(0, 2);
    const status = firstRun();
    await renderApp(status, { answers: { find_games: () => ({ ok: [good("/games/WoW")] }), ...keptPrefs(status) } });
    await screen.findByRole("heading", { name: "Welcome to Morvathen" });
    next();
    await screen.findByText("/games/WoW");
    next();
    next();
    expect(await screen.findByRole("slider", { name: "Without / With Duskglass" })).toBeInTheDocument();
    expect(document.querySelectorAll(".carousel-dot")).toHaveLength(2);
  });

  it("has no graphics step on macOS", async () => {
    const status = firstRun();
    const page = await renderApp(status, {
      userAgent: MAC,
      answers: { find_games: () => ({ ok: [good("/games/WoW")] }), ...keptPrefs(status), play: () => ({ ok: null }) },
    });
    await screen.findByRole("heading", { name: "Welcome to Morvathen" });
    next();
    await screen.findByText("/games/WoW");
    expect(screen.getByRole("button", { name: "Choose an app…" })).toBeInTheDocument();
    next();
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Finish" })));
    expect(page.called("set_prefs")).toHaveLength(1);
  });
});
