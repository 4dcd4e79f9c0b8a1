import { useState } from "react";
import { useBridge, useLauncher } from "../../context/LauncherContext";
import { SignInDialog } from "../../account/SignInDialog";
import { useI18n } from "../../i18n/I18nProvider";
import { Row, Section } from "../../components/Section";
import { Switch } from "../../components/Switch";
import { accountNameValue } from "./settings-model";

export function AccountSection() {
  const { t } = useI18n();
  const { status, actions } = useLauncher();
  const { isMac } = useBridge();
  const saved = status?.prefs.accountName ?? "";
  const [text, setText] = useState(saved);
  const [signingIn, setSigningIn] = useState(false);
  if (!status) return null;
  const { prefs } = status;
  const commit = () => {
    const value = accountNameValue(text);
    if (value !== (prefs.accountName ?? null)) void actions.setPrefs({ accountName: value });
  };
  if (prefs.signedInAs !== null) {
    return (
      <Section title={t("settings.account")}>
        <Row label={t("signin.signedInAs", { name: prefs.signedInAs })} hint={t("signin.signedInHint")}>
          <button type="button" className="btn-secondary" onClick={() => void actions.signOut()}>
            {t("signin.signOut")}
          </button>
        </Row>
        {!isMac && (
          <Row label={t("signin.auto")} hint={t("signin.autoHint")}>
            <Switch label={t("signin.auto")} checked={prefs.autoLogin} onChange={(autoLogin) => void actions.setPrefs({ autoLogin })} />
          </Row>
        )}
      </Section>
    );
  }
  return (
    <Section title={t("settings.account")}>
      <Row label={t("signin.signInLabel")} hint={t("signin.pitch")}>
        <button type="button" className="btn-secondary" onClick={() => setSigningIn(true)}>
          {t("signin.submit")}
        </button>
      </Row>
      <Row label={t("settings.accountName")} hint={t("settings.accountHint")}>
        <input
          type="text"
          aria-label={t("settings.accountName")}
          placeholder={t("settings.accountPlaceholder")}
          // As wide as the language's placeholder, so that it is read whole.
          size={Math.max(20, t("settings.accountPlaceholder").length)}
          spellCheck={false}
          autoComplete="off"
          value={text}
          onChange={(event) => setText(event.target.value)}
          onBlur={commit}
          onKeyDown={(event) => {
            if (event.key === "Enter") commit();
          }}
        />
      </Row>
      <SignInDialog open={signingIn} onOpenChange={setSigningIn} />
    </Section>
  );
}
