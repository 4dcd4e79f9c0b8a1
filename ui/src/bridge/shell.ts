import type { WindowAction } from "./commands";
import { describeFailure, parseReply, type HostInfo, type PickerKind, type Reply, type Transport } from "./transport";

interface MessageHandler {
  postMessage(message: unknown): Promise<unknown> | void;
}

/** What the desktop shell puts on the window before the page runs. */
export interface ShellGlobals {
  site?: string;
  platform?: string;
  mode?: string;
  packaged?: boolean;
  playRealm?: string;
  gpu?: boolean;
  dispatch?: (name: string, payloadJson: string) => void;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, MessageHandler | undefined> };
    __morvathen?: ShellGlobals;
  }
}

export function inShell(win: Window): boolean {
  return win.webkit?.messageHandlers?.invoke !== undefined;
}

/** The WebKitGTK shell: commands, window actions and pickers are script message handlers. */
export class ShellTransport implements Transport {
  constructor(private readonly win: Window) {}

  private handler(name: string): MessageHandler | undefined {
    return this.win.webkit?.messageHandlers?.[name];
  }

  async info(): Promise<HostInfo> {
    const globals = this.win.__morvathen ?? {};
    return {
      site: globals.site ?? "",
      platform: globals.platform ?? "linux",
      mode: "shell",
      packaged: globals.packaged === true,
      ...(typeof globals.playRealm === "string" ? { playRealm: globals.playRealm } : {}),
      ...(typeof globals.gpu === "boolean" ? { gpu: globals.gpu } : {}),
    };
  }

  async call(cmd: string, args: object): Promise<Reply> {
    const invoke = this.handler("invoke");
    if (!invoke) return { err: "other|the launcher's command channel is missing" };
    try {
      return parseReply(await invoke.postMessage({ cmd, args }));
    } catch (reason) {
      // The shell rejects calls it cannot route (unknown name, wrong argument type).
      return { err: describeFailure(reason) };
    }
  }

  listen(_names: readonly string[], deliver: (name: string, payloadJson: string) => void): void {
    // Keep what the shell's start-up script already put there (site, platform, mode).
    const globals = (this.win.__morvathen ??= {});
    globals.dispatch = deliver;
  }

  windowAction(action: WindowAction): void {
    void this.handler("window")?.postMessage({ action });
  }

  notify(title: string, body: string): void {
    void this.handler("window")?.postMessage({ action: "notify", title, body });
  }

  async pick(kind: PickerKind, title: string, start?: string): Promise<string | null> {
    const dialog = this.handler("dialog");
    if (!dialog) return null;
    try {
      const answer = await dialog.postMessage(start === undefined ? { kind, title } : { kind, title, start });
      if (typeof answer !== "string") return null;
      const path: unknown = JSON.parse(answer);
      return typeof path === "string" ? path : null;
    } catch {
      return null;
    }
  }
}
