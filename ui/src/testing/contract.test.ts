import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createServer, type Server } from "node:https";
import type { ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { fileURLToPath } from "node:url";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { DuskglassFeed, DuskglassSettings, Prefs } from "../bridge/commands";
import type { Reply } from "../bridge/transport";
import { FakeLauncher } from "./fake-launcher";
import { samplePrefs, sampleRealm, sampleSnapshot } from "./fixtures";

// The same calls against the tests' back end and the real headless host of the test build:
// their answers must agree member by member, or the page's tests prove nothing.

const REPOSITORY = resolve(fileURLToPath(new URL("../../../", import.meta.url)));
const BUILD = resolve(REPOSITORY, process.env.MORVATHEN_TEST_BUILD ?? "build/asan");
const HOST = join(BUILD, "bin/morvathen-host");
// A site that refuses connections at once: the host runs offline on its built-in feed.
const OFFLINE_SITE = "https://127.0.0.1:9";
// The host's data folder is named after the site's host, its labels reversed.
const DATA_FOLDER = "config/1.0.0.127.launcher";
const STARTUP_DEADLINE_MS = 120_000;

const documents = (name: string): unknown =>
  JSON.parse(readFileSync(join(REPOSITORY, "core/duskglass/documents", name), "utf8")) as unknown;

/** The state both back ends start from. `GAME` in a text stands for the game folder. */
interface Start {
  prefs?: Partial<Prefs>;
  /** The mod in the game folder: its version, its settings and the versions its backups hold. */
  mod?: { version: string; values: Record<string, string>; backups?: string[] };
  /** A site that publishes a release of the mod and holds its package's download, then has none. */
  site?: true;
}

type Call = [command: string, args?: Record<string, unknown>];
/** A long call, and calls made while it waits on the site's held download. */
interface During {
  during: Call;
  calls: Call[];
}
type Step = Call | During;

interface Case {
  name: string;
  start: Start;
  calls: Step[];
}

const CASES: Case[] = [
  {
    name: "no game folder",
    start: { prefs: { gameDir: null } },
    calls: [
      ["status", { refresh: false }],
      ["read_settings"],
      ["write_settings", { values: { Quality: "2" } }],
      ["uninstall_duskglass"],
      ["rollback_duskglass"],
      ["check_game", { path: "GAME/nowhere" }],
      ["set_prefs", { prefs: { duskglass: "yes" } }],
      ["set_prefs", { prefs: { downloadLimit: 1.5 } }],
      ["set_prefs", { prefs: { downloadLimit: -1 } }],
      ["set_prefs", { prefs: { afterPlay: 3, realm: 5 } }],
      ["set_prefs", { prefs: { accountName: 'Art"has' } }],
      ["set_prefs", { prefs: 5 }],
      ["set_prefs", { prefs: { realm: "atlantis", unknownMember: 1 } }],
      ["install_duskglass"],
      ["status", { refresh: false }],
    ],
  },
  {
    name: "a client without the mod",
    start: { prefs: { gameDir: "GAME" } },
    calls: [
      ["status", { refresh: false }],
      ["check_game", { path: "GAME" }],
      ["check_game", { path: "GAME/Data" }],
      ["read_settings"],
      ["rollback_duskglass"],
      ["set_prefs", { prefs: { duskglass: false } }],
      ["uninstall_duskglass"],
      ["status", { refresh: false }],
      ["account_login", { username: "Arthas", password: "frostmourne", code: null }],
      ["install_duskglass"],
      ["set_prefs", { prefs: { gameDir: "GAME/nowhere", cacheClearedFor: "x" } }],
    ],
  },
  {
    name: "the mod installed with one backup",
    start: { prefs: { gameDir: "GAME" }, mod: { version: "1.4.0", values: { Quality: "3", PlainGame: "0" }, backups: ["1.3.2"] } },
    calls: [
      ["status", { refresh: false }],
      ["read_settings"],
      ["set_prefs", { prefs: { duskglass: false } }],
      ["read_settings"],
      ["set_prefs", { prefs: { autoUpdate: true } }],
      ["set_prefs", { prefs: { duskglass: true } }],
      ["write_settings", { values: { Quality: "1" } }],
      ["rollback_duskglass"],
      ["status", { refresh: false }],
      ["rollback_duskglass"],
      ["uninstall_duskglass"],
      ["read_settings"],
      ["status", { refresh: false }],
    ],
  },
  {
    name: "the mod installed and switched off",
    start: { prefs: { gameDir: "GAME", duskglass: false }, mod: { version: "1.4.0", values: { Enable: "1", PlainGame: "1" } } },
    calls: [
      ["status", { refresh: false }],
      ["write_settings", { values: { PlainGame: "0" } }],
      ["status", { refresh: false }],
      ["set_prefs", { prefs: { duskglass: true } }],
      ["read_settings"],
      ["rollback_duskglass"],
    ],
  },
  {
    name: "a long action under way, then a package the site does not serve",
    start: { prefs: { gameDir: "GAME" }, site: true },
    calls: [
      ["status", { refresh: true }],
      {
        during: ["install_duskglass"],
        calls: [["uninstall_duskglass"], ["rollback_duskglass"], ["install_duskglass"], ["set_prefs", { prefs: { autoUpdate: true } }]],
      },
      ["status", { refresh: false }],
    ],
  },
];

/** The release the site publishes; its package is never served. */
const release = (base: string): DuskglassFeed => ({
  version: "1.5.0",
  date: "2026-12-18 18:00",
  url: `${base}/patches/duskglass/Duskglass-1.5.0.zip`,
  size: 7340032,
  sha256: "0".repeat(64),
  notes: "Softer fog.",
  source: `${base}/duskglass/source`,
  credits: "The Duskglass team",
});

/** An HTTPS site with a feed and the mod's release, which holds each package request until let go. */
class Site {
  private server: Server | null = null;
  private held: ServerResponse[] = [];
  private asked: () => void = () => {};
  base = "";
  /** Settled once the package was asked for. */
  packageAsked: Promise<void> = Promise.resolve();

  async start(key: string, cert: string): Promise<void> {
    this.packageAsked = new Promise((done) => (this.asked = done));
    const server = createServer({ key: readFileSync(key), cert: readFileSync(cert) }, (request, response) => {
      const path = (request.url ?? "/").split("?")[0]!;
      if (path.endsWith(".zip")) {
        this.held.push(response);
        this.asked();
        return;
      }
      const document = this.documents()[path];
      response.writeHead(document === undefined ? 404 : 200, { "Content-Type": "application/json" });
      response.end(JSON.stringify(document ?? { error: "notFound" }));
    });
    this.server = server;
    await new Promise<void>((done) => server.listen(0, "127.0.0.1", done));
    this.base = `https://127.0.0.1:${(server.address() as AddressInfo).port}`;
  }

  private documents(): Record<string, unknown> {
    const realm = (id: string) => ({ id, name: id, tagline: { en: id }, patches: [], image: `realms/${id}.webp`, accent: "gold" });
    return {
      "/patches/launcher/launcher.json": {
        realmlist: "logon.morvathen.example",
        realms: [realm("morvathen"), realm("coldspire")],
        patchesUrl: `${this.base}/patches/`,
        duskglass: { stable: `${this.base}/patches/duskglass/latest.json` },
      },
      "/patches/manifest.json": {},
      "/patches/duskglass/latest.json": release(this.base),
    };
  }

  /** Answers the held package requests: the package is not there. */
  letGo(): void {
    for (const response of this.held.splice(0)) response.writeHead(404).end();
  }

  async stop(): Promise<void> {
    this.letGo();
    const server = this.server;
    this.server = null;
    server?.closeAllConnections();
    await new Promise<void>((done) => (server ? server.close(() => done()) : done()));
  }
}

// The smallest client the game check accepts: a Wow.exe whose version block says 3.3.5.12340
// and the archives the check reads.
function makeClient(game: string): void {
  mkdirSync(join(game, "Data/enUS"), { recursive: true });
  const version = [0xbd, 0x04, 0xef, 0xfe, 0x00, 0x00, 0x01, 0x00, 0x03, 0x00, 0x03, 0x00, 0x34, 0x30, 0x05, 0x00];
  const exe = Buffer.concat([Buffer.from("MZ"), Buffer.alloc(200, 0x90), Buffer.from(version), Buffer.alloc(48)]);
  writeFileSync(join(game, "Wow.exe"), exe);
  writeFileSync(join(game, "Data/lichking.MPQ"), "MPQ");
  writeFileSync(join(game, "Data/enUS/locale-enUS.MPQ"), "MPQ");
}

const iniOf = (values: Record<string, string>) =>
  `[MistShade]\r\n${Object.entries(values)
    .map(([key, value]) => `${key}=${value}\r\n`)
    .join("")}`;

function write(path: string, text: string): void {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, text);
}

