import { useState } from "react";
import { useBridge, useLauncher, useLauncherUpdate, useToasts } from "../../context/LauncherContext";
import { useI18n } from "../../i18n/I18nProvider";
import { ActionButton, Section } from "../../components/Section";

export function AboutSection() {
  const { t } = useI18n();
  const { status, actions } = useLauncher();
  const bridge = useBridge();
  const toasts = useToasts();
  const launcherUpdate = useLauncherUpdate();
  const [checking, setChecking] = useState(false);
  if (!status) return null;
  // A found version installs behind the page's update overlay; a failure comes back as a toast.
  const checkLauncher = async () => {
    setChecking(true);
    const found = await launcherUpdate.check();
    setChecking(false);
    if (!found.ok) toasts.show("error", { errorText: found.error });
    else if (found.value === null) toasts.show("success", { key: "settings.launcherCurrent" });
    else if (bridge.info.packaged) toasts.show("info", { key: "settings.launcherPackaged", args: { version: found.value } });
    else {
      toasts.show("info", { key: "home.launcherUpdate", args: { version: found.value } });
      await launcherUpdate.install();
    }
  };
  const installed = status.duskglass.installed;
  const packagedUpdate = bridge.info.packaged ? launcherUpdate.version : null;
  return (
    <Section title={t("settings.about")}>
      <div className="about-row">
        <span>
          {t("settings.launcherVersion", { version: status.launcherVersion })}
          {installed && ` · ${t("graphics.version", { version: installed })}`}
        </span>
        <ActionButton running={checking} onClick={() => void checkLauncher()}>
          {t("settings.launcherCheck")}
        </ActionButton>
        <span className="about-links">
          <button type="button" className="link-button" onClick={() => void actions.open("url", bridge.info.site)}>
            {t("settings.website")}
          </button>
          <button type="button" className="link-button" onClick={() => void actions.open("url", `${bridge.info.site}/discord`)}>
            {t("settings.discord")}
          </button>
        </span>
      </div>
      {packagedUpdate && <p className="about-packaged">{t("settings.launcherPackaged", { version: packagedUpdate })}</p>}
    </Section>
  );
}
