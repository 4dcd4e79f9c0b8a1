import type { ReactNode } from "react";

export function Section({ title, hint, children }: { title: string; hint?: string; children?: ReactNode }) {
  return (
    <section className="settings-section glass" aria-label={title}>
      <h2 className="settings-heading">{title}</h2>
      {hint && <p className="settings-hint">{hint}</p>}
      {children}
    </section>
  );
}

/** A setting's row: its label and hint on the left, its control on the right. */
export function Row({ label, hint, children }: { label: string; hint?: string; children?: ReactNode }) {
  return (
    <div className="settings-row">
      <div className="settings-row-text">
        <span className="settings-label">{label}</span>
        {hint && <span className="settings-hint">{hint}</span>}
      </div>
      <div className="settings-row-control">{children}</div>
    </div>
  );
}

/** A button that shows a spinner over its label while its action runs, keeping its size. */
export function ActionButton({
  running,
  disabled,
  danger,
  onClick,
  children,
}: {
  running: boolean;
  disabled?: boolean;
  danger?: boolean;
  onClick(): void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      className={`btn-secondary btn-action ${danger ? "btn-danger" : ""}`}
      disabled={disabled || running}
      aria-busy={running}
      onClick={onClick}
    >
      <span className="btn-action-label">{children}</span>
      {running && <span className="spinner spinner-small btn-action-spinner" aria-hidden="true" />}
    </button>
  );
}
