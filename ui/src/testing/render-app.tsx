import { act, render } from "@testing-library/react";
import { App } from "../App";
import { createBridge, type StatusSnapshot, type WindowAction } from "../bridge";
import type { Reply, Transport } from "../bridge/transport";
import { ToastQueue } from "../context/toasts";
import { FakeLauncher, type FakeFolder } from "./fake-launcher";
import { withCurrentRealm } from "./fixtures";

export const LINUX = "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15";
export const MAC = "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15";

type Answer = (args: Record<string, unknown>) => Reply | Promise<Reply>;

/**
 * Answers as the back end would from this snapshot and folder: the preferences sent are kept and
 * the mod's commands change what later answers say (see FakeLauncher).
 */
export function keptPrefs(status: StatusSnapshot, folder: FakeFolder = {}): Record<string, Answer> {
  return new FakeLauncher(status, folder).answers();
}

interface Options {
  userAgent?: string;
  /** Answers beyond the status; a command without one fails with "notInstalled|". */
  answers?: Record<string, Answer>;
  /** What the folder and file pickers return; `start` is where the page asked them to open. */
  picked?: (start?: string) => string | null;
  /** A launcher installed by the system's package manager. */
  packaged?: boolean;
  /** What the shell says of the machine's GPU; unsaid when undefined. */
  gpu?: boolean;
}

/** Snapshots name their current realm from their own preferences and feed, whatever a test built. */
function asTheBackEndWould(reply: Reply): Reply {
  if (!("ok" in reply) || !isSnapshot(reply.ok)) return reply;
  return { ok: withCurrentRealm(reply.ok) };
}

function isSnapshot(value: unknown): value is StatusSnapshot {
  const snapshot = value as Partial<StatusSnapshot> | null;
  return (
    typeof snapshot === "object" && snapshot !== null && Array.isArray(snapshot.feed?.realms) && typeof snapshot.prefs?.realm === "string"
  );
}

/** The whole page over the real bridge, with a transport that answers as the shell would. */
export async function renderApp(status: Promise<StatusSnapshot> | StatusSnapshot, options: Options = {}) {
  const windowActions: WindowAction[] = [];
  const notices: { title: string; body: string }[] = [];
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  let deliver: (name: string, payload: string) => void = () => {};
  const transport: Transport = {
    info: async () => ({
      site: "https://morvathen.example",
      platform: "linux",
      mode: "shell",
      packaged: options.packaged,
      ...(options.gpu === undefined ? {} : { gpu: options.gpu }),
    }),
    async call(cmd, args): Promise<Reply> {
      calls.push({ cmd, args: args as Record<string, unknown> });
      return asTheBackEndWould(await answer(cmd, args as Record<string, unknown>));
    },
    listen: (_names, d) => void (deliver = d),
    windowAction: (action) => void windowActions.push(action),
    notify: (title, body) => void notices.push({ title, body }),
    pick: async (_kind, _title, start) => options.picked?.(start) ?? null,
  };
  async function answer(cmd: string, args: Record<string, unknown>): Promise<Reply> {
    const given = options.answers?.[cmd];
    if (given) return given(args);
    if (cmd === "status") return { ok: await status };
    if (cmd === "news") return { ok: { updated: "", announcements: [], changelog: [] } };
    if (cmd === "account_details") return { ok: null };
    return { err: "notInstalled|" };
  }
  const bridge = await createBridge(transport, options.userAgent ?? LINUX);
  render(<App bridge={bridge} toasts={new ToastQueue()} />);
  return {
    windowActions,
    notices,
    calls,
    called: (cmd: string) => calls.filter((call) => call.cmd === cmd),
    emit: (name: string, payload: unknown) => act(() => deliver(name, JSON.stringify(payload))),
  };
}
