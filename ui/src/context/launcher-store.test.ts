import { afterEach, describe, expect, it, vi } from "vitest";
import type { DuskglassSettings, News, Outcome } from "../bridge";
import { deferred, err, fakeBackend, ok } from "../testing/fake-backend";
import { sampleRealm, sampleSnapshot } from "../testing/fixtures";
import { LauncherStore, LONG_UPDATE_MS, SETTINGS_WRITE_DELAY_MS } from "./launcher-store";

function makeStore(handlers: Parameters<typeof fakeBackend>[0]) {
  const fake = fakeBackend(handlers);
  const raised: string[] = [];
  const store = new LauncherStore(fake.backend, (text) => raised.push(text));
  return { store, raised, ...fake };
}

const settings: DuskglassSettings = { schema: null, presets: null, values: { Density: "0.5" }, path: "/g/MistShade.ini" };

describe("long-action guard", () => {
  it("starts nothing while an action runs", async () => {
    const play = deferred<Outcome<null>>();
    const { store, called } = makeStore({
      play: () => play.promise,
      install_duskglass: () => ok(null),
      status: () => ok(sampleSnapshot()),
      read_settings: () => ok(settings),
    });

    const first = store.play(true);
    expect(store.getState().busy).toBe(true);
    expect(await store.play(true)).toBe(false);
    expect(await store.install()).toBe(false);
    expect(called("play")).toHaveLength(1);
    expect(called("install_duskglass")).toHaveLength(0);

    store.progressed({ step: "patch", name: "patch-Z.MPQ", done: 1, total: 2, speed: 0, index: 0, count: 1 });
    play.resolve(ok(null));
    expect(await first).toBe(true);
    expect(store.getState()).toMatchObject({ busy: false, progress: null, error: null });
    expect(await store.install()).toBe(true);
  });

  it.each([
    { name: "play with launch", run: (s: LauncherStore) => s.play(true), lastWasPlay: true },
    { name: "update without launch", run: (s: LauncherStore) => s.update(), lastWasPlay: false },
    { name: "install", run: (s: LauncherStore) => s.install(), lastWasPlay: false },
  ])("a paused $name sets paused and lastWasPlay $lastWasPlay", async ({ run, lastWasPlay }) => {
    const { store } = makeStore({ play: () => err("paused|"), install_duskglass: () => err("paused|") });
    expect(await run(store)).toBe(false);
    expect(store.getState()).toMatchObject({ paused: true, lastWasPlay, error: null, busy: false });
  });

  it("resumes with the paused action's launch", async () => {
    const { store, called } = makeStore({
      play: () => err("paused|"),
    });
    await store.play(true);
    await store.resume();
    expect(called("play").map((call) => call.args)).toEqual([{ launch: true }, { launch: true }]);
    expect(store.getState().paused).toBe(true);
  });

  it("a cancel stops the running action as a pause does and offers nothing to continue", async () => {
    const play = deferred<Outcome<null>>();
    const { store, called } = makeStore({ play: () => play.promise, pause: () => ok(null) });
    const running = store.play(true);
    await store.cancel();
    expect(called("pause")).toHaveLength(1);
    play.resolve(err("paused|"));
    expect(await running).toBe(false);
    expect(store.getState()).toMatchObject({ paused: false, error: null, busy: false });

    // A pause after it is a pause again, and a cancel then forgets it without a command.
    const next = deferred<Outcome<null>>();
    const { store: second, called: calledSecond } = makeStore({ play: () => next.promise });
    const paused = second.play(true);
    next.resolve(err("paused|"));
    await paused;
    expect(second.getState().paused).toBe(true);
    await second.cancel();
    expect(second.getState().paused).toBe(false);
    expect(calledSecond("pause")).toHaveLength(0);
  });

  it("keeps any other failure as the error and clears paused", async () => {
    let answer: Outcome<null> = err("paused|");
    const { store } = makeStore({ play: () => answer });
    await store.play(true);
    answer = err("notGame|noWow");
    await store.play(true);
    expect(store.getState()).toMatchObject({ error: "notGame|noWow", paused: false, busy: false });
  });

  it.each([
    { afterPlay: "minimize", launch: true, action: ["minimize"] },
    { afterPlay: "close", launch: true, action: ["close"] },
    { afterPlay: "stay", launch: true, action: [] },
    { afterPlay: "minimize", launch: false, action: [] },
  ] as const)("after a play ($launch) with afterPlay $afterPlay the window does $action", async ({ afterPlay, launch, action }) => {
    const { store, windowActions, called } = makeStore({
      play: () => ok(null),
      status: () => ok(sampleSnapshot({ afterPlay })),
      read_settings: () => ok(settings),
    });
    expect(await store.play(launch)).toBe(true);
    expect(windowActions).toEqual(action);
    expect(called("status")[0]?.args).toEqual({ refresh: false });
    expect(store.getState().settings).toEqual(settings);
    // When the game ends, a window minimised for it comes back; one the player left stays.
    store.gameRunning(true);
    store.gameRunning(false);
    expect(windowActions).toEqual(action[0] === "minimize" ? ["minimize", "raise"] : action);
    store.gameRunning(false);
    expect(windowActions.filter((done) => done === "raise").length).toBeLessThanOrEqual(1);
  });
});

