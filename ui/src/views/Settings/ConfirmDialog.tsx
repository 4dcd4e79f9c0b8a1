import { useEffect, useRef } from "react";
import { useI18n } from "../../i18n/I18nProvider";

interface Props {
  open: boolean;
  title: string;
  text: string;
  /** The confirming button's label. */
  confirm: string;
  /** The confirming button is red unless the change is harmless enough. */
  danger?: boolean;
  onCancel(): void;
  onConfirm(): void;
}

/** A question before a change that cannot be taken back. */
export function ConfirmDialog({ open, title, text, confirm, danger = true, onCancel, onConfirm }: Props) {
  const { t } = useI18n();
  const cancel = useRef<HTMLButtonElement | null>(null);
  useEffect(() => {
    if (open) cancel.current?.focus();
  }, [open]);
  if (!open) return null;
  return (
    <div className="modal-backdrop" onKeyDown={(event) => event.key === "Escape" && onCancel()}>
      <div className="modal glass" role="alertdialog" aria-modal="true" aria-label={title}>
        <h2 className="modal-title">{title}</h2>
        <p>{text}</p>
        <div className="modal-buttons">
          <button ref={cancel} type="button" className="btn-secondary" onClick={onCancel}>
            {t("common.cancel")}
          </button>
          <button type="button" className={`btn-secondary ${danger ? "btn-danger" : ""}`} onClick={onConfirm}>
            {confirm}
          </button>
        </div>
      </div>
    </div>
  );
}
