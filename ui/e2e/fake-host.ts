// A stand-in for the launcher's headless host in browser mode, until that host serves the
// page itself: it serves dist/ and answers the loopback API from a small table.
import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import type { AddressInfo } from "node:net";
import type { Prefs } from "../src/bridge/commands";
import { SAMPLE_SITE, samplePrefs, sampleRealm, sampleSnapshot, withCurrentRealm } from "../src/testing/fixtures";

const TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".css": "text/css",
  ".svg": "image/svg+xml",
  ".webp": "image/webp",
  ".woff": "font/woff",
  ".woff2": "font/woff2",
  ".json": "application/json",
};

const SITE = SAMPLE_SITE;

type Reply = { ok: unknown } | { err: string };

// Types of the preferences a caller may set, as the back end's reader checks them.
const NULLABLE = new Set([
  "gameDir",
  "language",
  "pendingPreset",
  "accountName",
  "signedInAs",
  "security",
  "startWith",
  "ownRunner",
  "cacheClearedFor",
]);

export class FakeHost {
  private prefs = samplePrefs();
  private server: Server | null = null;
  private streams = new Set<ServerResponse>();
  readonly calls: { cmd: string; args: unknown }[] = [];

  constructor(private readonly root: string) {}

  // The two realms of the built-in feed, as the real host offers them.
  private snapshot() {
    const snapshot = sampleSnapshot(this.prefs);
    const realms = [sampleRealm("morvathen"), sampleRealm("coldspire", { accent: "ice" })];
    return withCurrentRealm({ ...snapshot, feed: { ...snapshot.feed, realms } });
  }

  answer(cmd: string, args: Record<string, unknown>): Reply {
    switch (cmd) {
      case "status":
        return { ok: this.snapshot() };
      case "set_prefs": {
        const changed = (args.prefs ?? {}) as Record<string, unknown>;
        const defaults = samplePrefs() as unknown as Record<string, unknown>;
        for (const [name, value] of Object.entries(changed)) {
          if (!(name in defaults)) continue;
          const wanted = typeof defaults[name];
          if (value === null ? !NULLABLE.has(name) : typeof value !== wanted && !NULLABLE.has(name)) {
            return { err: `other|invalid type: ${value === null ? "null" : typeof value}, expected ${wanted} for ${name}` };
          }
        }
        this.prefs = { ...this.prefs, ...(changed as Partial<Prefs>) };
        return { ok: this.snapshot() };
      }
      case "news":
        return { ok: { updated: "2026-11-06T18:00:00Z", announcements: [], changelog: [], pages: {} } };
      case "read_settings":
        return { err: "notInstalled|" };
      case "account_details":
        return { ok: null };
      case "launcher_update":
        return { ok: null };
      case "pause":
      case "repair":
        return { ok: null };
      default:
        return { err: `other|unknown command ${cmd}` };
    }
  }

  /** Sends one event to every open event stream. */
  emit(name: string, payload: unknown): void {
    for (const stream of this.streams) stream.write(`event: ${name}\ndata: ${JSON.stringify(payload)}\n\n`);
  }

  private async handle(request: IncomingMessage, response: ServerResponse): Promise<void> {
    const url = new URL(request.url ?? "/", "http://localhost");
    if (url.pathname === "/api/init") {
      response.writeHead(200, { "Content-Type": "application/json" });
      response.end(JSON.stringify({ site: SITE, platform: "linux" }));
      return;
    }
    if (url.pathname === "/api/invoke" && request.method === "POST") {
      let body = "";
      for await (const chunk of request) body += chunk;
      const call = JSON.parse(body) as { cmd: string; args?: Record<string, unknown> };
      this.calls.push({ cmd: call.cmd, args: call.args });
      response.writeHead(200, { "Content-Type": "application/json" });
      response.end(JSON.stringify(this.answer(call.cmd, call.args ?? {})));
      return;
    }
    if (url.pathname === "/api/events") {
      response.writeHead(200, { "Content-Type": "text/event-stream", "Cache-Control": "no-cache" });
      response.write(": connected\n\n");
      this.streams.add(response);
      request.on("close", () => this.streams.delete(response));
      return;
    }
    const relative = url.pathname === "/" ? "index.html" : decodeURIComponent(url.pathname.slice(1));
    const path = normalize(join(this.root, relative));
    if (!path.startsWith(this.root + sep)) {
      response.writeHead(404).end();
      return;
    }
    try {
      const bytes = await readFile(path);
      response.writeHead(200, { "Content-Type": TYPES[extname(path)] ?? "application/octet-stream" });
      response.end(bytes);
    } catch {
      response.writeHead(404).end();
    }
  }

  async start(): Promise<string> {
    this.server = createServer((request, response) => {
      this.handle(request, response).catch(() => response.writeHead(500).end());
    });
    await new Promise<void>((resolve) => this.server!.listen(0, "127.0.0.1", resolve));
    const { port } = this.server.address() as AddressInfo;
    return `http://127.0.0.1:${port}/`;
  }

  async stop(): Promise<void> {
    for (const stream of this.streams) stream.end();
    await new Promise<void>((resolve) => this.server?.close(() => resolve()) ?? resolve());
  }
}
