// The site's documents reach the page exactly as the site wrote them. They are read here as
// any JSON value: what does not fit is dropped, what fits is kept, and nothing throws.
import type { AccountDetails, News, NewsImage, NewsKind, NewsPage, NewsPost } from "./commands";

type Json = Record<string, unknown>;

export function isRecord(value: unknown): value is Json {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function text(value: unknown, fallback = ""): string {
  return typeof value === "string" ? value : fallback;
}

function count(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) && value >= 0 ? value : 0;
}

/** The items of a list that can be read; anything but a list is an empty one. */
function listOf<T>(value: unknown, read: (item: unknown) => T | null): T[] {
  if (!Array.isArray(value)) return [];
  const items: T[] = [];
  for (const item of value) {
    const entry = read(item);
    if (entry !== null) items.push(entry);
  }
  return items;
}

function readImage(value: unknown): NewsImage | null {
  if (!isRecord(value) || typeof value.url !== "string" || value.url === "") return null;
  return { url: value.url, width: count(value.width), height: count(value.height) };
}

/** A post needs an id to be listed; every other member falls back to empty. */
export function readPost(value: unknown): NewsPost | null {
  if (!isRecord(value)) return null;
  const id = typeof value.id === "number" ? String(value.id) : value.id;
  if (typeof id !== "string" || id === "") return null;
  return {
    id,
    title: text(value.title),
    date: text(value.date),
    realm: typeof value.realm === "string" && value.realm !== "" ? value.realm : null,
    url: text(value.url),
    markdown: text(value.markdown),
    images: listOf(value.images, readImage),
  };
}

/** Posts listed twice keep their first place. */
function readPosts(value: unknown): NewsPost[] {
  const seen = new Set<string>();
  return listOf(value, (item) => {
    const post = readPost(item);
    if (post === null || seen.has(post.id)) return null;
    seen.add(post.id);
    return post;
  });
}

function readPages(value: unknown): Partial<Record<NewsKind, number>> | undefined {
  if (!isRecord(value)) return undefined;
  const pages: Partial<Record<NewsKind, number>> = {};
  for (const kind of ["announcements", "changelog"] as const) {
    const pagesOfKind = value[kind];
    if (typeof pagesOfKind === "number" && Number.isInteger(pagesOfKind) && pagesOfKind >= 1) pages[kind] = pagesOfKind;
  }
  return pages;
}

export function readNews(value: unknown): News {
  const document = isRecord(value) ? value : {};
  const news: News = {
    updated: text(document.updated),
    announcements: readPosts(document.announcements),
    changelog: readPosts(document.changelog),
  };
  const pages = readPages(document.pages);
  if (pages) news.pages = pages;
  return news;
}

export function readNewsPage(value: unknown): NewsPage {
  return { posts: readPosts(isRecord(value) ? value.posts : undefined) };
}

/** The views read the account's members with care; only its outer shape is checked here. */
export function readAccountDetails(value: unknown): AccountDetails | null {
  return isRecord(value) ? value : null;
}

/** The commands whose answers are the site's documents, with the reader of each. */
export const DOCUMENT_READERS: { readonly [cmd: string]: (value: unknown) => unknown } = {
  news: readNews,
  news_page: readNewsPage,
  account_details: readAccountDetails,
};
