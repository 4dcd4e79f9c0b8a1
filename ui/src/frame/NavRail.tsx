import { BookOpen, Gamepad2, Newspaper, Settings, ShoppingBag, Sparkles, Wrench, type LucideIcon } from "lucide-react";
import { useBridge, useLauncher } from "../context/LauncherContext";
import { useI18n } from "../i18n/I18nProvider";
import { useNavigation } from "./navigation";
import { screensFor, type Screen } from "./screens";

const ICONS: Record<Screen, LucideIcon> = {
  play: Gamepad2,
  news: Newspaper,
  graphics: Sparkles,
  shop: ShoppingBag,
  tools: Wrench,
  guide: BookOpen,
  settings: Settings,
};

export function NavRail() {
  const { t } = useI18n();
  const { isMac } = useBridge();
  const { status } = useLauncher();
  const { screen: current, go } = useNavigation();

  return (
    <nav className="rail">
      <div className="rail-items">
        {screensFor(isMac).map((screen) => {
          const Icon = ICONS[screen];
          return (
            <button
              key={screen}
              type="button"
              className="rail-item"
              data-screen={screen}
              aria-current={screen === current ? "page" : undefined}
              onClick={() => go(screen)}
            >
              <Icon size={22} strokeWidth={1.6} />
              <span>{t(`nav.${screen}`)}</span>
            </button>
          );
        })}
      </div>
      <div className="rail-version">v{status?.launcherVersion ?? ""}</div>
    </nav>
  );
}
