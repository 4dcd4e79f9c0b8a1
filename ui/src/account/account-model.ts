import type { AccountDetails } from "../bridge";

/** The site's answer is passed through as it came: read only what has the expected type. */
export function avatarOf(account: AccountDetails | null): string | null {
  const avatar = account?.avatar;
  return typeof avatar === "string" && avatar !== "" ? avatar : null;
}

export function shardsOf(account: AccountDetails | null): number | null {
  const shards = account?.shards;
  return typeof shards === "number" && Number.isFinite(shards) ? shards : null;
}

/** The shard balance in the language's number style, "…" while it is not known. */
export function formatShards(shards: number | null, language: string): string {
  return shards === null ? "…" : new Intl.NumberFormat(language).format(shards);
}

/** The gold disc's letter when there is no avatar. */
export function initialOf(name: string): string {
  return (name.trim()[0] ?? "?").toUpperCase();
}

const SHOP_REALMS = ["morvathen", "coldspire"];

/** Only these two realms have a shop; any other choice leads to Morvathen's. */
export function shopRealm(preferred: string | undefined): string {
  return preferred !== undefined && SHOP_REALMS.includes(preferred) ? preferred : "morvathen";
}