describe("reading", () => {
  it("a failed refresh keeps the last snapshot and records the error", async () => {
    let answer: Outcome<unknown> = ok(sampleSnapshot());
    const { store } = makeStore({ status: () => answer });
    await store.refresh(true);
    const first = store.getState().status;
    answer = err("other|snapshot failed");
    expect(await store.refresh(false)).toBe(false);
    expect(store.getState()).toMatchObject({ status: first, error: "other|snapshot failed" });
    answer = ok(sampleSnapshot());
    await store.refresh(false);
    expect(store.getState().error).toBeNull();
  });

  it("unreadable settings become null; a failed account load keeps the account", async () => {
    const { store } = makeStore({ read_settings: () => err("notInstalled|"), account_details: () => err("offline|") });
    await store.loadSettings();
    await store.loadAccount("en");
    expect(store.getState()).toMatchObject({ settings: null, account: null });
  });

  it.each([
    ["en", "en"],
    ["zh-TW", "zh"],
    ["zh-CN", "zh"],
  ])("asks the site for the account in %s as %s", async (language, locale) => {
    const { store, called } = makeStore({ account_details: () => ok(null) });
    await store.loadAccount(language);
    expect(called("account_details").map((call) => call.args)).toEqual([{ locale }]);
  });

  it("news: kept on failure, an empty record when there was none", async () => {
    const news: News = { updated: "x", announcements: [], changelog: [] };
    let answer: Outcome<unknown> = err("offline|");
    const { store } = makeStore({ news: () => answer });
    await store.loadNews();
    expect(store.getState().news).toEqual({ updated: "", announcements: [], changelog: [] });
    answer = ok(news);
    await store.loadNews();
    answer = err("offline|");
    await store.loadNews();
    expect(store.getState().news).toBe(news);
  });

  it.each([
    {
      name: "updates when all conditions hold",
      snapshot: sampleSnapshot({ autoUpdate: true }, { pending: [{ kind: "patch", name: "p", size: 1, from: null, to: "1" }] }),
      plays: 1,
    },
    { name: "not without pending steps", snapshot: sampleSnapshot({ autoUpdate: true }), plays: 0 },
    {
      name: "not when autoUpdate is off",
      snapshot: sampleSnapshot({ autoUpdate: false }, { pending: [{ kind: "realmlist", name: "r", size: 0, from: null, to: null }] }),
      plays: 0,
    },
    {
      name: "not while the game runs",
      snapshot: sampleSnapshot(
        { autoUpdate: true },
        { running: true, pending: [{ kind: "realmlist", name: "r", size: 0, from: null, to: null }] },
      ),
      plays: 0,
    },
    {
      name: "not without a good game",
      snapshot: sampleSnapshot(
        { autoUpdate: true, gameDir: null },
        { pending: [{ kind: "realmlist", name: "r", size: 0, from: null, to: null }] },
      ),
      plays: 0,
    },
  ])("page start $name", async ({ snapshot, plays }) => {
    const { store, called } = makeStore({
      status: () => ok(snapshot),
      read_settings: () => ok(settings),
      news: () => ok({ updated: "", announcements: [], changelog: [] }),
      play: () => ok(null),
    });
    await store.start();
    expect(
      called("status")
        .slice(0, 2)
        .map((c) => c.args),
    ).toEqual([{ refresh: false }, { refresh: true }]);
    expect(called("news")).toHaveLength(1);
    expect(called("play").map((c) => c.args)).toEqual(plays ? [{ launch: false }] : []);
  });
});

