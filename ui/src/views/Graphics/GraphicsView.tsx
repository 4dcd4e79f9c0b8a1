import * as Tabs from "@radix-ui/react-tabs";
import { Info } from "lucide-react";
import { useMemo, useState, type ReactNode } from "react";
import { useLauncher } from "../../context/LauncherContext";
import type { MessageKey } from "../../i18n/catalogue";
import { useI18n } from "../../i18n/I18nProvider";
import { Carousel, hasComparison } from "../../components/Carousel";
import { GraphicsHeader } from "./GraphicsHeader";
import { InstallCard } from "./InstallCard";
import { PresetCards, SHIPPED_DEFAULT_PRESET, SHIPPED_PRESETS } from "../../components/PresetCards";
import { ReportsPanel } from "./ReportsPanel";
import { AllSettingsTab, PresetsTab } from "./SettingsTabs";
import { readPresets, readSchema } from "./setting-values";
import "./graphics.css";

const TABS = ["presets", "all", "compare", "reports"] as const;
type Tab = (typeof TABS)[number];

// The presets of every release, offered before the mod's own list can be read.

/** Until the mod is installed its settings cannot be read: the preset to apply is kept instead. */
function NotInstalledPanel() {
  const { t } = useI18n();
  const { status, actions } = useLauncher();
  // Not installed, the view shows its Install button: that is the way, not Play.
  const installShown = status?.duskglass.installed === null;
  return (
    <div className="not-installed">
      <p className="setting-hint">{t(installShown ? "graphics.notInstalledInstall" : "graphics.notInstalledYet")}</p>
      <PresetCards
        ids={SHIPPED_PRESETS}
        active={status?.prefs.pendingPreset ?? SHIPPED_DEFAULT_PRESET}
        defaultId={SHIPPED_DEFAULT_PRESET}
        onChoose={(pendingPreset) => void actions.setPrefs({ pendingPreset })}
      />
    </div>
  );
}

function SettingsTab({ tab }: { tab: "presets" | "all" }) {
  const { words } = useI18n();
  const { settings, actions } = useLauncher();
  const schema = useMemo(() => readSchema(settings?.schema), [settings?.schema]);
  const presets = useMemo(() => readPresets(settings?.presets), [settings?.presets]);
  if (!settings) return <NotInstalledPanel />;
  const props = {
    schema,
    presets,
    values: settings.values,
    words,
    write: (values: Record<string, string>) => actions.writeSettings(values),
  };
  return tab === "presets" ? <PresetsTab {...props} /> : <AllSettingsTab {...props} />;
}

function TabContent({ tab }: { tab: Tab }): ReactNode {
  const { t } = useI18n();
  switch (tab) {
    case "presets":
    case "all":
      return <SettingsTab tab={tab} />;
    case "compare":
      return (
        <div className="compare-tab">
          <Carousel height={380} thumbnails />
          <p className="setting-hint">{t("graphics.compareHint")}</p>
        </div>
      );
    case "reports":
      return <ReportsPanel />;
  }
}

export function GraphicsView() {
  const { t } = useI18n();
  const { status } = useLauncher();
  const [tab, setTab] = useState<Tab>("presets");
  if (!status) return null;
  const installed = status.duskglass.installed !== null;
  const on = status.prefs.duskglass;
  return (
    <section className="view graphics-view">
      <GraphicsHeader />
      {!installed && <InstallCard />}
      {installed && !on && (
        <p className="off-hint">
          <Info size={14} aria-hidden="true" />
          {t("graphics.offHint")}
        </p>
      )}
      <Tabs.Root className="graphics-tabs-root" value={tab} onValueChange={(id) => setTab(id as Tab)}>
        <Tabs.List className="graphics-tabs">
          {TABS.filter((id) => id !== "compare" || hasComparison()).map((id) => (
            <Tabs.Trigger key={id} value={id} className="graphics-tab">
              {t(`graphics.tab.${id}` as MessageKey)}
            </Tabs.Trigger>
          ))}
        </Tabs.List>
        <Tabs.Content value={tab} className="graphics-panel" style={on ? undefined : { opacity: 0.6 }}>
          <TabContent tab={tab} />
        </Tabs.Content>
      </Tabs.Root>
    </section>
  );
}
