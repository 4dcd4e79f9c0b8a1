import { useLauncher } from "../context/LauncherContext";
import { useI18n } from "../i18n/I18nProvider";

/** Fills the window until the first snapshot arrives. */
export function Spinner() {
  const { error } = useLauncher();
  const i18n = useI18n();
  // Without a snapshot there is no view to show a failed start in; a window focus retries.
  const message = error ? i18n.error(error) : null;
  return (
    <div className="loading" role="status" aria-busy="true" aria-label={i18n.t("common.loading")}>
      <div className="spinner" aria-hidden="true" />
      {message && <p className="loading-error">{message.text}</p>}
    </div>
  );
}
