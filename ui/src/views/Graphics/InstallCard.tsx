import { Sparkles } from "lucide-react";
import { useLauncher, useToasts } from "../../context/LauncherContext";
import { ProgressBar } from "../../components/ProgressBar";
import { useI18n } from "../../i18n/I18nProvider";

/** Shown while the mod is not installed: what it is, and the button that installs it. */
export function InstallCard() {
  const { t, bytes, error: describe } = useI18n();
  const { status, busy, progress, error, actions } = useLauncher();
  const toasts = useToasts();
  if (!status) return null;
  const release = status.duskglass.available;
  const installing = busy && progress !== null && progress.step !== "done";
  const percent = installing && progress.total > 0 ? Math.round((progress.done / progress.total) * 100) : 0;
  const install = async () => {
    if (await actions.install()) toasts.show("success", { key: "step.done" });
    else {
      const failure = actions.getState().error;
      if (failure) toasts.show("error", { errorText: failure });
    }
  };
  return (
    <section className="install-card glass" aria-label={t("graphics.install")}>
      <Sparkles size={32} className="gold-icon" aria-hidden="true" />
      <div className="install-text">
        {installing ? (
          <>
            <span className="setting-label">{t("graphics.installing")}</span>
            <ProgressBar share={percent / 100} />
          </>
        ) : (
          <>
            <span className="setting-label">{t("graphics.install")}</span>
            {error ? (
              <span className="install-error">{describe(error).text}</span>
            ) : (
              <span className="setting-hint">{t("graphics.installHint", { size: bytes(release?.size ?? 0) })}</span>
            )}
          </>
        )}
      </div>
      <button
        type="button"
        className="btn-play install-button"
        disabled={busy || status.game?.ok !== true || status.running || release === null}
        onClick={() => void install()}
      >
        {t("graphics.installButton")}
      </button>
    </section>
  );
}
