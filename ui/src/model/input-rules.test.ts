// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { installInputRules, swallowedKey } from "./input-rules";

describe("swallowed keys", () => {
  it.each([
    { key: "F5", ctrl: false, shift: false, swallowed: true },
    { key: "F7", ctrl: false, shift: false, swallowed: true },
    { key: "r", ctrl: true, shift: false, swallowed: true },
    { key: "R", ctrl: true, shift: true, swallowed: true },
    { key: "p", ctrl: true, shift: false, swallowed: true },
    { key: "+", ctrl: true, shift: true, swallowed: true },
    { key: "0", ctrl: true, shift: false, swallowed: true },
    { key: "I", ctrl: true, shift: true, swallowed: true },
    { key: "C", ctrl: true, shift: true, swallowed: true },
    { key: "c", ctrl: true, shift: false, swallowed: false },
    { key: "v", ctrl: true, shift: false, swallowed: false },
    { key: "a", ctrl: true, shift: false, swallowed: false },
    { key: "r", ctrl: false, shift: false, swallowed: false },
  ])("$key ctrl=$ctrl shift=$shift: $swallowed", ({ key, ctrl, shift, swallowed }) => {
    expect(swallowedKey({ key, ctrlKey: ctrl, shiftKey: shift })).toBe(swallowed);
  });
});

describe("context menu and zoom", () => {
  let uninstall = () => {};
  afterEach(() => {
    uninstall();
    document.body.innerHTML = "";
  });

  it.each([
    { html: "<p id=t>text</p>", prevented: true },
    { html: "<input id=t>", prevented: false },
    { html: "<textarea id=t></textarea>", prevented: false },
  ])("context menu on $html prevented: $prevented", ({ html, prevented }) => {
    uninstall = installInputRules(window);
    document.body.innerHTML = html;
    const event = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
    document.getElementById("t")!.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(prevented);
  });

  it("Ctrl with the wheel does not zoom", () => {
    uninstall = installInputRules(window);
    const zoom = new WheelEvent("wheel", { ctrlKey: true, bubbles: true, cancelable: true });
    const scroll = new WheelEvent("wheel", { bubbles: true, cancelable: true });
    document.body.dispatchEvent(zoom);
    document.body.dispatchEvent(scroll);
    expect([zoom.defaultPrevented, scroll.defaultPrevented]).toEqual([true, false]);
  });
});
