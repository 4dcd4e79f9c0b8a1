// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { News, NewsPost } from "../../bridge";
import type { Reply } from "../../bridge/transport";
import { sampleRealm, sampleSnapshot } from "../../testing/fixtures";
import { renderApp } from "../../testing/render-app";

function post(id: string, changes: Partial<NewsPost> = {}): NewsPost {
  return {
    id,
    title: `Title ${id}`,
    date: "2026-12-01T18:00:00Z",
    realm: null,
    url: `https://discord.example/${id}`,
    markdown: `Body of ${id}`,
    images: [],
    ...changes,
  };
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

const listed = () =>
  within(screen.getByRole("list", { name: "Announcements" }))
    .queryAllByRole("button")
    .map((button) => button.textContent ?? "");
const news = (changes: Partial<News>): News => ({ updated: "", announcements: [], changelog: [], ...changes });

afterEach(cleanup);

describe("the News view", () => {
  it("hides another realm's post until All realms is chosen", async () => {
    await openNews(news({ announcements: [post("a", { realm: "coldspire" }), post("b", { realm: "morvathen" }), post("c")] }));
    expect(listed()).toEqual([expect.stringContaining("Title b"), expect.stringContaining("Title c")]);
    fireEvent.click(screen.getByRole("radio", { name: "All realms" }));
    expect(listed()).toEqual([expect.stringContaining("Title a"), expect.stringContaining("Title b"), expect.stringContaining("Title c")]);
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

  it("loads the next page within 200 px of the end of the list's own box", async () => {
    const posts = ["a", "b", "c", "d", "e", "f", "g", "h", "i", "j"].map((id) => post(id));
    const page = await openNews(news({ announcements: posts, pages: { announcements: 3 } }), {
      "announcements-2": () => ({ ok: { posts: [post("k"), post("l")] } }),
    });
    // Rows of 100 px in a box of 300 px: the list is as long as its rows.
    const box = screen.getByRole("list", { name: "Announcements" });
    Object.defineProperty(box, "clientHeight", { configurable: true, value: 300 });
    Object.defineProperty(box, "scrollHeight", { configurable: true, get: () => box.querySelectorAll("li").length * 100 });
    const scrollTo = (top: number) =>
      act(async () => {
        box.scrollTop = top;
        fireEvent.scroll(box);
      });
    await scrollTo(0);
    await scrollTo(599); // 11 rows: 1100 - 599 - 300 = 201 px from the end
    expect(page.called("news_page")).toEqual([]);
    await scrollTo(600);
    expect(page.called("news_page").map((call) => call.args)).toEqual([{ kind: "announcements", page: 2 }]);
    expect(listed().some((text) => text.includes("Title l"))).toBe(true);
    // 13 rows now: the end is 400 px away again.
    await scrollTo(600);
    expect(page.called("news_page")).toHaveLength(1);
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
    await openNews(
      news({
        announcements: [post("none"), post("one", { images: [image(1)] }), post("three", { images: [image(1), image(2), image(3)] })],
      }),
    );
    const pictures = () => screen.getByRole("article").querySelectorAll("img");
    const grid = () => screen.getByRole("article").querySelector(".news-article-grid");
    expect(pictures()).toHaveLength(0);
    fireEvent.click(screen.getByRole("button", { name: /Title one/ }));
    expect(pictures()).toHaveLength(1);
    expect(grid()).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: /Title three/ }));
    expect(grid()?.querySelectorAll("img")).toHaveLength(2);
  });

  it("leaves no hole where a picture fails to load", async () => {
    const image = (n: number) => ({ url: `https://cdn.example/${n}.webp`, width: 1600, height: 900 });
    await openNews(news({ announcements: [post("three", { images: [image(1), image(2), image(3)] })] }));
    const article = screen.getByRole("article");
    fireEvent.error(article.querySelector(".news-article-picture")!);
    fireEvent.error(article.querySelector('.news-article-grid img[src$="2.webp"]')!);
    expect(Array.from(article.querySelectorAll("img")).map((img) => img.getAttribute("src"))).toEqual(["https://cdn.example/3.webp"]);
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
