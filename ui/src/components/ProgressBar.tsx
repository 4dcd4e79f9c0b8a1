/** A bar of `share` (0 to 1) done; with no share known it runs back and forth. */
export function ProgressBar({ share, className = "" }: { share: number | null; className?: string }) {
  const known = share !== null;
  const clamped = known ? Math.min(1, Math.max(0, share)) : 0;
  return (
    <div
      className={`status-bar ${known ? "" : "status-bar-indeterminate"} ${className}`.trim()}
      role="progressbar"
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={known ? Math.round(clamped * 100) : undefined}
    >
      <div className="status-bar-fill" style={known ? { width: `${clamped * 100}%` } : undefined} />
    </div>
  );
}
