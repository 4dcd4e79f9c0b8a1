import { useState, type ImgHTMLAttributes } from "react";

/** A picture from elsewhere that takes no room once it failed to load, instead of a blank hole. */
export function Picture(props: Omit<ImgHTMLAttributes<HTMLImageElement>, "onError">) {
  const [failed, setFailed] = useState<string | undefined>(undefined);
  if (failed !== undefined && failed === props.src) return null;
  return <img {...props} onError={() => setFailed(String(props.src))} />;
}