describe("the update the launcher runs as it opens", () => {
  it.each([
    { name: "tells what it brought", steps: [{ step: "patch", name: "patch-4.MPQ" }], told: [["patch-4.MPQ"]] },
    { name: "says nothing when it brought nothing", steps: [], told: [] },
  ] as const)("$name", async ({ steps, told }) => {
    const pending = [{ kind: "patch", name: "patch-4.MPQ", size: 4, from: null, to: null }] as const;
    const fake = fakeBackend({
      status: () => ok(sampleSnapshot({ autoUpdate: true }, { pending: [...pending] })),
      read_settings: () => ok(settings),
      news: () => ok({ updated: "", announcements: [], changelog: [] }),
      play: () => {
        for (const { step, name } of steps) store.progressed({ step, name, done: 0, total: 4, speed: 0, index: 0, count: 1 });
        return ok(null);
      },
    });
    const heard: string[][] = [];
    const store = new LauncherStore(
      fake.backend,
      () => {},
      () => {},
      (run) => heard.push(run.map((one) => one.name)),
    );
    await store.start();
    expect(heard).toEqual(told);
  });
});

describe("a realm a desktop action asks to play", () => {
  const feed = sampleSnapshot().feed;
  const twoRealms = (realm: string) =>
    sampleSnapshot(
      { realm, autoUpdate: true },
      {
        feed: { ...feed, realms: [sampleRealm("morvathen"), sampleRealm("coldspire")] },
        pending: [{ kind: "realmlist", name: "r", size: 0, from: null, to: null }],
      },
    );

  function makeRealmStore(play: () => Promise<Outcome<null>> | Outcome<null> = () => ok(null)) {
    let snapshot = twoRealms("morvathen");
    return makeStore({
      status: () => ok(snapshot),
      read_settings: () => ok(settings),
      news: () => ok({ updated: "", announcements: [], changelog: [] }),
      set_prefs: (args) => {
        snapshot = twoRealms((args as { prefs: { realm: string } }).prefs.realm);
        return ok(snapshot);
      },
      play,
    });
  }

  it("is played at page start in place of the start's own update, after switching to it", async () => {
    const { store, called } = makeRealmStore();
    await store.start("coldspire");
    expect(called("set_prefs").map((c) => c.args)).toEqual([{ prefs: { realm: "coldspire" } }]);
    expect(called("play").map((c) => c.args)).toEqual([{ launch: true }]);
    expect(store.getState().status?.currentRealm).toBe("coldspire");
  });

  it("the current realm is played without a switch", async () => {
    const { store, called } = makeRealmStore();
    await store.refresh(false);
    expect(await store.playOn("morvathen")).toBe(true);
    expect(called("set_prefs")).toHaveLength(0);
    expect(called("play")).toHaveLength(1);
  });

  it("an unknown realm plays nothing and says which it was", async () => {
    const { store, called, raised } = makeRealmStore();
    await store.start("atlantis");
    expect(called("set_prefs")).toHaveLength(0);
    expect(called("play")).toHaveLength(0);
    expect(raised).toEqual(["unknownRealm|atlantis"]);
  });

  it("asked during another action, it plays once that one has ended", async () => {
    const update = deferred<Outcome<null>>();
    let plays = 0;
    const { store, called } = makeRealmStore(() => (++plays === 1 ? update.promise : ok(null)));
    await store.refresh(false);
    const first = store.update();
    expect(await store.playOn("coldspire")).toBe(false);
    expect(called("play")).toHaveLength(1);
    update.resolve(ok(null));
    await first;
    await vi.waitFor(() => expect(called("play").map((c) => c.args)).toEqual([{ launch: false }, { launch: true }]));
    expect(called("set_prefs").map((c) => c.args)).toEqual([{ prefs: { realm: "coldspire" } }]);
  });
});

