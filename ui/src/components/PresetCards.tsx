import * as RadioGroup from "@radix-ui/react-radio-group";
import { Check, Gauge, Mountain, Scale } from "lucide-react";
import type { MessageKey } from "../i18n/catalogue";
import { useI18n } from "../i18n/I18nProvider";
import "./preset-cards.css";

/** The presets the mod ships, offered before its settings file can be read. */
export const SHIPPED_PRESETS = ["performance", "balanced", "ultra"] as const;
export const SHIPPED_DEFAULT_PRESET = "ultra";

/** The preset first offered: without a GPU the default's full fog and shadows would crawl. */
export function suggestedPreset(gpu: boolean | undefined): string {
  return gpu === false ? "performance" : SHIPPED_DEFAULT_PRESET;
}

const GAUGES: Record<string, [look: number, smoothness: number]> = {
  performance: [2, 4],
  balanced: [3, 3],
  ultra: [4, 2],
};
const SIGNS: Record<string, typeof Gauge> = { performance: Gauge, balanced: Scale, ultra: Mountain };

function Meter({ label, value }: { label: string; value: number }) {
  return (
    <span className="preset-meter" aria-label={`${label} ${value}/4`}>
      <span className="preset-meter-label">{label}</span>
      <span className="preset-meter-segments">
        {[1, 2, 3, 4].map((segment) => (
          <span key={segment} className={`preset-meter-segment ${segment <= value ? "on" : ""}`} />
        ))}
      </span>
    </span>
  );
}

interface Props {
  ids: readonly string[];
  active: string | null;
  defaultId: string;
  /** Without the help texts. */
  compact?: boolean;
  disabled?: boolean;
  onChoose(id: string): void;
}

/** One card per preset with its look and smoothness, the default tagged and the active checked. */
export function PresetCards({ ids, active, defaultId, compact = false, disabled = false, onChoose }: Props) {
  const { t } = useI18n();
  return (
    <RadioGroup.Root
      className={`preset-cards ${compact ? "compact" : ""}`}
      aria-label={t("graphics.tab.presets")}
      value={active ?? ""}
      disabled={disabled}
      onValueChange={onChoose}
    >
      {ids.map((id) => {
        const [look, smoothness] = GAUGES[id] ?? [3, 3];
        const Sign = SIGNS[id] ?? Gauge;
        return (
          <RadioGroup.Item key={id} value={id} className="preset-card glass">
            <Sign size={22} className="gold-icon" aria-hidden="true" />
            <span className="preset-title">
              <span className="preset-name">{t(`preset.${id}` as MessageKey)}</span>
              {id === defaultId && <span className="preset-default">{t("graphics.default")}</span>}
            </span>
            {!compact && <span className="preset-help">{t(`preset.${id}.help` as MessageKey)}</span>}
            <span className="preset-meters">
              <Meter label={t("preset.quality")} value={look} />
              <Meter label={t("preset.speed")} value={smoothness} />
            </span>
            {id === active && <Check size={16} className="preset-check" aria-hidden="true" />}
          </RadioGroup.Item>
        );
      })}
    </RadioGroup.Root>
  );
}
