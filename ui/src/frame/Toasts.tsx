import * as Toast from "@radix-ui/react-toast";
import { useRef, useSyncExternalStore } from "react";
import { useToasts } from "../context/LauncherContext";
import { useI18n } from "../i18n/I18nProvider";
import type { ToastItem } from "../context/toasts";
import { useToastsReserve } from "../context/toasts-reserve";

function useToastText(): (item: ToastItem) => string {
  const i18n = useI18n();
  return ({ content }) => ("errorText" in content ? i18n.error(content.errorText).text : i18n.t(content.key, content.args));
}

export function Toasts() {
  const queue = useToasts();
  const items = useSyncExternalStore(queue.subscribe, queue.getItems);
  const text = useToastText();
  const { t } = useI18n();
  const viewport = useRef<HTMLOListElement>(null);
  useToastsReserve(viewport, items.length > 0);

  return (
    <Toast.Provider swipeDirection="right" duration={6000} label={t("toasts.label")}>
      {items.map((item) => (
        <Toast.Root
          key={item.id}
          className={`toast toast-${item.tone}`}
          data-tone={item.tone}
          duration={item.tone === "error" ? 9000 : 6000}
          onOpenChange={(open) => {
            if (!open) queue.dismiss(item.id);
          }}
        >
          <Toast.Description className="toast-text">{text(item)}</Toast.Description>
        </Toast.Root>
      ))}
      <Toast.Viewport ref={viewport} className="toast-viewport" label={t("toasts.region")} />
    </Toast.Provider>
  );
}