describe("writes", () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it("set_prefs sends only the changes and takes the new snapshot", async () => {
    const changed = sampleSnapshot({ downloadLimit: 2_000_000 });
    const { store, called, raised } = makeStore({ set_prefs: () => ok(changed) });
    expect(await store.setPrefs({ downloadLimit: 2_000_000 })).toBe(true);
    expect(called("set_prefs")[0]?.args).toEqual({ prefs: { downloadLimit: 2_000_000 } });
    expect(store.getState().status).toBe(changed);
    expect(raised).toEqual([]);
  });

  it("a failed set_prefs raises launcher-error and keeps the snapshot", async () => {
    const { store, raised } = makeStore({ set_prefs: () => err("other|invalid type: null") });
    expect(await store.setPrefs({ realm: null as unknown as string })).toBe(false);
    expect(raised).toEqual(["other|invalid type: null"]);
    expect(store.getState().status).toBeNull();
  });

  it("a sign-in takes the new snapshot and hands a failure back untouched", async () => {
    const signedIn = sampleSnapshot({ signedInAs: "Arthas" });
    let answer: Outcome<unknown> = err("totpRequired|");
    const { store, called, raised } = makeStore({ account_login: () => answer });
    expect(await store.signIn("arthas", "secret", null)).toEqual(err("totpRequired|"));
    expect(store.getState().status).toBeNull();
    answer = ok(signedIn);
    expect((await store.signIn("arthas", "secret", "123456")).ok).toBe(true);
    expect(called("account_login").map((c) => c.args)).toEqual([
      { username: "arthas", password: "secret", code: null },
      { username: "arthas", password: "secret", code: "123456" },
    ]);
    expect(store.getState().status).toBe(signedIn);
    expect(raised).toEqual([]);
  });

  it("tells once when a snapshot ends a sign-in the player did not end", async () => {
    const signedIn = sampleSnapshot({ signedInAs: "Arthas" });
    // The saved state, and what the site's check (a refreshed status) makes of it.
    let saved = signedIn;
    let checked = signedIn;
    const fake = fakeBackend({
      status: (args) => {
        if (args.refresh) saved = checked;
        return ok(saved);
      },
      account_details: () => ok(null),
      account_logout: () => ok((saved = sampleSnapshot())),
      account_login: () => ok((saved = signedIn)),
      read_settings: () => ok(settings),
      news: () => ok({ updated: "", announcements: [], changelog: [] }),
    });
    let told = 0;
    const store = new LauncherStore(
      fake.backend,
      () => {},
      () => told++,
    );
    // At page start the site's check ends the sign-in that the saved state still holds.
    checked = sampleSnapshot();
    await store.start();
    expect(store.getState().status?.prefs.signedInAs).toBeNull();
    expect(told).toBe(1);
    await store.refresh(true);
    expect(told).toBe(1);

    // Later the site refuses the token: the back end answers no details and is signed out.
    saved = signedIn;
    await store.refresh(false);
    saved = sampleSnapshot();
    await store.loadAccount("en");
    expect(store.getState().status?.prefs.signedInAs).toBeNull();
    expect(told).toBe(2);

    // Signing in and then out by the player's own hand is not news.
    await store.signIn("arthas", "secret", null);
    await store.signOut();
    expect(store.getState().status?.prefs.signedInAs).toBeNull();
    expect(told).toBe(2);
  });

  it("a sign-out takes the new snapshot; a failed one raises launcher-error", async () => {
    const signedOut = sampleSnapshot();
    const good = makeStore({ account_logout: () => ok(signedOut) });
    expect(await good.store.signOut()).toBe(true);
    expect(good.store.getState().status).toBe(signedOut);

    const bad = makeStore({ account_logout: () => err("offline|") });
    expect(await bad.store.signOut()).toBe(false);
    expect(bad.raised).toEqual(["offline|"]);
  });

  it("batches setting edits into one write after they rest", async () => {
    vi.useFakeTimers();
    const { store, called, raised } = makeStore({
      read_settings: () => ok(settings),
      write_settings: () => err("cannotWrite|MistShade.ini"),
    });
    await store.loadSettings();

    store.writeSettings({ Density: "1" });
    vi.advanceTimersByTime(SETTINGS_WRITE_DELAY_MS - 1);
    store.writeSettings({ Density: "1.5", Haze: "0.2" });
    expect(store.getState().settings?.values).toEqual({ Density: "1.5", Haze: "0.2" });
    vi.advanceTimersByTime(SETTINGS_WRITE_DELAY_MS - 1);
    expect(called("write_settings")).toHaveLength(0);

    await vi.advanceTimersByTimeAsync(1);
    expect(called("write_settings").map((c) => c.args)).toEqual([{ values: { Density: "1.5", Haze: "0.2" } }]);
    expect(raised).toEqual(["cannotWrite|MistShade.ini"]);

    await vi.advanceTimersByTimeAsync(SETTINGS_WRITE_DELAY_MS * 4);
    expect(called("write_settings")).toHaveLength(1);
  });

  it("shows what write_settings answers, with edits made meanwhile over it", async () => {
    vi.useFakeTimers();
    const written = deferred<Outcome<DuskglassSettings>>();
    // The back end clamps the density it was sent.
    const { store } = makeStore({ read_settings: () => ok(settings), write_settings: () => written.promise });
    await store.loadSettings();
    store.writeSettings({ Density: "9" });
    await vi.advanceTimersByTimeAsync(SETTINGS_WRITE_DELAY_MS);
    store.writeSettings({ Haze: "0.3" });
    written.resolve(ok({ ...settings, values: { Density: "4", Haze: "0.1" } }));
    await vi.advanceTimersByTimeAsync(0);
    expect(store.getState().settings?.values).toEqual({ Density: "4", Haze: "0.3" });
    vi.useRealTimers();
  });
});

