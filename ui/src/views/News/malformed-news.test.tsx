// @vitest-environment jsdom
import { cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { sampleSnapshot } from "../../testing/fixtures";
import { renderApp } from "../../testing/render-app";

afterEach(cleanup);

// Each of these once threw while the first screen was drawn, and the window stayed blank.
const MALFORMED: { name: string; document: unknown; shows?: string }[] = [
  { name: "a text", document: "<html>Not found</html>" },
  { name: "a list", document: [1, 2, 3] },
  { name: "null", document: null },
  { name: "announcements that are not a list", document: { announcements: { 0: "x" }, changelog: 3 } },
  { name: "a post without images", document: { announcements: [{ id: "a", title: "Kept post" }] }, shows: "Kept post" },
  {
    name: "numbers where texts belong",
    document: { changelog: [{ id: "c", title: 12, date: 5, markdown: 7, realm: 9 }], announcements: [{ id: 4, title: "Numbered" }] },
    shows: "Numbered",
  },
  {
    name: "pictures of the wrong shape",
    document: { announcements: [{ id: "p", title: "Pictured", images: [null, { url: 3 }, "x"] }], pages: "all" },
    shows: "Pictured",
  },
];

describe("a news document of the wrong shape", () => {
  it.each(MALFORMED)("with $name, the Play and News views still show", async ({ document, shows }) => {
    await renderApp(sampleSnapshot(), { answers: { news: () => ({ ok: document }) } });
    expect(await screen.findByRole("button", { name: "Play" })).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "News" }));
    expect(await screen.findByRole("tablist")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
    if (shows) expect(screen.getAllByText(shows).length).toBeGreaterThan(0);
    else expect(screen.getByText("Nothing posted yet.")).toBeInTheDocument();
  });
});
