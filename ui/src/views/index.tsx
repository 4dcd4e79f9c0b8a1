import type { ReactNode } from "react";
import type { Screen } from "../frame/screens";
import { GraphicsView } from "./Graphics/GraphicsView";
import { GuideView } from "./Guide/GuideView";
import { NewsView } from "./News/NewsView";
import { PlayView } from "./Play/PlayView";
import { SettingsView } from "./Settings/SettingsView";
import { ShopView } from "./Shop/ShopView";
import { ToolsView } from "./Tools/ToolsView";

const VIEWS: Record<Screen, () => ReactNode> = {
  play: PlayView,
  news: NewsView,
  graphics: GraphicsView,
  shop: ShopView,
  tools: ToolsView,
  guide: GuideView,
  settings: SettingsView,
};

export function renderScreen(screen: Screen): ReactNode {
  const View = VIEWS[screen];
  return <View />;
}
