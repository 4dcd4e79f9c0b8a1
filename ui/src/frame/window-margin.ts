/** How far from the window's edges a popup (a list, a menu) stays: it never reaches past them. */
export const WINDOW_MARGIN = 8;
