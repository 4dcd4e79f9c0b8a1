import type { WindowAction } from "./commands";
import { describeFailure, parseReply, type HostInfo, type PickerKind, type Reply, type Transport } from "./transport";

// The most a browser lets a request carry past the page's end is 64 KiB.
const KEEPALIVE_LIMIT = 60_000;

/**
 * The headless host's loopback server, for running the page in a plain browser: commands
 * over POST, events over Server-Sent Events. The window and the pickers do not exist there.
 */
export class HttpTransport implements Transport {
  private source: EventSource | null = null;

  constructor(private readonly base = "") {}

  async info(): Promise<HostInfo> {
    try {
      const response = await fetch(`${this.base}/api/init`);
      const body = (await response.json()) as { site?: unknown; platform?: unknown };
      return {
        site: typeof body.site === "string" ? body.site : "",
        platform: typeof body.platform === "string" ? body.platform : "linux",
        mode: "browser",
      };
    } catch {
      return { site: "", platform: "linux", mode: "browser" };
    }
  }

  async call(cmd: string, args: object): Promise<Reply> {
    try {
      const body = JSON.stringify({ cmd, args });
      const response = await fetch(`${this.base}/api/invoke`, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body,
        // A command sent as the page goes away (settings written on leaving) still arrives;
        // browsers allow this only for small bodies.
        keepalive: body.length <= KEEPALIVE_LIMIT,
      });
      if (!response.ok) return { err: `other|HTTP ${response.status}` };
      return parseReply(await response.text());
    } catch (reason) {
      return { err: `other|${describeFailure(reason)}` };
    }
  }

  listen(names: readonly string[], deliver: (name: string, payloadJson: string) => void): void {
    this.source?.close();
    const source = new EventSource(`${this.base}/api/events`);
    for (const name of names) {
      source.addEventListener(name, (event) => deliver(name, (event as MessageEvent<string>).data));
    }
    this.source = source;
  }

  windowAction(_action: WindowAction): void {}

  notify(_title: string, _body: string): void {}

  async pick(_kind: PickerKind, _title: string): Promise<string | null> {
    return null;
  }
}
