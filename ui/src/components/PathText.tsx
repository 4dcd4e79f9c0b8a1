import "./path-text.css";

/**
 * A folder's path on one line. When it is too long its start gives way, so that the folder's own
 * name stays in sight; the whole path shows on hover.
 */
export function PathText({ path }: { path: string }) {
  return (
    <span className="mono path-text" title={path}>
      <bdi dir="ltr">{path}</bdi>
    </span>
  );
}
