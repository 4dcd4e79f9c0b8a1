import { Switch } from "../../components/Switch";
import { useI18n } from "../../i18n/I18nProvider";
import { Carousel } from "../../components/Carousel";
import { PresetCards, SHIPPED_DEFAULT_PRESET, SHIPPED_PRESETS } from "../../components/PresetCards";

interface Props {
  on: boolean;
  preset: string;
  onToggle(on: boolean): void;
  onPreset(id: string): void;
}

export function GraphicsStep({ on, preset, onToggle, onPreset }: Props) {
  const { t } = useI18n();
  return (
    <div className="onboarding-graphics">
      <h1 className="onboarding-heading gold-text">{t("onboarding.graphicsTitle")}</h1>
      <p className="onboarding-text">{t("onboarding.graphicsText")}</p>
      <Carousel height={190} />
      <label className="switch-row">
        <Switch checked={on} onChange={onToggle} />
        {t("onboarding.graphicsOn")}
      </label>
      <div className={on ? "" : "inert-dim"}>
        <PresetCards ids={SHIPPED_PRESETS} active={preset} defaultId={SHIPPED_DEFAULT_PRESET} compact disabled={!on} onChoose={onPreset} />
      </div>
    </div>
  );
}
