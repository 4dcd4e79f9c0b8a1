// The mod's settings as the page sees them: the schema and presets read leniently, and the
// rules that turn a setting's text into a typed value and back. Everything else in the
// Graphics view works on top of these.

export type Typed = boolean | number | string;

export interface Condition {
  key: string;
  is?: boolean;
  not?: number;
}

export interface SettingOption {
  value: number;
  label: string;
}

export interface SettingDef {
  type: string;
  default: unknown;
  label?: string;
  help?: string;
  section?: string;
  group?: string;
  options?: SettingOption[];
  min?: number;
  max?: number;
  engineMin?: number;
  engineMax?: number;
  decimals?: number;
  step?: number;
  scale?: string;
  unit?: string;
  enabledWhen?: Condition[];
}

export interface SchemaSection {
  id: string;
  title: string;
  settings: string[];
  level: string;
}

export interface Schema {
  essentials: string[];
  sections: SchemaSection[];
  settings: Record<string, SettingDef>;
}

export interface Preset {
  id: string;
  label: string;
  help: string;
  values: Record<string, unknown>;
}

export interface Presets {
  default: string;
  presets: Preset[];
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const texts = (value: unknown): string[] => (Array.isArray(value) ? value.filter((v) => typeof v === "string") : []);
const text = (value: unknown): string => (typeof value === "string" ? value : "");

/** The schema as `read_settings` gives it; odd members are left out rather than failing. */
export function readSchema(raw: unknown): Schema {
  if (!isObject(raw)) return { essentials: [], sections: [], settings: {} };
  const settings: Record<string, SettingDef> = {};
  if (isObject(raw.settings)) {
    for (const [name, def] of Object.entries(raw.settings)) {
      if (isObject(def) && typeof def.type === "string") settings[name] = def as unknown as SettingDef;
    }
  }
  const sections = (Array.isArray(raw.sections) ? raw.sections : []).filter(isObject).map((section) => ({
    id: text(section.id),
    title: text(section.title),
    settings: texts(section.settings),
    level: text(section.level),
  }));
  return { essentials: texts(raw.essentials), sections, settings };
}

export function readPresets(raw: unknown): Presets {
  if (!isObject(raw)) return { default: "", presets: [] };
  const presets = (Array.isArray(raw.presets) ? raw.presets : []).filter(isObject).map((preset) => ({
    id: text(preset.id),
    label: text(preset.label),
    help: text(preset.help),
    values: isObject(preset.values) ? preset.values : {},
  }));
  return { default: text(raw.default), presets: presets.filter((preset) => preset.id !== "") };
}

const NUMERIC = new Set(["float", "int", "choice", "viewDistance"]);
const DECIMAL = new Set(["float", "viewDistance"]);

export const isNumeric = (def: SettingDef): boolean => NUMERIC.has(def.type);
export const decimalsOf = (def: SettingDef): number => def.decimals ?? 2;

/** The truth of a setting's text: false for "0", "" and "false" in any case. */
export function truthOfText(value: string): boolean {
  const trimmed = value.trim().toLowerCase();
  return !(trimmed === "0" || trimmed === "" || trimmed === "false");
}

/** The typed default, whatever the schema wrote it as. */
export function typedDefault(def: SettingDef): Typed {
  return coerce(def, def.default, true);
}

function coerce(def: SettingDef, raw: unknown, isDefault: boolean): Typed {
  if (raw === undefined || raw === null) {
    if (!isDefault) return typedDefault(def);
    return def.type === "bool" ? false : isNumeric(def) ? 0 : "";
  }
  return typedValue(def, String(raw), isDefault);
}

/** A setting's typed value read from its text; no text gives the default. */
export function typedValue(def: SettingDef, value: string | undefined, isDefault = false): Typed {
  if (value === undefined) return typedDefault(def);
  if (def.type === "bool") return truthOfText(value);
  if (isNumeric(def)) {
    const trimmed = value.trim();
    const number = trimmed === "" ? Number.NaN : Number(trimmed);
    if (Number.isFinite(number)) return number;
    return isDefault ? 0 : typedDefault(def);
  }
  return value.trim();
}

/** A typed value of the presets or schema, as the setting reads it. */
export function typedOf(def: SettingDef, raw: unknown): Typed {
  return coerce(def, raw, false);
}

/** Decimal places kept when a decimal setting is written: one more than shown, at most 4. */
const placesOf = (def: SettingDef): number => Math.min(4, Math.max(0, decimalsOf(def) + 1));

/** The text written back to the settings file for a typed value. */
export function textOf(def: SettingDef, value: Typed): string {
  if (def.type === "bool") return value === true || (typeof value !== "boolean" && truthOfText(String(value))) ? "1" : "0";
  if (isNumeric(def)) {
    const number = typeof value === "number" ? value : Number(value);
    if (!Number.isFinite(number)) return String(value);
    if (!DECIMAL.has(def.type)) return String(Math.round(number) + 0);
    return String(Number(number.toFixed(placesOf(def))) + 0);
  }
  return String(value);
}

/** Decimal settings are equal within half a unit of the written precision. */
export function sameValue(def: SettingDef, a: Typed, b: Typed): boolean {
  if (DECIMAL.has(def.type) && typeof a === "number" && typeof b === "number") {
    return Math.abs(a - b) < 0.5 * 10 ** -(decimalsOf(def) + 1) + 1e-9;
  }
  return a === b || String(a) === String(b);
}

/** The current typed value of a named setting. */
export function currentValue(schema: Schema, values: Record<string, string>, name: string): Typed | undefined {
  const def = schema.settings[name];
  return def ? typedValue(def, values[name]) : undefined;
}

export function isModified(def: SettingDef, text: string | undefined): boolean {
  return !sameValue(def, typedValue(def, text), typedDefault(def));
}

/**
 * Every setting that some preset names and the schema knows, in first-seen order, then the
 * essentials: they stand under the preset cards, so changing one by hand makes the look custom.
 */
export function presetSettingNames(schema: Schema, presets: Presets): string[] {
  const names = new Set<string>();
  for (const preset of presets.presets) {
    for (const name of Object.keys(preset.values)) if (name in schema.settings) names.add(name);
  }
  for (const name of schema.essentials) if (name in schema.settings && !KEPT_ON_RESET.has(name)) names.add(name);
  return [...names];
}

/** The texts that choosing a preset writes: its values, or the defaults where it names none. */
export function presetTexts(schema: Schema, presets: Presets, id: string): Record<string, string> {
  const preset = presets.presets.find((candidate) => candidate.id === id);
  if (!preset) return {};
  const out: Record<string, string> = {};
  for (const name of presetSettingNames(schema, presets)) {
    const def = schema.settings[name]!;
    out[name] = textOf(def, name in preset.values ? typedOf(def, preset.values[name]) : typedDefault(def));
  }
  return out;
}

/** The first preset that every preset setting's current value matches; null for custom values. */
export function findActivePreset(schema: Schema, presets: Presets, values: Record<string, string>): string | null {
  const names = presetSettingNames(schema, presets);
  for (const preset of presets.presets) {
    const matches = names.every((name) => {
      const def = schema.settings[name]!;
      const wanted = name in preset.values ? typedOf(def, preset.values[name]) : typedDefault(def);
      return sameValue(def, typedValue(def, values[name]), wanted);
    });
    if (matches) return preset.id;
  }
  return null;
}

/** The active preset of the settings file as `read_settings` answers it. */
export function activePreset(settings: { schema: unknown; presets: unknown; values: Record<string, string> } | null): string | null {
  if (!settings) return null;
  return findActivePreset(readSchema(settings.schema), readPresets(settings.presets), settings.values);
}

// The two settings that say whether the mod draws at all; "back to defaults" leaves them.
export const KEPT_ON_RESET = new Set(["Enable", "PlainGame"]);

export function defaultTexts(schema: Schema): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [name, def] of Object.entries(schema.settings)) {
    if (!KEPT_ON_RESET.has(name)) out[name] = textOf(def, typedDefault(def));
  }
  return out;
}

