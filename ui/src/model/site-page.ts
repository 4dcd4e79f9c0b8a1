/** A page of the site for the player, in the player's language: base, "/", language, path. */
export function sitePage(site: string, language: string, path: string): string {
  return `${site}/${language}${path.startsWith("/") ? path : `/${path}`}`;
}
