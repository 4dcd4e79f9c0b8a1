import * as AlertDialog from "@radix-ui/react-alert-dialog";
import { useI18n } from "../i18n/I18nProvider";
import "./confirm-dialog.css";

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

/** A question before a change that cannot be taken back; Cancel has the focus. */
export function ConfirmDialog({ open, title, text, confirm, danger = true, onCancel, onConfirm }: Props) {
  const { t } = useI18n();
  return (
    <AlertDialog.Root open={open} onOpenChange={(next) => !next && onCancel()}>
      <AlertDialog.Portal>
        <AlertDialog.Overlay className="modal-backdrop" />
        <AlertDialog.Content className="modal modal-centred glass">
          <AlertDialog.Title className="modal-title">{title}</AlertDialog.Title>
          <AlertDialog.Description>{text}</AlertDialog.Description>
          <div className="modal-buttons">
            <AlertDialog.Cancel asChild>
              <button type="button" className="btn-secondary">
                {t("common.cancel")}
              </button>
            </AlertDialog.Cancel>
            <button type="button" className={`btn-secondary ${danger ? "btn-danger" : ""}`} onClick={onConfirm}>
              {confirm}
            </button>
          </div>
        </AlertDialog.Content>
      </AlertDialog.Portal>
    </AlertDialog.Root>
  );
}

/** The question before Duskglass's files leave the game folder. */
export function UninstallConfirm({ open, onCancel, onConfirm }: Pick<Props, "open" | "onCancel" | "onConfirm">) {
  const { t } = useI18n();
  return (
    <ConfirmDialog
      open={open}
      title={t("settings.uninstall")}
      text={t("settings.uninstallConfirm")}
      confirm={t("settings.uninstall")}
      onCancel={onCancel}
      onConfirm={onConfirm}
    />
  );
}
