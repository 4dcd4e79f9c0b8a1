import { useLauncherUpdate } from "../context/LauncherContext";
import { useI18n } from "../i18n/I18nProvider";
import { asset } from "../model/asset";
import { ProgressBar } from "../components/ProgressBar";

/** Covers the whole window while the launcher installs its own update. */
export function UpdateOverlay() {
  const i18n = useI18n();
  const { t } = i18n;
  const { version, installing, progress } = useLauncherUpdate();
  if (!installing || !version) return null;
  const known = progress !== null && progress.total > 0;
  const share = known ? Math.min(1, progress.done / progress.total) : 0;
  return (
    <div className="update-overlay" role="dialog" aria-modal="true" aria-label={t("home.launcherUpdateTitle")}>
      <img className="update-logo" src={asset("logo.webp")} alt="" draggable={false} />
      <h1 className="update-title gold-text">{t("home.launcherUpdateTitle")}</h1>
      <p>{t("home.launcherUpdate", { version })}</p>
      <ProgressBar share={known ? share : null} className="update-bar" />
      {known && (
        <p className="update-figures">
          {i18n.bytes(progress.done)} / {i18n.bytes(progress.total)}
        </p>
      )}
    </div>
  );
}
