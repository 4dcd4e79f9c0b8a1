import { CheckCircle2, XCircle } from "lucide-react";
import { useEffect, type KeyboardEvent } from "react";
import type { GameCheck } from "../../bridge";
import { useBridge, useLauncher } from "../../context/LauncherContext";
import { sitePage } from "../../model/site-page";
import type { MessageKey } from "../../i18n/catalogue";
import { useI18n } from "../../i18n/I18nProvider";
import { checkTextKey } from "../../model/game-check";
import { pickerStart, withCandidateFirst, type GameChoice } from "./onboarding-model";
import { PathText } from "../../components/PathText";

interface Props {
  choice: GameChoice;
  onChange(update: (choice: GameChoice) => GameChoice): void;
}

export function GameStep({ choice, onChange }: Props) {
  const { t, language } = useI18n();
  const bridge = useBridge();
  const { actions } = useLauncher();

  // The search runs once, the first time the step opens.
  useEffect(() => {
    if (choice.searched) return;
    let current = true;
    void actions.findGames().then((outcome) => {
      if (!current) return;
      const found = outcome.ok ? outcome.value : [];
      onChange((before) => {
        const candidates = [...before.candidates, ...found.filter((c) => !before.candidates.some((b) => b.path === c.path))];
        return {
          searched: true,
          candidates,
          selected: before.selected ?? candidates.find((candidate) => candidate.ok) ?? null,
        };
      });
    });
    return () => {
      current = false;
    };
  }, [actions, choice.searched, onChange]);

  const choose = async (pick: () => Promise<string | null>) => {
    const path = await pick();
    if (!path) return;
    const outcome = await actions.checkGame(path);
    if (!outcome.ok) return;
    const check: GameCheck = outcome.value;
    onChange((before) => ({ ...before, candidates: withCandidateFirst(before.candidates, check), selected: check }));
  };
  const select = (check: GameCheck) => onChange((before) => ({ ...before, selected: check }));
  const selectedIndex = choice.candidates.findIndex((check) => check.path === choice.selected?.path);
  // One candidate is in the tab order; the arrow keys move the choice, as in a radio group.
  const focusable = Math.max(selectedIndex, 0);
  const moveSelection = (event: KeyboardEvent<HTMLUListElement>) => {
    const step = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 }[event.key];
    const count = choice.candidates.length;
    const focused = Array.prototype.indexOf.call(event.currentTarget.children, event.target);
    const from = focused >= 0 ? focused : focusable;
    if (event.key === " " || event.key === "Enter") {
      const current = choice.candidates[from];
      if (current) select(current);
    } else if (step === undefined || count === 0) return;
    else {
      const next = (from + step + count) % count;
      select(choice.candidates[next]!);
      (event.currentTarget.children[next] as HTMLElement | undefined)?.focus();
    }
    event.preventDefault();
  };
  const describe = (check: GameCheck) => (check.ok ? t("game.ok", { locale: check.locale ?? "" }) : t(checkTextKey(check) as MessageKey));

  return (
    <div className="onboarding-game">
      <h1 className="onboarding-heading gold-text">{t("onboarding.gameTitle")}</h1>
      <p className="onboarding-text">{t(bridge.isMac ? "onboarding.gameTextMac" : "onboarding.gameText")}</p>
      {!choice.searched ? (
        <div className="status-line" role="status">
          <div className="spinner spinner-small" aria-hidden="true" />
          {t("onboarding.searching")}
        </div>
      ) : (
        choice.candidates.length === 0 && <p className="onboarding-text">{t("onboarding.noneFound")}</p>
      )}
      <ul className="candidates" role="listbox" aria-label={t("onboarding.gameTitle")} onKeyDown={moveSelection}>
        {choice.candidates.map((check, index) => (
          <li
            key={check.path}
            role="option"
            aria-selected={check.path === choice.selected?.path}
            tabIndex={index === focusable ? 0 : -1}
            className={`candidate ${check.ok ? "" : "candidate-bad"}`}
            onClick={() => select(check)}
          >
            {check.ok ? <CheckCircle2 size={18} aria-hidden="true" /> : <XCircle size={18} aria-hidden="true" />}
            <span className="candidate-lines">
              <PathText path={check.path} />
              <span className="candidate-result">{describe(check)}</span>
            </span>
          </li>
        ))}
      </ul>
      <div className="onboarding-row">
        <button
          type="button"
          className="btn-secondary"
          onClick={() => void choose(() => bridge.pickFolder(t("onboarding.browse"), pickerStart(choice.candidates, choice.selected)))}
        >
          {t("onboarding.browse")}
        </button>
        {bridge.isMac && (
          <button type="button" className="btn-secondary" onClick={() => void choose(() => bridge.pickFile(t("onboarding.browseApp")))}>
            {t("onboarding.browseApp")}
          </button>
        )}
        <button
          type="button"
          className="link-button"
          onClick={() => void actions.open("url", sitePage(bridge.info.site, language, "/morvathen/how-to"))}
        >
          {t("onboarding.noClient")}
        </button>
      </div>
    </div>
  );
}
