import { CheckCircle2, XCircle } from "lucide-react";
import { useBridge, useLauncher } from "../../context/LauncherContext";
import { useNavigation } from "../../frame/navigation";
import type { MessageKey } from "../../i18n/catalogue";
import { useI18n } from "../../i18n/I18nProvider";
import { checkTextKey } from "../../model/game-check";
import { RunnerRow } from "./RunnerRow";
import { Row, Section } from "../../components/Section";
import { startWithName } from "./settings-model";
import { PathText } from "../../components/PathText";

export function GameSection() {
  const { t } = useI18n();
  const { status, busy, actions } = useLauncher();
  const bridge = useBridge();
  const { openOnboarding } = useNavigation();
  if (!status) return null;
  const { game, prefs } = status;
  const ok = game?.ok === true;
  const result = game ? (ok ? t("game.ok", { locale: game.locale ?? "" }) : t(checkTextKey(game) as MessageKey)) : null;
  const chooseApp = async () => {
    const path = await bridge.pickFile(t("settings.startWithChoose"));
    if (path) await actions.setPrefs({ startWith: path });
  };
  return (
    <Section title={t("settings.game")} hint={t("settings.gameHint")}>
      <div className={`game-box ${ok ? "" : "game-box-bad"}`}>
        {ok ? <CheckCircle2 size={20} aria-hidden="true" /> : <XCircle size={20} aria-hidden="true" />}
        <span className="game-box-lines">
          <PathText path={prefs.gameDir ?? "—"} />
          {result && <span className="game-box-result">{result}</span>}
        </span>
        <button type="button" className="btn-secondary" onClick={() => void actions.open("game")}>
          {t("settings.open")}
        </button>
        <button type="button" className="btn-secondary" disabled={busy || status.running} onClick={() => openOnboarding(true)}>
          {t("settings.change")}
        </button>
      </div>
      {!bridge.isMac && bridge.info.platform === "linux" && <RunnerRow />}
      {bridge.isMac && (
        <Row label={t("settings.startWith")} hint={t("settings.startWithHint")}>
          <span>{prefs.startWith ? startWithName(prefs.startWith) : t("settings.startWithAuto")}</span>
          {prefs.startWith && (
            <button type="button" className="btn-secondary" onClick={() => void actions.setPrefs({ startWith: null })}>
              {t("settings.startWithReset")}
            </button>
          )}
          <button type="button" className="btn-secondary" onClick={() => void chooseApp()}>
            {t("settings.startWithChoose")}
          </button>
        </Row>
      )}
    </Section>
  );
}
