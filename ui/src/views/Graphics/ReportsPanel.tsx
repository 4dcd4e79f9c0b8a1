import * as Dialog from "@radix-ui/react-dialog";
import { CheckCircle2, Send } from "lucide-react";
import { useCallback, useEffect, useState } from "react";
import type { Spot } from "../../bridge";
import { useLauncher, useToasts } from "../../context/LauncherContext";
import { hideBroken } from "../../model/asset";
import { Checkbox } from "../../components/Checkbox";
import { useI18n } from "../../i18n/I18nProvider";
import { KeyCaps } from "../../components/KeyCaps";
import { canSend, mapText, REPORT_MAX, savedTime, sentDay, weatherParts } from "./reports-model";

function ReportDialog({ spot, onClose, onSent }: { spot: Spot; onClose(): void; onSent(): void }) {
  const { t } = useI18n();
  const { status, actions } = useLauncher();
  const toasts = useToasts();
  const [message, setMessage] = useState("");
  const [withScreenshot, setWithScreenshot] = useState(true);
  const [thumbnail, setThumbnail] = useState<string | null>(null);
  const [sending, setSending] = useState(false);
  // Opened without a Radix trigger, the dialog would leave the focus on the page's body.
  const [opener] = useState(() => document.activeElement as HTMLElement | null);
  useEffect(() => {
    if (!spot.screenshot) return;
    let current = true;
    void actions.spotScreenshot(spot.saved).then((outcome) => {
      if (current && outcome.ok) setThumbnail(outcome.value);
    });
    return () => void (current = false);
  }, [actions, spot]);
  const accountName = status?.prefs.accountName;
  const send = async () => {
    setSending(true);
    const outcome = await actions.sendReport({
      number: spot.number,
      saved: spot.saved,
      message,
      screenshot: withScreenshot && spot.screenshot !== null,
    });
    setSending(false);
    if (!outcome.ok) return toasts.show("error", { errorText: outcome.error });
    toasts.show("success", { key: "reports.thanks", args: { id: outcome.value } });
    onSent();
  };
  const title = t("reports.title", { number: spot.number });
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="modal-backdrop" />
        <Dialog.Content
          className="modal modal-centred glass report-dialog"
          aria-describedby={undefined}
          onCloseAutoFocus={(event) => {
            event.preventDefault();
            if (opener?.isConnected) opener.focus();
          }}
        >
          <Dialog.Title className="modal-title">{title}</Dialog.Title>
          <label className="report-field">
            <span className="setting-label">{t("reports.what")}</span>
            <textarea
              rows={4}
              maxLength={REPORT_MAX}
              autoFocus
              placeholder={t("reports.placeholder")}
              value={message}
              onChange={(event) => setMessage(event.target.value.slice(0, REPORT_MAX))}
            />
            <span className="report-counter">{`${message.trim().length} / ${REPORT_MAX}`}</span>
          </label>
          {spot.screenshot !== null && (
            <div className="report-screenshot">
              {thumbnail ? <img src={thumbnail} alt="" onError={hideBroken} /> : <span className="thumb-placeholder" />}
              <label>
                <Checkbox checked={withScreenshot} onChange={setWithScreenshot} />
                {t("reports.withScreenshot")}
              </label>
            </div>
          )}
          <p className="setting-hint">
            {t("reports.privacy")}
            {accountName ? ` ${t("reports.account", { name: accountName })}` : ""}
          </p>
          <div className="modal-buttons">
            <button type="button" className="btn-secondary" onClick={onClose}>
              {t("common.cancel")}
            </button>
            <button
              type="button"
              className="btn-secondary"
              disabled={!canSend(message) || sending}
              aria-busy={sending}
              onClick={() => void send()}
            >
              {sending ? <span className="spinner spinner-small" aria-hidden="true" /> : <Send size={14} aria-hidden="true" />}
              {t("reports.sendNow")}
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

/** The places marked in the game, each sent or ready to send to the team. */
export function ReportsPanel() {
  const { t, language } = useI18n();
  const { settings, actions } = useLauncher();
  const [spots, setSpots] = useState<Spot[] | null>(null);
  const [open, setOpen] = useState<Spot | null>(null);
  const load = useCallback(() => actions.spots().then((outcome) => setSpots(outcome.ok ? outcome.value : [])), [actions]);
  useEffect(() => {
    void load();
    const onFocus = () => void load();
    window.addEventListener("focus", onFocus);
    return () => window.removeEventListener("focus", onFocus);
  }, [load]);
  const key = settings?.values.SpotKey?.trim() || "Ctrl+F5";
  return (
    <div className="reports-panel">
      <div className="reports-banner">
        <KeyCaps combination={key} />
        <p>{t("reports.how")}</p>
      </div>
      {spots === null ? (
        <span className="spinner" role="status" aria-label={t("common.loading")} />
      ) : spots.length === 0 ? (
        <p className="setting-hint">{t("reports.empty")}</p>
      ) : (
        <ul className="spot-list">
          {spots.map((spot) => {
            const map = mapText(spot.map);
            const weather = weatherParts(spot.weather);
            const details = [
              t(map.key, map.args),
              spot.gameTime,
              weather.percent ? `${t(weather.key)} ${weather.percent}` : t(weather.key),
            ];
            if (spot.indoors) details.push(t("reports.indoors"));
            return (
              <li key={`${spot.number}-${spot.saved}`} className="spot glass">
                <div>
                  <span className="setting-label">
                    {t("reports.spot", { number: spot.number })} · {savedTime(spot.saved, language)}
                  </span>
                  <span className="setting-hint">{details.join(" · ")}</span>
                </div>
                {spot.sent ? (
                  <span className="spot-sent">
                    <CheckCircle2 size={14} aria-hidden="true" />
                    {t("reports.sent", { id: spot.sent.id, date: sentDay(spot.sent.sentAt, language) })}
                  </span>
                ) : (
                  <button type="button" className="btn-secondary" onClick={() => setOpen(spot)}>
                    {t("reports.send")}
                  </button>
                )}
              </li>
            );
          })}
        </ul>
      )}
      {open && (
        <ReportDialog
          spot={open}
          onClose={() => setOpen(null)}
          onSent={() => {
            setOpen(null);
            void load();
          }}
        />
      )}
    </div>
  );
}