/** Puts the mod's files in the game folder as an install leaves them; a backup holds one file. */
function installMod(game: string, mod: NonNullable<Start["mod"]>): void {
  write(join(game, "version.dll"), "proxy");
  write(join(game, "MistShade.dll"), "effects");
  write(join(game, "Morvathen/duskglass.txt"), mod.version);
  write(join(game, "MistShade.ini"), iniOf(mod.values));
  for (const version of mod.backups ?? []) write(join(game, `Morvathen/backup/Duskglass-${version}/Duskglass/notes.txt`), version);
}

const withGame = <T>(value: T, game: string): T => JSON.parse(JSON.stringify(value).replaceAll("GAME", game)) as T;

/** The fake in the same state: the feed's realms, online or not, the same folder. */
function fakeFor(start: Start, game: string, siteBase: string): FakeLauncher {
  const prefs = withGame(samplePrefs(start.prefs), game);
  const mod = start.mod;
  const available = start.site ? release(siteBase) : null;
  const snapshot = sampleSnapshot(prefs, {
    online: start.site === true,
    game: prefs.gameDir === null ? null : { path: prefs.gameDir, ok: true, locale: "enUS", problem: null },
    duskglass: { installed: mod?.version ?? null, available, enabled: false, held: false, backup: (mod?.backups ?? []).length > 0 },
  });
  const settings: DuskglassSettings | null = mod
    ? { schema: documents("schema.json"), presets: documents("presets.json"), values: mod.values, path: join(game, "MistShade.ini") }
    : null;
  return new FakeLauncher(
    { ...snapshot, feed: { ...snapshot.feed, realms: [sampleRealm("morvathen"), sampleRealm("coldspire")] } },
    {
      settings,
      backups: mod?.backups,
      games: { [game]: { path: game, ok: true, locale: "enUS", problem: null } },
      unpublished: available ? [available.url] : [],
    },
  );
}