/** A typed number, a comma read as the decimal point; null when it is not one. */
export function parseTypedNumber(input: string): number | null {
  const trimmed = input.trim().replace(",", ".");
  if (trimmed === "") return null;
  const number = Number(trimmed);
  return Number.isFinite(number) ? number : null;
}

export function sliderRange(def: SettingDef): [min: number, max: number] {
  return [def.min ?? 0, def.max ?? 1];
}

/** The range a typed number may take, wider than the slider's. */
export function engineRange(def: SettingDef): [min: number, max: number] {
  const [min, max] = sliderRange(def);
  return [def.engineMin ?? min, def.engineMax ?? max];
}

/** The text a typed number writes, or null when the typing is not a number. */
export function committedNumber(def: SettingDef, input: string): string | null {
  const number = parseTypedNumber(input);
  if (number === null) return null;
  const [min, max] = engineRange(def);
  return textOf(def, Math.min(max, Math.max(min, number)));
}

/** The value a slider move writes: whole for "int", else rounded to the shown decimals. */
export function sliderText(def: SettingDef, value: number): string {
  if (def.type === "int") return textOf(def, Math.round(value));
  return textOf(def, Number(value.toFixed(decimalsOf(def))));
}

export function sliderStep(def: SettingDef): number {
  return def.step ?? (def.type === "int" ? 1 : 10 ** -decimalsOf(def));
}

