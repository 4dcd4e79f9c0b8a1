import { useEffect, useRef, useState } from "react";
import { Switch } from "../../components/Switch";
import { Select } from "../../components/Select";
import { useI18n } from "../../i18n/I18nProvider";
import { KeyCaps } from "../../components/KeyCaps";
import {
  committedNumber,
  formatNumber,
  keyCombination,
  logPosition,
  logValue,
  LOG_STEPS,
  sliderRange,
  sliderStep,
  sliderText,
  textOf,
  typedValue,
  type SettingDef,
} from "./setting-values";
import { optionLabel, type SettingWords } from "./setting-words";

export interface ControlProps {
  name: string;
  def: SettingDef;
  label: string;
  text: string | undefined;
  words: SettingWords;
  write(text: string): void;
}

/** A slider over the setting's range and a box where a number beyond it may be typed. */
export function NumberControl({ def, label, text, write }: ControlProps) {
  const { language } = useI18n();
  const value = Number(typedValue(def, text));
  const [min, max] = sliderRange(def);
  const shown = Math.min(max, Math.max(min, value));
  const log = def.scale === "log";
  const [draft, setDraft] = useState<string | null>(null);
  const editing = useRef<string | null>(null);
  const setEdit = (next: string | null) => {
    editing.current = next;
    setDraft(next);
  };
  const commit = () => {
    const typed = editing.current;
    setEdit(null);
    if (typed === null) return;
    const written = committedNumber(def, typed);
    if (written !== null) write(written);
  };
  return (
    <span className="number-control">
      <input
        type="range"
        aria-label={label}
        min={log ? 0 : min}
        max={log ? LOG_STEPS : max}
        step={log ? 1 : sliderStep(def)}
        value={log ? logPosition(def, shown) : shown}
        onChange={(event) => {
          const position = Number(event.target.value);
          write(sliderText(def, log ? logValue(def, position) : position));
        }}
      />
      <input
        type="text"
        inputMode="decimal"
        className="number-box"
        aria-label={label}
        value={draft ?? formatNumber(def, value, language)}
        onFocus={(event) => {
          setEdit(textOf(def, value));
          const target = event.currentTarget;
          requestAnimationFrame(() => target.select());
        }}
        onChange={(event) => setEdit(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter") commit();
          else if (event.key === "Escape") {
            setEdit(null);
            event.currentTarget.blur();
          }
        }}
        onBlur={commit}
      />
    </span>
  );
}

export function ViewDistanceControl(props: ControlProps) {
  const { t } = useI18n();
  const { def, label, text, write } = props;
  const value = Number(typedValue(def, text));
  const [, max] = sliderRange(def);
  return (
    <span className="view-distance">
      <Switch label={label} checked={value > 0} onChange={(on) => write(on ? textOf(def, max) : "0")} />
      {value > 0 ? <NumberControl {...props} /> : <span className="setting-off">{t("graphics.viewOff")}</span>}
    </span>
  );
}

export function ChoiceControl({ name, def, label, text, words, write }: ControlProps) {
  const value = Number(typedValue(def, text));
  return (
    <Select
      label={label}
      value={String(value)}
      choices={(def.options ?? []).map((option) => ({ value: String(option.value), label: optionLabel(words, name, def, option.value) }))}
      onChange={(chosen) => write(textOf(def, Number(chosen)))}
    />
  );
}

/** Captures the next accepted key press in the whole window as the setting's combination. */
export function KeyCapture({ def, label, text, write }: ControlProps) {
  const { t } = useI18n();
  const [capturing, setCapturing] = useState(false);
  const current = String(typedValue(def, text));
  useEffect(() => {
    if (!capturing) return;
    const onKeyDown = (event: KeyboardEvent) => {
      event.preventDefault();
      event.stopPropagation();
      if (event.key === "Escape") return setCapturing(false);
      const combination = keyCombination(event);
      if (combination === null) return;
      write(combination);
      setCapturing(false);
    };
    window.addEventListener("keydown", onKeyDown, { capture: true });
    return () => window.removeEventListener("keydown", onKeyDown, { capture: true });
  }, [capturing, write]);
  return (
    <button
      type="button"
      className={`key-capture ${capturing ? "capturing" : ""}`}
      aria-label={label}
      onClick={() => setCapturing(true)}
      onBlur={() => setCapturing(false)}
    >
      {capturing ? t("graphics.pressKey") : <KeyCaps combination={current} />}
    </button>
  );
}

/** A free text, written without any white space when it is left or on Enter. */
export function TextControl({ def, label, text, write }: ControlProps) {
  const { t } = useI18n();
  const current = String(typedValue(def, text));
  const [draft, setDraft] = useState<string | null>(null);
  const commit = () => {
    if (draft === null) return;
    setDraft(null);
    const cleaned = draft.replace(/\s+/g, "");
    if (cleaned !== (text ?? "")) write(cleaned);
  };
  return (
    <span className="text-control">
      <input
        type="text"
        className="mono"
        spellCheck={false}
        aria-label={label}
        value={draft ?? current}
        onChange={(event) => setDraft(event.target.value)}
        onBlur={commit}
        onKeyDown={(event) => event.key === "Enter" && commit()}
      />
      <span className="setting-hint">{t("graphics.zoneHint")}</span>
    </span>
  );
}
