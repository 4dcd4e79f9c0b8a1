import { useEffect, useState } from "react";
import type { WineBuild } from "../../bridge";
import { Select } from "../../components/Select";
import { useBridge, useLauncher } from "../../context/LauncherContext";
import { useI18n } from "../../i18n/I18nProvider";
import { Row } from "../../components/Section";
import { runnerChange, runnerChoices } from "./settings-model";

/** Linux: the Wine that starts the game, among those found on this computer, or any program. */
export function RunnerRow() {
  const { t } = useI18n();
  const { status, actions } = useLauncher();
  const bridge = useBridge();
  const [builds, setBuilds] = useState<WineBuild[]>([]);

  useEffect(() => {
    let current = true;
    void actions.findRunners().then((outcome) => {
      if (current && outcome.ok) setBuilds(outcome.value);
    });
    return () => {
      current = false;
    };
  }, [actions]);

  if (!status) return null;
  const chosen = status.prefs.startWith;
  const label = (choice: { kind: WineBuild["kind"] | "other"; name: string }) => {
    if (choice.kind === "system") return t("settings.startWithSystem", { name: choice.name });
    if (choice.kind === "wine") return t("settings.startWithWine", { name: choice.name });
    if (choice.kind === "proton") return t("settings.startWithProton", { name: choice.name });
    return choice.name;
  };
  const chooseProgram = async () => {
    const path = await bridge.pickFile(t("settings.startWithProgram"));
    if (path) await actions.setPrefs({ startWith: path, ownRunner: path });
  };
  return (
    <Row label={t("settings.startWith")} hint={t("settings.startWithHintLinux")}>
      <Select
        label={t("settings.startWith")}
        value={chosen ?? ""}
        choices={[
          { value: "", label: t("settings.startWithDefault") },
          ...runnerChoices(builds, chosen, status.prefs.ownRunner).map((choice) => ({ value: choice.path, label: label(choice) })),
        ]}
        onChange={(value) => void actions.setPrefs(runnerChange(value, builds, status.prefs))}
      />
      <button type="button" className="btn-secondary" onClick={() => void chooseProgram()}>
        {t("settings.startWithProgram")}
      </button>
    </Row>
  );
}