export const LOG_STEPS = 1000;

export function logPosition(def: SettingDef, value: number): number {
  const [min, max] = sliderRange(def);
  return (LOG_STEPS * Math.log(Math.max(value, min) / min)) / Math.log(max / min);
}

export function logValue(def: SettingDef, position: number): number {
  const [min, max] = sliderRange(def);
  return min * (max / min) ** (position / LOG_STEPS);
}

/** A number for the language, with the setting's decimals and unit. */
export function formatNumber(def: SettingDef, value: number, language: string): string {
  const decimals = decimalsOf(def);
  const number = new Intl.NumberFormat(language, {
    maximumFractionDigits: decimals,
    minimumFractionDigits: def.type === "float" ? Math.min(decimals, 2) : 0,
  }).format(value);
  return number + unitSuffix(def.unit, language);
}

// The game's yard in each language's own words: Chinese keeps the yard, the others call it a metre.
const YARDS: Record<string, [yards: string, perSecond: string]> = {
  en: ["yd", "/s"],
  ru: ["м", "/s"],
  "zh-CN": ["码", "/秒"],
  "zh-TW": ["碼", "/秒"],
};

function unitSuffix(unit: string | undefined, language: string): string {
  if (!unit) return "";
  const [yards, perSecond] = YARDS[language] ?? ["m", "/s"];
  if (unit === "yd") return ` ${yards}`;
  if (unit === "yd/s") return ` ${yards}${perSecond}`;
  if (unit === "°") return "°";
  return ` ${unit}`;
}

const CAPTURED = new Set(["Insert", "Delete", "Home", "End", "PageUp", "PageDown", "Pause", "ScrollLock"]);

/** The key part of a captured press by its place on the keyboard, or null when not accepted. */
export function capturedKey(code: string): string | null {
  if (/^F([1-9]|1\d|2[0-4])$/.test(code) || CAPTURED.has(code)) return code;
  const letter = /^Key([A-Z])$/.exec(code);
  if (letter) return letter[1]!;
  const digit = /^Digit(\d)$/.exec(code);
  return digit ? digit[1]! : null;
}

export function keyCombination(press: { code: string; ctrlKey: boolean; shiftKey: boolean; altKey: boolean }): string | null {
  const key = capturedKey(press.code);
  if (key === null) return null;
  const held = [press.ctrlKey && "Ctrl", press.shiftKey && "Shift", press.altKey && "Alt"].filter(Boolean);
  return [...held, key].join("+");
}

/** Search text without accents or case, so "Lumière" and "lumiere" meet. */
export function searchForm(value: string): string {
  return value
    .trim()
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase();
}

/** Whether a text holds every word of a search, in any order, whatever the accents and case. */
export function matchesSearch(text: string, search: string): boolean {
  const words = searchForm(search)
    .split(/\s+/)
    .filter((word) => word !== "");
  const haystack = searchForm(text);
  return words.length > 0 && words.every((word) => haystack.includes(word));
}

function truthOf(value: Typed | undefined): boolean {
  if (typeof value === "boolean") return value;
  if (typeof value === "number") return value !== 0;
  return truthOfText(value ?? "");
}

export type FailedCondition = { kind: "needs" | "needsNot" | "needsChoice"; key: string };

/** The conditions of a setting that its neighbours' current values do not meet. */
export function failedConditions(def: SettingDef, schema: Schema, values: Record<string, string>): FailedCondition[] {
  const failed: FailedCondition[] = [];
  for (const condition of def.enabledWhen ?? []) {
    const other = currentValue(schema, values, condition.key);
    if (typeof condition.is === "boolean") {
      if (truthOf(other) !== condition.is) failed.push({ kind: condition.is ? "needs" : "needsNot", key: condition.key });
    } else if (typeof condition.not === "number") {
      if (Number(other) === condition.not) failed.push({ kind: "needsChoice", key: condition.key });
    }
  }
  return failed;
}
