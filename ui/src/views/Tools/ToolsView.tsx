import { useState } from "react";
import { siteRealms } from "../../model/realms";
import { useOpenSitePage } from "../../account/site-links";
import { useBridge, useLauncher } from "../../context/LauncherContext";
import type { MessageKey } from "../../i18n/catalogue";
import { useI18n } from "../../i18n/I18nProvider";
import { startRealm, toolIcon, toolsOf } from "./tools-model";
import "./tools.css";

/** The site's tools for one realm, each opening in the browser. */
export function ToolsView() {
  const { t } = useI18n();
  const { status } = useLauncher();
  const bridge = useBridge();
  const openSite = useOpenSitePage();
  const [picked, setPicked] = useState<string | null>(null);
  // Icons the site did not deliver: their cards close up instead of keeping an empty box.
  const [broken, setBroken] = useState<ReadonlySet<string>>(new Set());
  if (!status) return null;

  const offered = siteRealms(status.feed.realms);
  // A pick that the feed no longer offers falls back like a fresh start.
  const realm = offered.some((r) => r.id === picked) ? picked! : startRealm(offered, status.currentRealm);

  return (
    <section className="view tools-view">
      <header className="tools-header">
        <div>
          <h1 className="view-title gold-text">{t("tools.title")}</h1>
          <p className="tools-subtitle">{t("tools.subtitle")}</p>
        </div>
        {offered.length > 0 && (
          <div className="tools-realms" role="group" aria-label={t("home.realm")}>
            {offered.map((r) => (
              <button
                key={r.id}
                type="button"
                className={`tools-realm ${r.accent === "ice" ? "accent-ice" : "accent-gold"}`}
                aria-pressed={r.id === realm}
                onClick={() => setPicked(r.id)}
              >
                {r.name}
              </button>
            ))}
          </div>
        )}
      </header>

      <div className="tools-grid">
        {toolsOf(realm).map((tool) => (
          <button key={tool.key} type="button" className="tool-card glass" onClick={() => openSite(`/${realm}/${tool.key}`)}>
            {!broken.has(toolIcon(bridge.info.site, tool)) && (
              <img
                className="tool-icon"
                src={toolIcon(bridge.info.site, tool)}
                alt=""
                onError={(event) => {
                  const src = event.currentTarget.getAttribute("src") ?? "";
                  setBroken((known) => new Set(known).add(src));
                }}
                draggable={false}
              />
            )}
            <span className="tool-lines">
              <span className="tool-name">{t(`tools.${tool.key}` as MessageKey)}</span>
              <span className="tool-hint">{t(`tools.${tool.key}.hint` as MessageKey)}</span>
            </span>
          </button>
        ))}
      </div>
    </section>
  );
}
