import { describe, expect, it } from "vitest";
import { deferred, err, fakeBackend, ok } from "../testing/fake-backend";
import { LauncherUpdater } from "./launcher-updater";

function updater(answers: { check?: () => unknown; install?: () => unknown }, running = { game: false, action: false }, packaged = false) {
  const raised: string[] = [];
  const backend = fakeBackend({
    launcher_update: (args) => ((args.install ? answers.install : answers.check)?.() ?? ok(null)) as never,
  });
  const subject = new LauncherUpdater(backend.backend.invoke, {
    gameRunning: () => running.game,
    longActionRunning: () => running.action,
    raiseError: (text) => raised.push(text),
    packaged: () => packaged,
  });
  return { subject, backend, raised, running };
}

const installs = (calls: { args: Record<string, unknown> }[]) => calls.filter((call) => call.args.install === true).length;

describe("the launcher's own update", () => {
  it("installs a found version once, and not while the game runs or a job works", async () => {
    const { subject, backend, running } = updater({ check: () => ok("0.2.0"), install: () => deferred().promise });
    await subject.check();
    running.game = true;
    subject.installWhenFree();
    running.game = false;
    running.action = true;
    subject.installWhenFree();
    expect(installs(backend.called("launcher_update"))).toBe(0);

    running.action = false;
    subject.installWhenFree();
    subject.installWhenFree();
    expect(installs(backend.called("launcher_update"))).toBe(1);
    expect(subject.getState()).toMatchObject({ version: "0.2.0", installing: true });
  });

  it("only tells of a newer version when the system's package manager owns the install", async () => {
    const { subject, backend } = updater({ check: () => ok("0.2.0"), install: () => deferred().promise }, undefined, true);
    await subject.check();
    subject.installWhenFree();
    expect(installs(backend.called("launcher_update"))).toBe(0);
    expect(subject.getState()).toMatchObject({ version: "0.2.0", installing: false });
  });

  it("tries a failed automatic install only once and keeps quiet about it", async () => {
    const { subject, backend, raised } = updater({ check: () => ok("0.2.0"), install: () => err("other|signature") });
    await subject.check();
    subject.installWhenFree();
    await Promise.resolve();
    await Promise.resolve();
    subject.installWhenFree();
    expect(installs(backend.called("launcher_update"))).toBe(1);
    expect(subject.getState().installing).toBe(false);
    expect(raised).toEqual([]);
  });

  it("reports a failed install that the player asked for", async () => {
    const { subject, raised } = updater({ check: () => ok("0.2.0"), install: () => err("busy|") });
    await subject.check();
    await subject.install(true);
    expect(raised).toEqual(["busy|"]);
  });

  it("reports the failure of an automatic install that the player then asked for", async () => {
    const failure = deferred<unknown>();
    const { subject, backend, raised } = updater({ check: () => ok("0.2.0"), install: () => failure.promise });
    await subject.check();
    subject.installWhenFree();
    const asked = subject.install(true);
    expect(installs(backend.called("launcher_update"))).toBe(1);
    failure.resolve(err("other|signature"));
    await asked;
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(raised).toEqual(["other|signature"]);
  });

  it("keeps what it knew when a check fails, and follows only the launcher's download", async () => {
    let answer = ok<string | null>("0.2.0") as unknown;
    const { subject } = updater({ check: () => answer, install: () => deferred().promise });
    await subject.check();
    answer = err("offline|");
    await subject.check();
    expect(subject.getState().version).toBe("0.2.0");

    void subject.install(true);
    subject.progressed({ step: "patch", name: "x", done: 5, total: 10, speed: 0, index: 0, count: 1 });
    expect(subject.getState().progress).toBeNull();
    subject.progressed({ step: "launcher", name: "0.2.0", done: 5, total: 10, speed: 0, index: 0, count: 1 });
    expect(subject.getState().progress).toEqual({ done: 5, total: 10 });
  });
});
