import { lazy, Suspense, type ComponentType, type LazyExoticComponent, type ReactNode } from "react";
import { SCREENS, type Screen } from "../frame/screens";

// Each view is a chunk of its own, fetched when first shown, so that the first paint waits for
// the frame alone. Play, the usual first screen, is fetched once that paint is done.
const LOADERS: Record<Screen, () => Promise<ComponentType>> = {
  play: () => import("./Play/PlayView").then((m) => m.PlayView),
  news: () => import("./News/NewsView").then((m) => m.NewsView),
  graphics: () => import("./Graphics/GraphicsView").then((m) => m.GraphicsView),
  shop: () => import("./Shop/ShopView").then((m) => m.ShopView),
  tools: () => import("./Tools/ToolsView").then((m) => m.ToolsView),
  guide: () => import("./Guide/GuideView").then((m) => m.GuideView),
  settings: () => import("./Settings/SettingsView").then((m) => m.SettingsView),
};

const VIEWS = Object.fromEntries(
  SCREENS.map((screen) => [screen, lazy(() => LOADERS[screen]().then((view) => ({ default: view })))]),
) as Record<Screen, LazyExoticComponent<ComponentType>>;

if (typeof requestAnimationFrame === "function") {
  requestAnimationFrame(() => setTimeout(() => void LOADERS.play()));
}

export function renderScreen(screen: Screen): ReactNode {
  const View = VIEWS[screen];
  return (
    <Suspense fallback={null}>
      <View />
    </Suspense>
  );
}
