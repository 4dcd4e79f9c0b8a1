import * as Dialog from "@radix-ui/react-dialog";
import { ShieldCheck } from "lucide-react";
import { useEffect, useId, useRef, useState, type FormEvent } from "react";
import { useLauncher } from "../context/LauncherContext";
import { splitError } from "../i18n/errors";
import { useI18n } from "../i18n/I18nProvider";
import "./sign-in.css";

const CODE_LENGTH = 6;

/** Keeps only digits, at most six: letters typed into the code field vanish. */
export function codeDigits(typed: string): string {
  return typed.replace(/\D/g, "").slice(0, CODE_LENGTH);
}

interface Props {
  open: boolean;
  onOpenChange(open: boolean): void;
}

/**
 * The sign-in dialog. Its fields, error line and code field live as long as the place that
 * renders it, so closing and reopening the dialog there finds them as they were.
 */
export function SignInDialog({ open, onOpenChange }: Props) {
  const { t, error: describe } = useI18n();
  const { status, actions } = useLauncher();
  const savedName = status?.prefs.accountName ?? "";
  const [username, setUsername] = useState(savedName);
  const [password, setPassword] = useState("");
  const [code, setCode] = useState("");
  const [codeShown, setCodeShown] = useState(false);
  const [errorText, setErrorText] = useState<string | null>(null);
  const [sending, setSending] = useState(false);
  const usernameField = useRef<HTMLInputElement | null>(null);
  const passwordField = useRef<HTMLInputElement | null>(null);
  const codeField = useRef<HTMLInputElement | null>(null);
  const opener = useRef<HTMLElement | null>(null);
  const id = useId();

  // The account name saved in Settings fills an empty name field each time the dialog opens
  // (state adjusted while rendering, as React advises over an effect).
  const [filledFor, setFilledFor] = useState<string | null>(null);
  const fillWith = open ? savedName : null;
  if (fillWith !== filledFor) {
    setFilledFor(fillWith);
    if (fillWith && username.trim() === "") setUsername(fillWith);
  }

  // The code field takes the focus when it appears.
  useEffect(() => {
    if (codeShown) codeField.current?.focus();
  }, [codeShown]);

  const ready = username.trim() !== "" && password !== "" && (!codeShown || code.length === CODE_LENGTH) && !sending;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!ready) return;
    setSending(true);
    const outcome = await actions.signIn(username, password, codeShown ? code : null);
    setSending(false);
    if (outcome.ok) {
      setPassword("");
      setCode("");
      setCodeShown(false);
      setErrorText(null);
      onOpenChange(false);
    } else if (splitError(outcome.error).code === "totpRequired") {
      setErrorText(null);
      setCodeShown(true);
    } else {
      setErrorText(outcome.error);
    }
  };

  const message = errorText === null ? null : describe(errorText);

  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <Dialog.Portal>
        <Dialog.Overlay className="signin-backdrop" />
        <Dialog.Content
          className="signin-dialog glass"
          onOpenAutoFocus={(event) => {
            event.preventDefault();
            // Opened from a button of the caller's, not from a Radix trigger: Radix would give the
            // focus back to nothing when the dialog closes.
            opener.current = document.activeElement instanceof HTMLElement ? document.activeElement : null;
            const named = usernameField.current?.value.trim() !== "";
            (codeShown ? codeField : named ? passwordField : usernameField).current?.focus();
          }}
          onCloseAutoFocus={(event) => {
            event.preventDefault();
            opener.current?.focus();
          }}
        >
          <Dialog.Title className="signin-title gold-text">{t("signin.title")}</Dialog.Title>
          <Dialog.Description className="signin-subtitle">{t("signin.subtitle")}</Dialog.Description>
          <form className="signin-form" onSubmit={(event) => void submit(event)}>
            <div className="signin-field">
              <label htmlFor={`${id}-name`}>{t("signin.username")}</label>
              <input
                id={`${id}-name`}
                ref={usernameField}
                type="text"
                value={username}
                disabled={codeShown}
                autoComplete="username"
                spellCheck={false}
                placeholder={t("signin.usernameExample")}
                onChange={(event) => setUsername(event.target.value)}
              />
            </div>
            <div className="signin-field">
              <label htmlFor={`${id}-password`}>{t("signin.password")}</label>
              <input
                id={`${id}-password`}
                ref={passwordField}
                type="password"
                value={password}
                disabled={codeShown}
                autoComplete="current-password"
                onChange={(event) => setPassword(event.target.value)}
              />
            </div>
            {codeShown && (
              <div className="signin-field">
                <label htmlFor={`${id}-code`}>{t("signin.code")}</label>
                <input
                  id={`${id}-code`}
                  aria-describedby={`${id}-code-hint`}
                  ref={codeField}
                  className="signin-code"
                  type="text"
                  inputMode="numeric"
                  autoComplete="one-time-code"
                  maxLength={CODE_LENGTH}
                  placeholder={t("signin.codeExample")}
                  value={code}
                  onChange={(event) => setCode(codeDigits(event.target.value))}
                />
                <span id={`${id}-code-hint`} className="signin-hint">
                  {t("signin.codeHint")}
                </span>
              </div>
            )}
            {message && (
              <p className="signin-error" role="alert">
                {message.text}
                {message.detail && <span className="signin-error-detail">{message.detail}</span>}
              </p>
            )}
            <p className="signin-safety">
              <ShieldCheck size={16} aria-hidden="true" />
              <span>{t("signin.safety")}</span>
            </p>
            <div className="signin-buttons">
              <Dialog.Close asChild>
                <button type="button" className="btn-secondary">
                  {t("common.cancel")}
                </button>
              </Dialog.Close>
              <button type="submit" className="btn-play signin-submit" disabled={!ready} aria-busy={sending}>
                {sending && <span className="spinner spinner-small" aria-hidden="true" />}
                {t("signin.submit")}
              </button>
            </div>
          </form>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
