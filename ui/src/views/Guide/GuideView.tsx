import { ExternalLink, Lightbulb } from "lucide-react";
import { useBridge, useLauncher } from "../../context/LauncherContext";
import { sitePage } from "../../model/site-page";
import type { MessageKey } from "../../i18n/catalogue";
import { useI18n } from "../../i18n/I18nProvider";
import { KeyCaps } from "../../components/KeyCaps";
import "./guide.css";

/** Each card, the setting holding its key, and the key the mod starts with. */
const CARDS = [
  ["toggle", "ToggleKey", "Ctrl+F12"],
  ["overlay", "OverlayKey", "Ctrl+F7"],
  ["lantern", "LanternKey", "Ctrl+F6"],
  ["relief", "ReliefKey", "Ctrl+F4"],
  ["spot", "SpotKey", "Ctrl+F5"],
  ["region", "RegionKey", "Ctrl+F3"],
] as const;

const TIPS = ["guide.tip.live", "guide.tip.slow", "guide.tip.off", "guide.tip.screens"] as const;

export function GuideView() {
  const { t, language } = useI18n();
  const { status, settings, actions } = useLauncher();
  const bridge = useBridge();
  const site = bridge.info.site;
  const open = (url: string) => void actions.open("url", url);
  const source = status?.duskglass.available?.source ?? "";
  // Only the site's own pages are opened from here.
  const ourVersion = source.startsWith(`${site}/`) ? source : sitePage(site, language, "/launcher");
  return (
    <section className="view guide-view">
      <h1 className="view-title gold-text">{t("guide.title")}</h1>
      <p className="view-subtitle">{t("guide.subtitle")}</p>
      <div className="guide-cards">
        {CARDS.map(([id, setting, fallback], index) => (
          <article
            key={id}
            className={`guide-card glass ${index < 2 ? "guide-card-gold" : ""}`}
            aria-label={t(`guide.${id}.title` as MessageKey)}
          >
            <KeyCaps combination={settings?.values[setting]?.trim() || fallback} />
            <h2 className="guide-card-title">{t(`guide.${id}.title` as MessageKey)}</h2>
            <p>{t(`guide.${id}.text` as MessageKey)}</p>
          </article>
        ))}
      </div>
      <section className="guide-tips glass" aria-label={t("guide.tips")}>
        <h2 className="guide-card-title">
          <Lightbulb size={16} className="gold-icon" aria-hidden="true" /> {t("guide.tips")}
        </h2>
        <ul>
          {TIPS.map((key) => (
            <li key={key}>{t(key)}</li>
          ))}
        </ul>
      </section>
      <section className="guide-credits glass">
        <p>{t("guide.credits")}</p>
        <div className="guide-links">
          <button type="button" className="btn-secondary" onClick={() => open(sitePage(site, language, "/duskglass/upstream"))}>
            <ExternalLink size={14} aria-hidden="true" /> {t("guide.official")}
          </button>
          <button type="button" className="btn-secondary" onClick={() => open(ourVersion)}>
            <ExternalLink size={14} aria-hidden="true" /> {t("guide.source")}
          </button>
        </div>
      </section>
    </section>
  );
}
