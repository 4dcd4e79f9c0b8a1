// A stand-in for the launcher's headless host in browser mode, until that host serves the
// page itself: it serves dist/ and answers the loopback API as the tests' back end does.
import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import type { AddressInfo } from "node:net";
import type { Reply } from "../src/bridge/transport";
import { FakeLauncher } from "../src/testing/fake-launcher";
import { SAMPLE_SITE, sampleRealm, sampleSnapshot, withCurrentRealm } from "../src/testing/fixtures";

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

export class FakeHost {
  // The two realms of the built-in feed, as the real host offers them; the commands it models
  // are answered by the tests' back end, which the contract test holds to the real host's answers.
  private readonly launcher = new FakeLauncher(
    withCurrentRealm({
      ...sampleSnapshot(),
      feed: { ...sampleSnapshot().feed, realms: [sampleRealm("morvathen"), sampleRealm("coldspire", { accent: "ice" })] },
    }),
  );
  private server: Server | null = null;
  private streams = new Set<ServerResponse>();
  readonly calls: { cmd: string; args: unknown }[] = [];

  constructor(private readonly root: string) {}

  answer(cmd: string, args: Record<string, unknown>): Reply {
    switch (cmd) {
      case "news":
        return { ok: { updated: "2026-11-06T18:00:00Z", announcements: [], changelog: [], pages: {} } };
      case "account_details":
        return { ok: null };
      case "launcher_update":
        return { ok: null };
      case "pause":
      case "repair":
        return { ok: null };
      default:
        return this.launcher.answer(cmd, args);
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
