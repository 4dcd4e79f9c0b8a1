import type { News, NewsKind, NewsPost } from "../../bridge";

/** The tab's posts: the first page, then further pages' posts not already there. */
export function postsOfTab(news: News, further: readonly NewsPost[], tab: NewsKind): NewsPost[] {
  const first = news[tab] ?? [];
  const seen = new Set(first.map((post) => post.id));
  const added: NewsPost[] = [];
  for (const post of further) {
    if (seen.has(post.id)) continue;
    seen.add(post.id);
    added.push(post);
  }
  return [...first, ...added];
}

/** With the filter on, posts for every realm and for the player's. */
export function filterByRealm(posts: readonly NewsPost[], filterOn: boolean, realm: string | null): NewsPost[] {
  return filterOn ? posts.filter((post) => !post.realm || post.realm === realm) : [...posts];
}

/** The post with the selected id when it is listed, else the first. */
export function selectedPost(posts: readonly NewsPost[], selectedId: string | null): NewsPost | null {
  return posts.find((post) => post.id === selectedId) ?? posts[0] ?? null;
}

export function pageCount(news: News, tab: NewsKind): number {
  return news.pages?.[tab] ?? 1;
}

/** Only secure web addresses leave the page, in the system's browser. */
export function openableLink(href: string | undefined): string | null {
  return href?.startsWith("https://") ? href : null;
}
