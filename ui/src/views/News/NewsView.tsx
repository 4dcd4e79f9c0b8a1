import * as RadioGroup from "@radix-ui/react-radio-group";
import * as Tabs from "@radix-ui/react-tabs";
import { ExternalLink, List, Megaphone } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import type { NewsKind, NewsPost } from "../../bridge";
import { useLauncher } from "../../context/LauncherContext";
import { useNavigation } from "../../frame/navigation";
import { Picture } from "../../components/Picture";
import { useI18n } from "../../i18n/I18nProvider";
import { realmName } from "../../model/realms";
import { formatPostDate } from "../../model/texts";
import { filterByRealm, pageCount, postsOfTab, selectedPost } from "./news-model";
import { PostBody } from "./PostBody";
import { RealmTag } from "./RealmTag";
import "./news.css";

interface Further {
  posts: NewsPost[];
  lastPage: number;
  /** A failed page ends the loading of this tab until the view opens again. */
  done: boolean;
}

const NO_FURTHER: Further = { posts: [], lastPage: 1, done: false };
const NEAR_END_PX = 200;

/** The server's announcements and patch notes: a list of posts and the one selected. */
export function NewsView() {
  const { t, language } = useI18n();
  const { news, status, actions } = useLauncher();
  const { newsTarget } = useNavigation();
  const [tab, setTab] = useState<NewsKind>(newsTarget?.tab ?? "announcements");
  const [filterOn, setFilterOn] = useState(true);
  const [selectedId, setSelectedId] = useState<string | null>(newsTarget?.postId ?? null);
  const [further, setFurther] = useState<Record<NewsKind, Further>>({ announcements: NO_FURTHER, changelog: NO_FURTHER });
  const [loading, setLoading] = useState(false);
  const loadingNow = useRef(false);
  const list = useRef<HTMLUListElement | null>(null);

  useEffect(() => {
    if (news === null) void actions.loadNews();
  }, [news, actions]);

  const realmId = status?.currentRealm ?? null;
  const loaded = further[tab];
  const canLoadMore = news !== null && !loaded.done && loaded.lastPage < pageCount(news, tab);

  const loadMore = async () => {
    if (loadingNow.current || !canLoadMore) return;
    loadingNow.current = true;
    setLoading(true);
    const page = loaded.lastPage + 1;
    const outcome = await actions.newsPage(tab, page);
    setFurther((before) => {
      const current = before[tab];
      const next =
        outcome.ok && Array.isArray(outcome.value?.posts)
          ? { posts: [...current.posts, ...outcome.value.posts], lastPage: page, done: false }
          : { ...current, done: true };
      return { ...before, [tab]: next };
    });
    loadingNow.current = false;
    setLoading(false);
  };

  // The next page also comes by itself within 200 px of the end of the list's own scroll box,
  // and after each page while the list does not fill its box.
  const loadNearEnd = () => {
    const box = list.current;
    // A box not laid out (hidden, or no layout at all) has no end to be near.
    if (!box || box.clientHeight === 0) return;
    if (box.scrollHeight - box.scrollTop - box.clientHeight <= NEAR_END_PX) void loadMore();
  };
  useEffect(loadNearEnd);

  const choose = (change: () => void) => {
    change();
    setSelectedId(null);
  };

  if (news === null) {
    return (
      <section className="view news-view">
        <div className="loading" role="status" aria-label={t("common.loading")}>
          <div className="spinner" />
        </div>
      </section>
    );
  }
  const posts = filterByRealm(postsOfTab(news, loaded.posts, tab), filterOn, realmId);
  const post = selectedPost(posts, selectedId);

  // The list and the article are the tabs' one panel: each tab shows its own posts in it.
  return (
    <Tabs.Root asChild value={tab} onValueChange={(kind) => choose(() => setTab(kind as NewsKind))}>
      <section className="view news-view">
        <header className="news-header">
          <div>
            <h1 className="view-title gold-text">{t("news.title")}</h1>
            <p className="news-subtitle">{t("news.subtitle")}</p>
          </div>
          <div className="news-controls">
            <Tabs.List className="news-tabs">
              {(["announcements", "changelog"] as const).map((kind) => {
                const Icon = kind === "announcements" ? Megaphone : List;
                return (
                  <Tabs.Trigger key={kind} value={kind} className="news-tab">
                    <Icon size={16} aria-hidden="true" />
                    {t(`news.${kind}`)}
                  </Tabs.Trigger>
                );
              })}
            </Tabs.List>
            <RadioGroup.Root
              className="news-filter"
              value={filterOn ? "realm" : "all"}
              onValueChange={(value) => choose(() => setFilterOn(value === "realm"))}
              orientation="horizontal"
              aria-label={t("news.filter")}
            >
              <RadioGroup.Item value="realm">{realmId === null ? "" : realmName(status?.feed, realmId)}</RadioGroup.Item>
              <RadioGroup.Item value="all">{t("news.allRealms")}</RadioGroup.Item>
            </RadioGroup.Root>
          </div>
        </header>
        {posts.length === 0 ? (
          <Tabs.Content value={tab} asChild>
            <p className="news-empty">{t("news.empty")}</p>
          </Tabs.Content>
        ) : (
          <Tabs.Content value={tab} asChild>
            <div className="news-body">
              <ul ref={list} className="news-list glass" aria-label={t(`news.${tab}`)} onScroll={loadNearEnd}>
                {posts.map((item) => (
                  <li key={item.id}>
                    <button
                      type="button"
                      className="news-item"
                      aria-current={item.id === post?.id ? "true" : undefined}
                      onClick={() => setSelectedId(item.id)}
                    >
                      <span className="news-item-meta">
                        {formatPostDate(item.date, language, false)}
                        <RealmTag realm={item.realm} />
                      </span>
                      <span className="news-item-title">{item.title || t("news.untitled")}</span>
                    </button>
                  </li>
                ))}
                {canLoadMore && (
                  <li className="news-more">
                    {loading ? (
                      <div className="spinner spinner-small" role="status" />
                    ) : (
                      <button type="button" className="btn-secondary" onClick={() => void loadMore()}>
                        {t("news.more")}
                      </button>
                    )}
                  </li>
                )}
              </ul>
              {post && <Article post={post} />}
            </div>
          </Tabs.Content>
        )}
      </section>
    </Tabs.Root>
  );
}

function Article({ post }: { post: NewsPost }) {
  const { t, language } = useI18n();
  const { actions } = useLauncher();
  const [first, ...others] = post.images;
  return (
    <article className="news-article glass">
      <div className="news-article-meta">
        <span>{formatPostDate(post.date, language, true)}</span>
        <RealmTag realm={post.realm} />
        <button type="button" className="btn-secondary news-discord" onClick={() => void actions.open("url", post.url)}>
          {t("news.onDiscord")} <ExternalLink size={14} aria-hidden="true" />
        </button>
      </div>
      {first && (
        <Picture
          className="news-article-picture"
          src={first.url}
          alt=""
          style={{ aspectRatio: first.width > 0 && first.height > 0 ? `${first.width} / ${first.height}` : undefined }}
        />
      )}
      <PostBody markdown={post.markdown} />
      {others.length > 0 && (
        <div className="news-article-grid">
          {others.map((image) => (
            <Picture key={image.url} src={image.url} alt="" />
          ))}
        </div>
      )}
      <p className="news-from">{t("news.fromDiscord")}</p>
    </article>
  );
}
