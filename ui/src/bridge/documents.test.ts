import { describe, expect, it } from "vitest";
import { readAccountDetails, readNews, readNewsPage } from "./documents";

const post = { id: "a", title: "A", date: "2026-12-01", realm: null, url: "https://x.example/a", markdown: "m", images: [] };

describe("reading the site's news", () => {
  it.each([
    { name: "a text", document: "news", announcements: [] },
    { name: "null", document: null, announcements: [] },
    { name: "a number", document: 42, announcements: [] },
    { name: "a list", document: [post], announcements: [] },
    { name: "announcements that are a text", document: { announcements: "a" }, announcements: [] },
    { name: "announcements that are an object", document: { announcements: { a: post } }, announcements: [] },
    { name: "entries that are not posts", document: { announcements: [null, 3, "x", [post], post] }, announcements: [post] },
    {
      name: "a post without an id",
      document: {
        announcements: [
          { ...post, id: undefined },
          { ...post, id: "" },
        ],
      },
      announcements: [],
    },
    { name: "a numeric id", document: { announcements: [{ ...post, id: 7 }] }, announcements: [{ ...post, id: "7" }] },
    {
      name: "a post without images",
      document: { announcements: [{ id: "a", title: "A" }] },
      announcements: [{ id: "a", title: "A", date: "", realm: null, url: "", markdown: "", images: [] }],
    },
    {
      name: "numbers where texts belong",
      document: { announcements: [{ ...post, title: 5, date: 7, realm: 3, url: {}, markdown: ["x"] }] },
      announcements: [{ ...post, title: "", date: "", realm: null, url: "", markdown: "" }],
    },
    {
      name: "images of the wrong shape",
      document: {
        announcements: [
          { ...post, images: [null, "p.png", { url: 5 }, { url: "" }, { url: "https://x.example/p.png", width: "wide", height: -3 }] },
        ],
      },
      announcements: [{ ...post, images: [{ url: "https://x.example/p.png", width: 0, height: 0 }] }],
    },
    { name: "images that are not a list", document: { announcements: [{ ...post, images: { url: "p" } }] }, announcements: [post] },
    { name: "a post listed twice", document: { announcements: [post, { ...post, title: "B" }] }, announcements: [post] },
  ])("keeps what fits of $name", ({ document, announcements }) => {
    const news = readNews(document);
    expect(news.announcements).toEqual(announcements);
    expect(news.changelog).toEqual([]);
    expect(typeof news.updated).toBe("string");
  });

  it.each([
    { pages: "many", read: undefined },
    { pages: [2], read: undefined },
    { pages: { announcements: -1, changelog: 2.5 }, read: {} },
    { pages: { announcements: "3", changelog: 3 }, read: { changelog: 3 } },
  ])("reads page counts $pages as $read", ({ pages, read }) => {
    expect(readNews({ pages }).pages).toEqual(read);
  });

  it.each([null, "x", [], { posts: "x" }, { posts: [null, { title: "no id" }] }])("reads a further page %j as no posts", (document) => {
    expect(readNewsPage(document)).toEqual({ posts: [] });
  });

  it.each([null, "x", 3, [1, 2]])("reads account details %j as none", (document) => {
    expect(readAccountDetails(document)).toBeNull();
  });
});