describe("events", () => {
  it("a long action keeps the plan steps its progress named, each once, and the next starts afresh", async () => {
    const play = deferred<Outcome<null>>();
    const { store } = makeStore({ play: () => play.promise, status: () => ok(sampleSnapshot()), read_settings: () => ok(settings) });
    const event = (step: string, name: string) =>
      store.progressed({ step: step as "patch", name, done: 0, total: 1, speed: 0, index: 0, count: 1 });
    // Outside an action, progress is shown but not kept.
    event("patch", "patch-A.MPQ");
    const first = store.update();
    event("patch", "patch-4.MPQ");
    event("patch", "patch-4.MPQ");
    event("file", "Wow.exe");
    event("done", "");
    play.resolve(ok(null));
    await first;
    expect(store.lastStepsRun).toEqual([
      { kind: "patch", name: "patch-4.MPQ" },
      { kind: "file", name: "Wow.exe" },
    ]);
    // The next action ran nothing: the first one's steps are not its own.
    expect(await store.update()).toBe(true);
    expect(store.lastStepsRun).toEqual([]);
  });

  it("game sets running on the snapshot", async () => {
    const { store } = makeStore({ status: () => ok(sampleSnapshot()) });
    store.gameRunning(true);
    expect(store.getState().status).toBeNull();
    await store.refresh(false);
    store.gameRunning(true);
    expect(store.getState().status?.running).toBe(true);
  });
});

describe("an update that ran long", () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    { name: "is told with what it brought", launch: false, took: LONG_UPDATE_MS, steps: ["patch-4.MPQ"], told: [["patch-4.MPQ"]] },
    { name: "is not told when it was short", launch: false, took: LONG_UPDATE_MS - 1, steps: ["patch-4.MPQ"], told: [] },
    { name: "is not told when it brought nothing", launch: false, took: LONG_UPDATE_MS, steps: [], told: [] },
    { name: "is not told when the game starts after it", launch: true, took: LONG_UPDATE_MS, steps: ["patch-4.MPQ"], told: [] },
  ])("$name", async ({ launch, took, steps, told }) => {
    let now = 1_000;
    vi.spyOn(Date, "now").mockImplementation(() => now);
    const { store } = makeStore({
      status: () => ok(sampleSnapshot()),
      read_settings: () => ok(settings),
      play: () => {
        for (const name of steps) store.progressed({ step: "patch", name, done: 0, total: 4, speed: 0, index: 0, count: 1 });
        now += took;
        return ok(null);
      },
    });
    const heard: string[][] = [];
    store.onLongUpdateDone((run) => heard.push(run.map((one) => one.name)));
    await store.play(launch);
    expect(heard).toEqual(told);
  });
});
