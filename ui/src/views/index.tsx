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

const loading = new Map<Screen, Promise<{ default: ComponentType }>>();

/** Fetches a view's chunk once; whoever asks again, the screen included, gets the same load. */
export function loadView(screen: Screen): Promise<{ default: ComponentType }> {
  let load = loading.get(screen);
  if (!load) loading.set(screen, (load = LOADERS[screen]().then((view) => ({ default: view }))));
  return load;
}

const VIEWS = Object.fromEntries(SCREENS.map((screen) => [screen, lazy(() => loadView(screen))])) as Record<
  Screen,
  LazyExoticComponent<ComponentType>
>;

if (typeof requestAnimationFrame === "function") {
  requestAnimationFrame(() => setTimeout(() => void loadView("play")));
}

export function renderScreen(screen: Screen): ReactNode {
  const View = VIEWS[screen];
  return (
    <Suspense fallback={null}>
      <View />
    </Suspense>
  );
}
