import * as Dialog from "@radix-ui/react-dialog";
import { useI18n } from "../../i18n/I18nProvider";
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
    <Dialog.Root open={open} onOpenChange={(next) => !next && onCancel()}>
      <Dialog.Portal>
        <Dialog.Overlay className="modal-backdrop" />
        <Dialog.Content className="modal modal-centred glass" role="alertdialog" aria-describedby={undefined}>
          <Dialog.Title className="modal-title">{title}</Dialog.Title>
          <p>{text}</p>
          <div className="modal-buttons">
            <Dialog.Close asChild>
              <button type="button" className="btn-secondary">
                {t("common.cancel")}
              </button>
            </Dialog.Close>
            <button type="button" className={`btn-secondary ${danger ? "btn-danger" : ""}`} onClick={onConfirm}>
              {confirm}
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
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
