import { Info, TriangleAlert, X } from "lucide-react";
import { useState } from "react";
import type { Notice } from "../../bridge";
import { useLauncher } from "../../context/LauncherContext";
import { useI18n } from "../../i18n/I18nProvider";
import { NOTICE_HIDDEN_KEY, noticeText } from "./play-model";

function storedHiddenId(): string | null {
  try {
    return window.localStorage.getItem(NOTICE_HIDDEN_KEY);
  } catch {
    return null;
  }
}

/** The server's notice, until the player hides it. */
export function NoticeBanner({ notice }: { notice: Notice | null }) {
  const { t, language } = useI18n();
  const { actions } = useLauncher();
  const [hiddenId, setHiddenId] = useState(storedHiddenId);
  const text = noticeText(notice, hiddenId, language);
  if (!notice || text === null) return null;

  const hide = () => {
    try {
      window.localStorage.setItem(NOTICE_HIDDEN_KEY, notice.id);
    } catch {
      // Without storage the notice simply shows again at the next start.
    }
    setHiddenId(notice.id);
  };
  const warning = notice.level === "warning";
  const Icon = warning ? TriangleAlert : Info;
  return (
    <div className={`notice glass ${warning ? "notice-warning" : "notice-info"}`} role="note">
      <Icon size={18} className="notice-icon" />
      <p className="notice-text">{text}</p>
      {notice.url && (
        <button type="button" className="notice-more" onClick={() => void actions.open("url", notice.url)}>
          {t("home.noticeMore")}
        </button>
      )}
      <button type="button" className="notice-close" aria-label={t("home.noticeClose")} title={t("home.noticeClose")} onClick={hide}>
        <X size={16} />
      </button>
    </div>
  );
}
