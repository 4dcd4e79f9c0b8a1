// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { sampleSnapshot } from "../testing/fixtures";
import { renderApp } from "../testing/render-app";
import { TOASTS_RESERVED } from "../context/toasts-reserve";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const reserved = () => document.documentElement.style.getPropertyValue(TOASTS_RESERVED);

describe("toasts", () => {
  it("take a strip of the window's bottom while they show, and give it back when they go", async () => {
    const toastsTop = window.innerHeight - 70;
    vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
      return { top: this.classList.contains("toast-viewport") ? toastsTop : 0, bottom: 0 } as DOMRect;
    });
    await renderApp(sampleSnapshot(), { answers: { launcher_update: () => ({ ok: null }) } });
    fireEvent.click(await screen.findByRole("button", { name: "Settings" }));
    await screen.findByRole("heading", { name: "Settings" });
    expect(reserved()).toBe("");

    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Check for a launcher update" })));
    expect(await screen.findByText("The launcher is up to date")).toBeInTheDocument();
    // Its height and a gap: the view ends above the toast (frame.css).
    expect(reserved()).toBe("78px");

    fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    await waitFor(() => expect(screen.queryByText("The launcher is up to date")).toBeNull());
    expect(reserved()).toBe("");
  });
});
