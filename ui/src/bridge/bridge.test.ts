import { describe, expect, it, vi } from "vitest";
import { createBridge, isMacUserAgent } from ".";
import { HttpTransport } from "./http";
import { ShellTransport } from "./shell";

type Posted = { cmd: string; args: object };

/** A window shaped like the WebKitGTK shell's: message handlers plus the start-up globals. */
function shellWindow(reply: (message: Posted) => Promise<unknown>) {
  const windowActions: unknown[] = [];
  const dialogs: unknown[] = [];
  const win = {
    webkit: {
      messageHandlers: {
        invoke: { postMessage: (message: Posted) => reply(message) },
        window: { postMessage: (message: unknown) => void windowActions.push(message) },
        dialog: {
          postMessage: async (message: unknown) => {
            dialogs.push(message);
            return JSON.stringify("/home/p/Games/WoW");
          },
        },
      },
    },
    __morvathen: { site: "https://morvathen.example", platform: "linux", mode: "shell" },
    navigator: { userAgent: "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15" },
  } as unknown as Window;
  return { win, windowActions, dialogs };
}

describe("shell transport", () => {
  it.each([
    { name: "an answer", reply: async () => '{"ok": {"refresh": true}}', outcome: { ok: true, value: { refresh: true } } },
    { name: "a null answer", reply: async () => '{"ok": null}', outcome: { ok: true, value: null } },
    { name: "an error text", reply: async () => '{"err": "busy|"}', outcome: { ok: false, error: "busy|" } },
    {
      name: "a rejected call",
      reply: () => Promise.reject(new Error("unknown command")),
      outcome: { ok: false, error: "unknown command" },
    },
    { name: "a reply that is not JSON", reply: async () => "{", outcome: { ok: false, error: "other|the answer is not JSON" } },
  ])("turns $name into an outcome", async ({ reply, outcome }) => {
    const { win } = shellWindow(reply);
    const bridge = await createBridge(new ShellTransport(win), win.navigator.userAgent);
    expect(await bridge.invoke("status", { refresh: true })).toEqual(outcome);
  });

  it("posts the command name and arguments", async () => {
    const posted: Posted[] = [];
    const { win } = shellWindow(async (message) => {
      posted.push(message);
      return '{"ok": null}';
    });
    const bridge = await createBridge(new ShellTransport(win), "");
    await bridge.invoke("pause");
    await bridge.invoke("play", { launch: false });
    expect(posted).toEqual([
      { cmd: "pause", args: {} },
      { cmd: "play", args: { launch: false } },
    ]);
  });

  it("defines dispatch beside the shell's globals and delivers events", async () => {
    const { win } = shellWindow(async () => '{"ok": null}');
    const bridge = await createBridge(new ShellTransport(win), "");
    expect(bridge.info).toEqual({
      site: "https://morvathen.example",
      platform: "linux",
      mode: "shell",
      packaged: false,
    });

    const game = vi.fn();
    const stop = bridge.listen("game", game);
    win.__morvathen!.dispatch!("game", "true");
    win.__morvathen!.dispatch!("progress", '{"step":"done"}');
    win.__morvathen!.dispatch!("game", "not json");
    stop();
    win.__morvathen!.dispatch!("game", "false");
    expect(game.mock.calls).toEqual([[true]]);
    expect(win.__morvathen).toMatchObject({ site: "https://morvathen.example", platform: "linux", mode: "shell" });
  });

  it("sends window actions and reads the picker's path", async () => {
    const { win, windowActions, dialogs } = shellWindow(async () => '{"ok": null}');
    const bridge = await createBridge(new ShellTransport(win), "");
    bridge.windowAction("minimize");
    expect(windowActions).toEqual([{ action: "minimize" }]);
    expect(await bridge.pickFolder("Game folder")).toBe("/home/p/Games/WoW");
    expect(await bridge.pickFolder("Game folder", "/home/p/Games")).toBe("/home/p/Games/WoW");
    expect(dialogs).toEqual([
      { kind: "folder", title: "Game folder" },
      { kind: "folder", title: "Game folder", start: "/home/p/Games" },
    ]);
  });
});

describe("browser transport", () => {
  it("posts commands to the host and reads its reply", async () => {
    const fetchMock = vi.fn(async (url: string, init?: RequestInit) => {
      if (url === "/api/init") return new Response('{"site":"https://s.example","platform":"linux"}');
      expect(JSON.parse(String(init?.body))).toEqual({ cmd: "status", args: { refresh: false } });
      return new Response('{"err":"offline|"}');
    });
    vi.stubGlobal("fetch", fetchMock);
    vi.stubGlobal(
      "EventSource",
      class {
        addEventListener() {}
        close() {}
      },
    );
    try {
      const bridge = await createBridge(new HttpTransport(), "");
      expect(bridge.info).toEqual({ site: "https://s.example", platform: "linux", mode: "browser" });
      expect(await bridge.invoke("status", { refresh: false })).toEqual({ ok: false, error: "offline|" });
      expect(await bridge.pickFolder("x")).toBeNull();
    } finally {
      vi.unstubAllGlobals();
    }
  });
});

describe("platform", () => {
  it.each([
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15", true],
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15", false],
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64) Edg/120", false],
  ])("%s is macOS: %s", (userAgent, mac) => {
    expect(isMacUserAgent(userAgent)).toBe(mac);
  });
});
