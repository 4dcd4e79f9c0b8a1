import { Component, type ErrorInfo, type ReactNode } from "react";
import { useI18n } from "../i18n/I18nProvider";

interface Props {
  children: ReactNode;
  /** Starts the page again; the whole page reloads by default. */
  reload?: () => void;
}

/** A view that fails to draw shows a short message with Reload, never a blank window. */
export class ViewBoundary extends Component<Props, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError(): { failed: boolean } {
    return { failed: true };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error("A view failed to draw", error, info.componentStack);
  }

  override render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    return <ViewFailed reload={this.props.reload ?? (() => window.location.reload())} />;
  }
}

function ViewFailed({ reload }: { reload: () => void }) {
  const { t } = useI18n();
  return (
    <section className="view view-failed" role="alert">
      <p>{t("view.failed")}</p>
      <button type="button" className="btn-secondary" onClick={reload}>
        {t("view.reload")}
      </button>
    </section>
  );
}
