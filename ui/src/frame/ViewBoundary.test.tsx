// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ViewBoundary } from "./ViewBoundary";

afterEach(cleanup);

function Broken(): never {
  throw new TypeError("Cannot read properties of undefined (reading 'map')");
}

describe("a view that fails to draw", () => {
  it("shows a short message with Reload instead of a blank window", () => {
    const reload = vi.fn();
    vi.spyOn(console, "error").mockImplementation(() => {});
    render(
      <div>
        <p>title bar</p>
        <ViewBoundary reload={reload}>
          <Broken />
        </ViewBoundary>
      </div>,
    );
    expect(screen.getByText("title bar")).toBeInTheDocument();
    expect(screen.getByRole("alert")).toHaveTextContent("Something went wrong while showing this page.");
    fireEvent.click(screen.getByRole("button", { name: "Reload" }));
    expect(reload).toHaveBeenCalledOnce();
    vi.restoreAllMocks();
  });
});
