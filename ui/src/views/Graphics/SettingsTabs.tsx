import * as Tabs from "@radix-ui/react-tabs";
import { Search, X } from "lucide-react";
import { Fragment, useState, type ReactNode } from "react";
import { Switch } from "../../components/Switch";
import { useI18n } from "../../i18n/I18nProvider";
import { ConfirmDialog } from "../../components/ConfirmDialog";
import { PresetCards } from "../../components/PresetCards";
import { SettingRow } from "./SettingRow";
import {
  defaultTexts,
  findActivePreset,
  isModified,
  matchesSearch,
  presetTexts,
  searchForm,
  type Presets,
  type Schema,
  type SchemaSection,
} from "./setting-values";
import { groupTitle, sectionTitle, settingSearchText, type SettingWords } from "./setting-words";

interface TabProps {
  schema: Schema;
  presets: Presets;
  values: Record<string, string>;
  words: SettingWords;
  write(values: Record<string, string>): void;
}

export function PresetsTab({ schema, presets, values, words, write }: TabProps) {
  const { t } = useI18n();
  const [confirming, setConfirming] = useState(false);
  const active = findActivePreset(schema, presets, values);
  const essentials = schema.essentials.filter((name) => name in schema.settings);
  return (
    <div className="presets-tab">
      {active === null && <span className="custom-marker">{t("graphics.custom")}</span>}
      <PresetCards
        ids={presets.presets.map((preset) => preset.id)}
        active={active}
        defaultId={presets.default}
        onChoose={(id) => write(presetTexts(schema, presets, id))}
      />
      <section className="essentials glass" aria-label={t("graphics.essentials")}>
        <h2 className="graphics-heading">{t("graphics.essentials")}</h2>
        <p className="setting-hint">{t("graphics.essentialsHint")}</p>
        {essentials.map((name) => (
          <SettingRow
            key={name}
            name={name}
            def={schema.settings[name]!}
            schema={schema}
            values={values}
            words={words}
            compact
            write={write}
          />
        ))}
      </section>
      <div className="reset-all">
        <button type="button" className="btn-secondary" onClick={() => setConfirming(true)}>
          {t("graphics.resetAll")}
        </button>
      </div>
      <ConfirmDialog
        open={confirming}
        title={t("graphics.resetAll")}
        text={t("graphics.resetAllConfirm")}
        confirm={t("common.confirm")}
        danger={false}
        onCancel={() => setConfirming(false)}
        onConfirm={() => {
          setConfirming(false);
          write(defaultTexts(schema));
        }}
      />
    </div>
  );
}

export function AllSettingsTab({ schema, values, words, write }: TabProps) {
  const { t } = useI18n();
  const [expert, setExpert] = useState(false);
  const [chosen, setChosen] = useState<string | null>(null);
  const [search, setSearch] = useState("");
  const visible = schema.sections.filter((section) => expert || section.level !== "expert");
  const section = visible.find((candidate) => candidate.id === chosen) ?? visible[0];
  const known = (list: SchemaSection) => list.settings.filter((name) => name in schema.settings);
  const row = (name: string) => (
    <SettingRow key={name} name={name} def={schema.settings[name]!} schema={schema} values={values} words={words} write={write} />
  );
  const query = searchForm(search);
  const matches =
    query === ""
      ? []
      : visible.flatMap((candidate) =>
          known(candidate)
            .filter((name) => matchesSearch(settingSearchText(words, name, schema.settings[name]!, candidate), query))
            .map((name) => ({ section: candidate, name })),
        );

  const current = query === "" ? (section?.id ?? "") : "";
  // The chosen section's settings are its tab's panel; search results belong to no tab.
  return (
    <Tabs.Root
      asChild
      value={current}
      onValueChange={(id) => {
        setChosen(id);
        setSearch("");
      }}
      orientation="vertical"
    >
      <div className="all-settings">
        <aside className="section-list">
          <label className="search-field">
            <Search size={14} aria-hidden="true" />
            <input
              type="text"
              aria-label={t("graphics.search")}
              placeholder={t("graphics.searchShort")}
              value={search}
              onChange={(event) => setSearch(event.target.value)}
            />
            {search !== "" && (
              <button type="button" className="search-clear" aria-label={t("graphics.clearSearch")} onClick={() => setSearch("")}>
                <X size={12} aria-hidden="true" />
              </button>
            )}
          </label>
          <Tabs.List className="section-tabs" aria-label={t("graphics.sections")}>
            {visible.map((candidate) => {
              const changed = known(candidate).filter((name) => isModified(schema.settings[name]!, values[name])).length;
              return (
                <Tabs.Trigger key={candidate.id} value={candidate.id} className="section-button">
                  {sectionTitle(words, candidate)}
                  {changed > 0 && <span className="changed-badge">{changed}</span>}
                </Tabs.Trigger>
              );
            })}
          </Tabs.List>
          <label className="expert-switch">
            <Switch checked={expert} onChange={setExpert} />
            <span>
              <span className="setting-label">{t("graphics.expert")}</span>
              <span className="setting-hint">{t("graphics.expertHint")}</span>
            </span>
          </label>
        </aside>
        <SettingsPanel tab={current}>
          {query !== "" ? (
            matches.length === 0 ? (
              <p className="setting-hint">{t("graphics.noResults", { query: search })}</p>
            ) : (
              <>
                <p className="setting-hint">{t("graphics.results", { count: matches.length })}</p>
                {matches.map((match, index) => (
                  <Fragment key={match.name}>
                    {matches[index - 1]?.section !== match.section && <h3 className="group-title">{sectionTitle(words, match.section)}</h3>}
                    {row(match.name)}
                  </Fragment>
                ))}
              </>
            )
          ) : (
            section && (
              <>
                <h2 className="graphics-heading">{sectionTitle(words, section)}</h2>
                {known(section).map((name, index, names) => {
                  const group = schema.settings[name]!.group;
                  const previous = index > 0 ? schema.settings[names[index - 1]!]!.group : undefined;
                  return (
                    <Fragment key={name}>
                      {group && group !== previous && <h3 className="group-title">{groupTitle(words, group)}</h3>}
                      {row(name)}
                    </Fragment>
                  );
                })}
              </>
            )
          )}
        </SettingsPanel>
      </div>
    </Tabs.Root>
  );
}

/** The settings' box: the chosen tab's panel, or, for search results (no tab), a plain box. */
function SettingsPanel({ tab, children }: { tab: string; children: ReactNode }) {
  const box = <div className="section-settings glass">{children}</div>;
  return tab === "" ? (
    box
  ) : (
    <Tabs.Content value={tab} asChild>
      {box}
    </Tabs.Content>
  );
}
