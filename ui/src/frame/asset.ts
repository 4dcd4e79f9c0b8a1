/** The address of a file of the page's own pictures, wherever the page is served from. */
export function asset(name: string): string {
  return `${import.meta.env.BASE_URL}${name}`;
}
