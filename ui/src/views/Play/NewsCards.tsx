import { Picture } from "../../components/Picture";
import type { NewsPost } from "../../bridge";
import { useLauncher } from "../../context/LauncherContext";
import { useNavigation } from "../../frame/navigation";
import { useI18n } from "../../i18n/I18nProvider";
import { formatPostDate } from "../../model/texts";
import { latestPost } from "./play-model";

/** The newest announcement and changelog entry of the realm, each opening the News view. */
export function NewsCards({ realm }: { realm: string | null }) {
  const { t, language } = useI18n();
  const { news } = useLauncher();
  const { go } = useNavigation();
  const announcement = news ? latestPost(news.announcements, realm, true) : null;
  const changelog = news ? latestPost(news.changelog, realm, false) : null;
  if (!announcement && !changelog) return null;

  const card = (post: NewsPost, tab: "announcements" | "changelog") => {
    const date = formatPostDate(post.date, language, false);
    const picture = tab === "announcements" ? post.images[0] : undefined;
    return (
      <button type="button" className="news-card glass" onClick={() => go("news", { tab, postId: post.id })}>
        {picture && <Picture className="news-card-picture" src={picture.url} alt="" />}
        <span className="news-card-caption">
          {t(tab === "announcements" ? "home.latestAnnouncement" : "home.latestChangelog")}
          {post.realm && <span className="news-card-realm">{post.realm}</span>}
        </span>
        <strong className="news-card-title">{post.title || date}</strong>
        <span className="news-card-date">{date}</span>
      </button>
    );
  };
  return (
    <aside className="news-cards">
      {announcement && card(announcement, "announcements")}
      {changelog && card(changelog, "changelog")}
    </aside>
  );
}