class Host {
  private child: ChildProcess | null = null;
  private address = "";

  async start(home: string, site: string, ca: string): Promise<void> {
    const child = spawn(join(REPOSITORY, "tests/support/own-processes.sh"), [HOST, "--serve", "0"], {
      cwd: REPOSITORY,
      detached: true,
      stdio: ["ignore", "pipe", "pipe"],
      env: {
        ...process.env,
        HOME: home,
        XDG_CONFIG_HOME: join(home, "config"),
        XDG_STATE_HOME: join(home, "state"),
        XDG_RUNTIME_DIR: home,
        MORVATHEN_SITE: site,
        MORVATHEN_CA_FILE: ca,
        ASAN_OPTIONS: "detect_leaks=0",
      },
    });
    this.child = child;
    let said = "";
    child.stderr?.on("data", (chunk: Buffer) => void (said += chunk.toString()));
    this.address = await new Promise<string>((done, failed) => {
      let out = "";
      const timer = setTimeout(
        () => failed(new Error(`the host did not serve within ${STARTUP_DEADLINE_MS} ms; it said:\n${out}${said}`)),
        STARTUP_DEADLINE_MS,
      );
      child.stdout?.on("data", (chunk: Buffer) => {
        out += chunk.toString();
        const serving = /\{"serving":"([^"]+)"\}/.exec(out);
        if (serving) {
          clearTimeout(timer);
          done(serving[1]!);
        }
      });
      child.on("exit", (code) => {
        clearTimeout(timer);
        failed(new Error(`the host ended (${code}) before serving; it said:\n${out}${said}`));
      });
    });
  }

  async call(cmd: string, args: Record<string, unknown>): Promise<Reply> {
    const response = await fetch(new URL("api/invoke", this.address), {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ cmd, args }),
    });
    return (await response.json()) as Reply;
  }

  async stop(): Promise<void> {
    const child = this.child;
    this.child = null;
    if (!child || child.exitCode !== null || child.pid === undefined) return;
    const ended = new Promise<void>((done) => child.once("exit", () => done()));
    process.kill(-child.pid, "SIGTERM");
    await ended;
  }
}

/** Masks what differs by nature: the temporary folder and the installation's identifier. */
function masked(reply: Reply, home: string): unknown {
  const text = JSON.stringify(reply).replaceAll(home, "<tmp>");
  const value = JSON.parse(text) as { ok?: { prefs?: { installId?: string } } };
  if (value.ok?.prefs?.installId !== undefined) value.ok.prefs.installId = "<id>";
  return value;
}

