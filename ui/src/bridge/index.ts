// The page's only way to the back end. Nothing outside this folder touches the shell's
// message handlers, the host's loopback endpoints or `window.__morvathen`.
import {
  EVENT_NAMES,
  type AnswerOf,
  type ArgsOf,
  type CommandName,
  type EventName,
  type Events,
  type NoArgCommand,
  type WindowAction,
} from "./commands";
import { DOCUMENT_READERS } from "./documents";
import { HttpTransport } from "./http";
import { ShellTransport, inShell } from "./shell";
import type { HostInfo, Transport } from "./transport";

export type * from "./commands";
export type { HostInfo } from "./transport";

/** A command's outcome: its answer, or the back end's error text ("code|detail"). */
export type Outcome<T> = { ok: true; value: T } | { ok: false; error: string };

export interface Invoke {
  <C extends NoArgCommand>(cmd: C, args?: ArgsOf<C>): Promise<Outcome<AnswerOf<C>>>;
  <C extends CommandName>(cmd: C, args: ArgsOf<C>): Promise<Outcome<AnswerOf<C>>>;
}

export interface Bridge {
  readonly info: HostInfo;
  /** True inside the macOS web view, where a few elements are hidden or changed. */
  readonly isMac: boolean;
  invoke: Invoke;
  listen<E extends EventName>(name: E, handler: (payload: Events[E]) => void): () => void;
  windowAction(action: WindowAction): void;
  /** Says something on the desktop, outside the window: for news the player is not looking at. */
  notify(title: string, body: string): void;
  /** `start`: the folder the picker opens in, when it exists. */
  pickFolder(title: string, start?: string): Promise<string | null>;
  pickFile(title: string): Promise<string | null>;
}

export function isMacUserAgent(userAgent: string): boolean {
  return userAgent.includes("Macintosh") || userAgent.includes("Mac OS X");
}

export async function createBridge(transport: Transport, userAgent: string): Promise<Bridge> {
  const info = await transport.info();
  const listeners = new Map<string, Set<(payload: never) => void>>();

  // Events are not queued: a listener that registers later misses what came before.
  transport.listen(EVENT_NAMES, (name, payloadJson) => {
    const handlers = listeners.get(name);
    if (!handlers || handlers.size === 0) return;
    let payload: unknown;
    try {
      payload = JSON.parse(payloadJson);
    } catch {
      return;
    }
    for (const handler of handlers) (handler as (value: unknown) => void)(payload);
  });

  const invoke = (async (cmd: CommandName, args: object = {}) => {
    const reply = await transport.call(cmd, args);
    if (!("ok" in reply)) return { ok: false, error: reply.err };
    const read = DOCUMENT_READERS[cmd];
    return { ok: true, value: read ? read(reply.ok) : reply.ok };
  }) as Invoke;

  return {
    info,
    isMac: isMacUserAgent(userAgent),
    invoke,
    listen(name, handler) {
      let set = listeners.get(name);
      if (!set) listeners.set(name, (set = new Set()));
      set.add(handler as (payload: never) => void);
      return () => set.delete(handler as (payload: never) => void);
    },
    windowAction: (action) => transport.windowAction(action),
    notify: (title, body) => transport.notify(title, body),
    pickFolder: (title, start) => transport.pick("folder", title, start),
    pickFile: (title) => transport.pick("file", title),
  };
}

/** Connects to whichever back end runs the page: the desktop shell, or the loopback host. */
export function connect(win: Window = window): Promise<Bridge> {
  const transport = inShell(win) ? new ShellTransport(win) : new HttpTransport();
  return createBridge(transport, win.navigator.userAgent);
}

/**
 * In browser mode the page's actions are also reachable from the window, so that end-to-end
 * tests can drive actions whose controls are not on screen yet. The shell never gets them.
 */
export function exposeForBrowserTests(bridge: Bridge, actions: object, win: Window = window): void {
  if (bridge.info.mode !== "browser") return;
  const globals = (win.__morvathen ??= {}) as Record<string, unknown>;
  globals.actions = actions;
}
