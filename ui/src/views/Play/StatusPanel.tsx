import { AlertCircle, CheckCircle2, ChevronDown, Pause, PauseCircle, X } from "lucide-react";
import { useCallback, useRef, useState, type ReactNode } from "react";
import type { PlanStep, Progress } from "../../bridge";
import { useDismiss } from "../../components/use-dismiss";
import { useLauncher } from "../../context/LauncherContext";
import { ProgressBar } from "../../components/ProgressBar";
import { useI18n, type I18n } from "../../i18n/I18nProvider";
import { useNavigation } from "../../frame/navigation";
import { formatTimeLeft, needsOtherFolder, needsSite, panelState, pendingKey, secondsLeft, stepArgs, stepKey } from "./play-model";

function RoundButton({ label, onClick, children }: { label: string; onClick: () => void; children: ReactNode }) {
  return (
    <button type="button" className="round-button" aria-label={label} title={label} onClick={onClick}>
      {children}
    </button>
  );
}

function ProgressLine({ progress, i18n }: { progress: Progress; i18n: I18n }) {
  const { t } = i18n;
  const { actions } = useLauncher();
  let line = t(stepKey(progress.step), stepArgs(progress));
  if (progress.count > 1) line += ` · ${t("home.step", { index: progress.index + 1, count: progress.count })}`;
  const known = progress.total > 0;
  const share = known ? Math.min(1, progress.done / progress.total) : 0;
  const pausable = progress.step === "patch" || progress.step === "duskglass";
  return (
    <div className="status-progress">
      <div className="status-row">
        <span className="status-text">{line}</span>
        {known && (
          <span className="status-figures">
            {progress.step === "setup" ? (
              `${Math.round(share * 100)} %`
            ) : (
              <>
                <span className="gold-figure">{i18n.bytes(progress.done)}</span> / {i18n.bytes(progress.total)}
                {progress.speed > 0 &&
                  ` | ${i18n.bytes(progress.speed)}/s | ${t("home.left", {
                    time: formatTimeLeft(secondsLeft(progress), i18n.language),
                  })}`}
              </>
            )}
          </span>
        )}
      </div>
      <div className="status-bar-row">
        <ProgressBar share={known ? share : null} />
        {pausable && (
          <>
            <RoundButton label={t("home.pause")} onClick={() => void actions.pause()}>
              <Pause size={14} />
            </RoundButton>
            <RoundButton label={t("common.cancel")} onClick={() => void actions.cancel()}>
              <X size={14} />
            </RoundButton>
          </>
        )}
      </div>
    </div>
  );
}

function PendingList({ pending, i18n }: { pending: PlanStep[]; i18n: I18n }) {
  const { t } = i18n;
  return (
    <div className="pending-list glass" role="region" aria-label={t("home.toInstall")}>
      <h3>{t("home.toInstall")}</h3>
      <ul>
        {pending.map((item, index) => (
          <li key={`${item.kind}-${item.name}-${index}`}>
            <span>{t(pendingKey(item.kind), stepArgs(item))}</span>
            {item.size > 0 && <span className="pending-size">{i18n.bytes(item.size)}</span>}
          </li>
        ))}
      </ul>
      <p className="pending-hint">{t("home.toInstallHint")}</p>
    </div>
  );
}

/** One line of what the launcher is doing or will do. */
export function StatusPanel() {
  const { go } = useNavigation();
  const i18n = useI18n();
  const { t } = i18n;
  const launcher = useLauncher();
  const [listOpen, setListOpen] = useState(false);
  const listArea = useRef<HTMLDivElement>(null);
  const closeList = useCallback(() => setListOpen(false), []);
  useDismiss(listOpen, listArea, closeList);
  const state = panelState(launcher);

  switch (state.kind) {
    case "progress":
      return <ProgressLine progress={state.progress} i18n={i18n} />;
    case "checking":
      return (
        <div className="status-line">
          <div className="spinner spinner-small" aria-hidden="true" />
          {t("home.checking")}
        </div>
      );
    case "paused":
      return (
        <div className="status-line">
          <PauseCircle size={20} className="gold-icon" aria-hidden="true" />
          <span className="status-lines">
            <span>{t("home.paused")}</span>
            <span className="status-dim">{t("home.pausedHint")}</span>
          </span>
          <button type="button" className="btn-secondary" onClick={() => void launcher.actions.cancel()}>
            {t("common.cancel")}
          </button>
        </div>
      );
    case "error": {
      const message = i18n.error(state.errorText);
      return (
        <div className="status-line status-error" role="alert">
          <AlertCircle size={20} aria-hidden="true" />
          <span className="status-lines">
            <span>{message.text}</span>
            {/* Wrapped whole, scrolled when long: a tooltip would run off the window. */}
            {message.detail && (
              <span className="status-detail" tabIndex={0}>
                {message.detail}
              </span>
            )}
          </span>
          {needsOtherFolder(state.errorText) ? (
            <button type="button" className="btn-secondary" onClick={() => go("settings")}>
              {t("home.chooseFolder")}
            </button>
          ) : (
            <button type="button" className="btn-secondary" onClick={() => void launcher.actions.update()}>
              {t("home.retry")}
            </button>
          )}
        </div>
      );
    }
    case "running":
      return (
        <div className="status-line">
          <span className="status-lines">
            <span>{t("home.running")}</span>
            {state.pending && <span className="status-dim">{t("home.runningPending")}</span>}
          </span>
        </div>
      );
    case "offline":
    case "pending": {
      const offline = state.kind === "offline";
      const pending = launcher.status?.pending ?? [];
      if (offline && state.count === 0) return <div className="status-line status-dim">{t("home.offline")}</div>;
      let text: string;
      if (offline) text = t("home.offlineMissing", { count: state.count });
      else if (state.size > 0) text = t("home.pending", { count: state.count, size: i18n.bytes(state.size) });
      else text = t("home.pendingNoSize", { count: state.count });
      return (
        <div className={`status-line status-pending ${offline ? "status-error" : ""}`} ref={listArea}>
          <span className="status-lines">
            <span>{text}</span>
            <button type="button" className="link-button" aria-expanded={listOpen} onClick={() => setListOpen((open) => !open)}>
              {t("home.details")} <ChevronDown size={14} aria-hidden="true" />
            </button>
          </span>
          {listOpen && <PendingList pending={offline ? pending.filter(needsSite) : pending} i18n={i18n} />}
        </div>
      );
    }
    case "ready":
      return (
        <div className="status-line">
          <CheckCircle2 size={20} className="status-ready" aria-hidden="true" />
          {t("home.ready")}
        </div>
      );
  }
}
