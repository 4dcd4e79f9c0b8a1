import "./key-caps.css";

/** A key combination such as "Ctrl+F12", one cap per part. */
export function KeyCaps({ combination }: { combination: string }) {
  return (
    <span className="key-caps" aria-label={combination}>
      {combination
        .split("+")
        .filter((part) => part !== "")
        .map((part, index) => (
          <kbd key={index} className="key-cap">
            {part}
          </kbd>
        ))}
    </span>
  );
}
