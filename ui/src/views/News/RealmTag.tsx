/** A post's realm in small capitals: ice blue for Coldspire, gold for the others. */
export function RealmTag({ realm }: { realm: string | null }) {
  if (!realm) return null;
  return <span className={`realm-tag ${realm === "coldspire" ? "realm-tag-ice" : "realm-tag-gold"}`}>{realm}</span>;
}