// A snapshot's members that the fake keeps by the back end's rules; the rest (the feed's
// contents, the plan, the patches, the version) the tests set as each case needs.
const SNAPSHOT_MEMBERS = ["prefs", "game", "online", "running", "currentRealm", "duskglass"];

function isSnapshot(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && "prefs" in value && "feed" in value;
}

/** The members compared: a snapshot's kept members and its members' names, else all of it. */
function compared(reply: unknown): unknown {
  const ok = (reply as { ok?: unknown }).ok;
  if (!isSnapshot(ok)) return reply;
  const kept = Object.fromEntries(SNAPSHOT_MEMBERS.map((name) => [name, ok[name]]));
  return { ok: { ...kept, members: Object.keys(ok).sort() } };
}

/** Every member where the two differ, by its path. */
function differences(host: unknown, fake: unknown, path: string): string[] {
  if (
    typeof host === "object" &&
    host !== null &&
    typeof fake === "object" &&
    fake !== null &&
    Array.isArray(host) === Array.isArray(fake)
  ) {
    const names = new Set([...Object.keys(host), ...Object.keys(fake)]);
    return [...names].flatMap((name) =>
      differences((host as Record<string, unknown>)[name], (fake as Record<string, unknown>)[name], `${path}.${name}`),
    );
  }
  return JSON.stringify(host) === JSON.stringify(fake) ? [] : [`${path}: host ${JSON.stringify(host)}, fake ${JSON.stringify(fake)}`];
}

/** Settles with the promise, or fails with what was awaited once the deadline passed. */
async function within<T>(promise: Promise<T>, what: string, ms = STARTUP_DEADLINE_MS): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const late = new Promise<never>(
    (_, failed) => (timer = setTimeout(() => failed(new Error(`${what} did not happen within ${ms} ms`)), ms)),
  );
  try {
    return await Promise.race([promise, late]);
  } finally {
    clearTimeout(timer);
  }
}

const host = new Host();
const site = new Site();
let home = "";
let certificates = "";

beforeAll(() => {
  certificates = mkdtempSync(join(tmpdir(), "morvathen-contract-site-"));
  execFileSync(
    "openssl",
    [
      ["req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"],
      ["-keyout", join(certificates, "key.pem"), "-out", join(certificates, "cert.pem"), "-days", "2"],
      ["-subj", "/CN=Morvathen contract site", "-addext", "subjectAltName=IP:127.0.0.1"],
      ["-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,digitalSignature,keyCertSign"],
    ].flat(),
    { stdio: "ignore" },
  );
});

afterAll(() => rmSync(certificates, { recursive: true, force: true }));

afterEach(async () => {
  await host.stop();
  await site.stop();
  if (home) rmSync(home, { recursive: true, force: true });
  home = "";
});

describe.skipIf(!existsSync(HOST))("the tests' back end and the real host", () => {
  it.each(CASES)(
    "answer alike: $name",
    async ({ start, calls }) => {
      home = mkdtempSync(join(tmpdir(), "morvathen-contract-"));
      const game = join(home, "game");
      makeClient(game);
      if (start.mod) installMod(game, start.mod);
      write(join(home, DATA_FOLDER, "prefs.json"), JSON.stringify(withGame(samplePrefs(start.prefs), game), null, 2));
      if (start.site) await site.start(join(certificates, "key.pem"), join(certificates, "cert.pem"));
      const fake = fakeFor(start, game, site.base);
      await host.start(home, start.site ? site.base : OFFLINE_SITE, start.site ? join(certificates, "cert.pem") : "");

      const found: string[] = [];
      const compare = async (step: string, [cmd, args = {}]: Call, real: Promise<Reply>) => {
        const faked = compared(masked(fake.answer(cmd, withGame(args, game)), home));
        found.push(...differences(compared(masked(await real, home)), faked, `${step} ${cmd}`));
      };
      const ask = ([cmd, args = {}]: Call) => host.call(cmd, withGame(args, game));
      for (const [index, step] of calls.entries()) {
        if (Array.isArray(step)) {
          await compare(`#${index}`, step, ask(step));
          continue;
        }
        // The real host's call waits on the site; the fake's is busy as long.
        const long = ask(step.during);
        await within(site.packageAsked, "the host's request for the package");
        fake.busy = true;
        for (const [inner, call] of step.calls.entries()) await compare(`#${index}.${inner}`, call, ask(call));
        fake.busy = false;
        site.letGo();
        await compare(`#${index}`, step.during, long);
      }
      expect(found, found.join("\n")).toEqual([]);
    },
    300_000,
  );
});
