import { AlertTriangle, RotateCcw } from "lucide-react";
import { Switch } from "../../components/Switch";
import { useState } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import { ChoiceControl, KeyCapture, NumberControl, TextControl, ViewDistanceControl, type ControlProps } from "./SettingControls";
import {
  failedConditions,
  formatNumber,
  isModified,
  textOf,
  typedDefault,
  typedValue,
  type Schema,
  type SettingDef,
} from "./setting-values";
import { optionLabel, settingHelp, settingLabel, type SettingWords } from "./setting-words";

// Settings the game reads only when it starts.
const RESTART = new Set(["Enable", "EngineHooks", "Overlay"]);
const WIDE = new Set(["zoneList", "zoneFactors", "text"]);

function Control(props: ControlProps) {
  switch (props.def.type) {
    case "bool":
      return (
        <Switch label={props.label} checked={typedValue(props.def, props.text) === true} onChange={(on) => props.write(on ? "1" : "0")} />
      );
    case "choice":
      return <ChoiceControl {...props} />;
    case "float":
    case "int":
      return <NumberControl {...props} />;
    case "viewDistance":
      return <ViewDistanceControl {...props} />;
    case "hotkey":
      return <KeyCapture {...props} />;
    default:
      return <TextControl {...props} />;
  }
}

/** The default as the reset button's tooltip names it. */
function useDefaultText(name: string, def: SettingDef, words: SettingWords): string {
  const { t, language } = useI18n();
  const value = typedDefault(def);
  switch (def.type) {
    case "bool":
      return value === true ? "✓" : "✗";
    case "choice":
      return optionLabel(words, name, def, Number(value));
    case "float":
    case "int":
      return formatNumber(def, Number(value), language);
    case "viewDistance":
      return Number(value) === 0 ? t("graphics.viewOff") : formatNumber(def, Number(value), language);
    default:
      return String(value).slice(0, 24);
  }
}

interface Props {
  name: string;
  def: SettingDef;
  schema: Schema;
  values: Record<string, string>;
  words: SettingWords;
  compact?: boolean;
  write(values: Record<string, string>): void;
}

export function SettingRow({ name, def, schema, values, words, compact = false, write }: Props) {
  const { t } = useI18n();
  const [helpOpen, setHelpOpen] = useState(false);
  const label = settingLabel(words, name, def);
  const help = settingHelp(words, name, def);
  const text = values[name];
  const modified = isModified(def, text);
  const failed = failedConditions(def, schema, values);
  const defaultText = useDefaultText(name, def, words);
  const controlProps: ControlProps = { name, def, label, text, words, write: (next) => write({ [name]: next }) };
  const wide = WIDE.has(def.type);
  return (
    <div className={`setting-row ${wide ? "wide" : ""} ${failed.length > 0 ? "unmet" : ""}`} data-setting={name}>
      <div className="setting-text">
        {failed.length > 0 && (
          <span className="setting-warning">
            <AlertTriangle size={12} aria-hidden="true" />
            {failed
              .map((failure) => t(`graphics.${failure.kind}`, { setting: settingLabel(words, failure.key, schema.settings[failure.key]) }))
              .join(" · ")}
          </span>
        )}
        <span className="setting-label">
          {label}
          {modified && <span className="modified-dot" role="img" title={t("graphics.modified")} aria-label={t("graphics.modified")} />}
          {RESTART.has(name) && <span className="chip chip-amber">{t("graphics.restart")}</span>}
        </span>
        {!compact && help && (
          <button type="button" className={`setting-help ${helpOpen ? "open" : ""}`} onClick={() => setHelpOpen((open) => !open)}>
            {help}
          </button>
        )}
      </div>
      <div className="setting-control">
        <Control {...controlProps} />
        {/* The reset button's place is kept when there is nothing to reset: a change does not move the control. */}
        {modified ? (
          <button
            type="button"
            className="reset-button"
            title={t("graphics.reset", { value: defaultText })}
            aria-label={t("graphics.reset", { value: defaultText })}
            onClick={() => write({ [name]: textOf(def, typedDefault(def)) })}
          >
            <RotateCcw size={14} aria-hidden="true" />
          </button>
        ) : (
          <span className="reset-slot" aria-hidden="true" />
        )}
      </div>
    </div>
  );
}
