import { SCREENS } from "../frame/screens";
import { loadView } from "../views";

/**
 * Waits until every view's chunk is loaded, so that a screen shown afterwards comes up within
 * the act() of the click that chose it rather than after some real time.
 */
export async function viewsLoaded(): Promise<void> {
  await Promise.all(SCREENS.map((screen) => loadView(screen)));
}
