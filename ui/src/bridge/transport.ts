import type { WindowAction } from "./commands";

/** A command's answer as the back end sends it: `{"ok": answer}` or `{"err": "code|detail"}`. */
export type Reply = { ok: unknown } | { err: string };

export interface HostInfo {
  /** The site's base address, such as "https://morvathen.example". */
  site: string;
  /** The system the back end was built for ("linux", "windows"). */
  platform: string;
  mode: "shell" | "browser";
  /** Installed by the system's package manager, which alone updates it. */
  packaged?: boolean;
  /** The realm a desktop action started the launcher to play, once the page has started. */
  playRealm?: string;
  /** False when the machine draws without a GPU; unknown where the back end does not say. */
  gpu?: boolean;
}

export type PickerKind = "folder" | "file";

/** One way of reaching the back end: the desktop shell's message handlers or the loopback host. */
export interface Transport {
  info(): Promise<HostInfo>;
  call(cmd: string, args: object): Promise<Reply>;
  /** Starts delivering events; `deliver` gets the event's name and its payload as JSON text. */
  listen(names: readonly string[], deliver: (name: string, payloadJson: string) => void): void;
  windowAction(action: WindowAction): void;
  /** Says something on the desktop, outside the window. */
  notify(title: string, body: string): void;
  pick(kind: PickerKind, title: string, start?: string): Promise<string | null>;
}

export function parseReply(text: unknown): Reply {
  if (typeof text !== "string") return { err: "other|the answer is not text" };
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return { err: "other|the answer is not JSON" };
  }
  if (value !== null && typeof value === "object") {
    if ("ok" in value) return { ok: (value as { ok: unknown }).ok };
    if ("err" in value) return { err: String((value as { err: unknown }).err) };
  }
  return { err: "other|the answer has neither ok nor err" };
}

export function describeFailure(reason: unknown): string {
  if (reason instanceof Error) return reason.message;
  return String(reason);
}
