// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { News, NewsPost } from "../../bridge";
import type { Reply } from "../../bridge/transport";
import { sampleRealm, sampleSnapshot } from "../../testing/fixtures";
import { renderApp } from "../../testing/render-app";

function post(id: string, changes: Partial<NewsPost> = {}): NewsPost {
  return { id, title: `Title ${id}`, date: "2026-12-01T18:00:00Z", realm: null, url: `https://discord.example/${id}`, markdown: `Body of ${id}`, images: [], ...changes };
}

function snapshot() {
  const base = sampleSnapshot();
  return { ...base, feed: { ...base.feed, realms: [sampleRealm("morvathen"), sampleRealm("coldspire", { accent: "ice" })] } };
}

async function openNews(news: News, pages: Record<string, () => Reply> = {}) {
  const page = await renderApp(snapshot(), {
    answers: {
      news: () => ({ ok: news }),
      news_page: (args) => pages[`${String(args.kind)}-${String(args.page)}`]?.() ?? { err: "other|404" },
    },
  });
  fireEvent.click(await screen.findByRole("button", { name: "News" }));
  await screen.findByRole("tablist");
  return page;
}

const listed = () => within(screen.getByRole("list", { name: "Announcements" })).queryAllByRole("button").map((button) => button.textContent ?? "");
const news = (changes: Partial<News>): News => ({ updated: "", announcements: [], changelog: [], ...changes });

afterEach(cleanup);

describe("the News view", () => {
  it("hides another realm's post until All realms is chosen", async () => {
    await openNews(news({ announcements: [post("a", { realm: "coldspire" }), post("b", { realm: "morvathen" }), post("c")] }));
    expect(listed()).toEqual([expect.stringContaining("Title b"), expect.stringContaining("Title c")]);
    fireEvent.click(screen.getByRole("radio", { name: "All realms" }));
    expect(listed()).toEqual([
      expect.stringContaining("Title a"),
      expect.stringContaining("Title b"),
      expect.stringContaining("Title c"),
    ]);
  });

  it("adds further pages without listing a post twice, and stops after a failed page", async () => {
    const page = await openNews(news({ announcements: [post("a"), post("b")], pages: { announcements: 4 } }), {
      "announcements-2": () => ({ ok: { posts: [post("b"), post("c")] } }),
    });
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Show more" })));
    expect(listed().filter((text) => text.includes("Title"))).toEqual([
      expect.stringContaining("Title a"),
      expect.stringContaining("Title b"),
      expect.stringContaining("Title c"),
    ]);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Show more" })));
    expect(screen.queryByRole("button", { name: "Show more" })).toBeNull();
    expect(page.called("news_page").map((call) => call.args)).toEqual([
      { kind: "announcements", page: 2 },
      { kind: "announcements", page: 3 },
    ]);
  });

  it("opens only https links of a post, in the browser, and renders no raw HTML", async () => {
    const markdown = "[safe](https://morvathen.example/a) [plain](http://morvathen.example/b) <b>raw</b> **bold**";
    const page = await openNews(news({ announcements: [post("a", { markdown })] }));
    fireEvent.click(screen.getByRole("link", { name: "plain" }));
    fireEvent.click(screen.getByRole("link", { name: "safe" }));
    expect(page.called("open").map((call) => call.args)).toEqual([{ what: "url", url: "https://morvathen.example/a" }]);
    const article = screen.getByRole("article");
    expect(article.querySelector("b")).toBeNull();
    expect(within(article).getByText("bold").tagName).toBe("STRONG");
  });

  it("shows the first picture alone and the others in a grid", async () => {
    const image = (n: number) => ({ url: `https://cdn.example/${n}.webp`, width: 1600, height: 900 });
    await openNews(news({ announcements: [post("none"), post("one", { images: [image(1)] }), post("three", { images: [image(1), image(2), image(3)] })] }));
    const pictures = () => screen.getByRole("article").querySelectorAll("img");
    const grid = () => screen.getByRole("article").querySelector(".news-article-grid");
    expect(pictures()).toHaveLength(0);
    fireEvent.click(screen.getByRole("button", { name: /Title one/ }));
    expect(pictures()).toHaveLength(1);
    expect(grid()).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: /Title three/ }));
    expect(grid()?.querySelectorAll("img")).toHaveLength(2);
  });

  it("opens from the Play view's changelog card on that post", async () => {
    await renderApp(snapshot(), {
      answers: { news: () => ({ ok: news({ announcements: [post("a")], changelog: [post("new"), post("old")] }) }) },
    });
    fireEvent.click(await screen.findByRole("button", { name: /Latest changelog/ }));
    expect(screen.getByRole("tab", { name: "Changelog" })).toHaveAttribute("aria-selected", "true");
    expect(screen.getByRole("button", { name: /Title new/ })).toHaveAttribute("aria-current", "true");
    expect(within(screen.getByRole("article")).getByText("Body of new")).toBeInTheDocument();
  });

  it("says when nothing was posted", async () => {
    await openNews(news({}));
    expect(screen.getByText("Nothing posted yet.")).toBeInTheDocument();
  });
});
