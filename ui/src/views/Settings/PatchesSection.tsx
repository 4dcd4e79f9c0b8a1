import { useLauncher } from "../../context/LauncherContext";
import { useI18n } from "../../i18n/I18nProvider";
import { Section } from "../../components/Section";
import { patchChipTone } from "./settings-model";

export function PatchesSection() {
  const { t } = useI18n();
  const { status } = useLauncher();
  if (!status) return null;
  return (
    <Section title={t("settings.patches")} hint={t("settings.patchesHint")}>
      <ul className="patch-list">
        {status.patches.map((patch) => (
          <li key={patch.name}>
            <span className="mono">{patch.name}</span>
            <span className="settings-hint">
              {patch.realms.join(", ")}
              {patch.version && ` · ${patch.version}`}
            </span>
            <span className={`chip chip-${patchChipTone(patch.state)}`}>{t(`settings.patch.${patch.state}`)}</span>
          </li>
        ))}
      </ul>
    </Section>
  );
}
