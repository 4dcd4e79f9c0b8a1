// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { sampleSnapshot } from "../testing/fixtures";
import { renderApp } from "../testing/render-app";
import { viewsLoaded } from "../testing/views";

afterEach(cleanup);

describe("the screen change", () => {
  it("fades the old screen out as it was, without starting it again", async () => {
    const post = (id: string) => ({ id, title: `Title ${id}`, date: "2026-12-01", realm: null, url: "", markdown: "", images: [] });
    const page = await renderApp(sampleSnapshot(), {
      answers: { news: () => ({ ok: { updated: "", announcements: [post("a")], changelog: [post("c")], pages: { announcements: 3 } } }) },
    });
    // As a player would: the Play view (loaded on demand) is up before News is chosen.
    await viewsLoaded();
    await waitFor(() => expect(document.querySelector(".play-columns")).not.toBeNull());
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "News" })));
    await act(async () => fireEvent.mouseDown(screen.getByRole("tab", { name: "Changelog" })));
    expect(screen.getByRole("tab", { name: "Changelog" })).toHaveAttribute("aria-selected", "true");

    fireEvent.click(screen.getByRole("button", { name: "Play" }));
    const leaving = document.querySelector<HTMLElement>(".screen-leave");
    expect(leaving).not.toBeNull();
    expect(within(leaving!).getByRole("tab", { name: "Changelog", hidden: true })).toHaveAttribute("aria-selected", "true");
    expect(page.called("news_page")).toEqual([]);
  });
});
