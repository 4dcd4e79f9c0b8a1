// The pseudo-locale walk's measure: catalogue texts that do not fit where the page puts them.
import type { Page } from "playwright-core";
import { settle } from "./accessibility";
import { PSEUDO_LETTERS } from "./pseudo";

/**
 * Run in the page. A text is at fault when the box holding it is wider than its room (cut off or
 * spilling sideways, unless the box is meant to scroll sideways), when a box that hides its
 * overflow is taller than its room, or when an enclosing box that hides its overflow cuts the
 * text's own lines. Only texts holding pseudo letters are judged: data from the site or the disk
 * (paths, news) keeps its length and may be shortened on purpose.
 */
function unfitTexts(letters: string[]): string[] {
  // No named helpers in here: the test's compiler would wrap them in a function the page lacks.
  const found: string[] = [];
  for (const element of document.querySelectorAll("body *")) {
    const own = [...element.childNodes]
      .filter((node) => node.nodeType === Node.TEXT_NODE)
      .map((node) => node.textContent ?? "")
      .join("");
    if (![...own].some((letter) => letters.includes(letter))) continue;
    if (element.closest('[aria-hidden="true"], [inert]') || element.getClientRects().length === 0) continue;
    if (getComputedStyle(element).visibility === "hidden") continue;
    const where = `${element.tagName.toLowerCase()}${element.classList.length > 0 ? `.${[...element.classList].join(".")}` : ""} "${own.trim().slice(0, 30)}"`;
    // The box that lays the text out: the element, or for inline text its nearest block.
    let block: Element = element;
    while (getComputedStyle(block).display === "inline" && block.parentElement) block = block.parentElement;
    const style = getComputedStyle(block);
    if (style.overflowX !== "auto" && style.overflowX !== "scroll" && block.scrollWidth > block.clientWidth + 1) {
      found.push(`${where}: ${block.scrollWidth} px wide in ${block.clientWidth}`);
      continue;
    }
    if (["hidden", "clip"].includes(style.overflowY) && block.scrollHeight > block.clientHeight + 1) {
      found.push(`${where}: ${block.scrollHeight} px high in ${block.clientHeight}, the rest hidden`);
      continue;
    }
    const range = document.createRange();
    range.selectNodeContents(element);
    const text = range.getBoundingClientRect();
    // Up the tree, each axis until a box that scrolls along it: beyond that, scrolling shows it.
    let [checkX, checkY] = [true, true];
    for (let parent = element.parentElement; parent && (checkX || checkY); parent = parent.parentElement) {
      const clip = getComputedStyle(parent);
      const box = parent.getBoundingClientRect();
      const cutX = checkX && ["hidden", "clip"].includes(clip.overflowX) && (text.left < box.left - 1 || text.right > box.right + 1);
      const cutY = checkY && ["hidden", "clip"].includes(clip.overflowY) && (text.top < box.top - 1 || text.bottom > box.bottom + 1);
      if (cutX || cutY) {
        found.push(`${where}: cut by ${parent.tagName.toLowerCase()}.${parent.classList[0] ?? ""}`);
        break;
      }
      if (["auto", "scroll"].includes(clip.overflowX)) checkX = false;
      if (["auto", "scroll"].includes(clip.overflowY)) checkY = false;
    }
  }
  // A field's placeholder is no text of the tree: measured with the field's font against its room.
  const context = document.createElement("canvas").getContext("2d")!;
  for (const field of document.querySelectorAll<HTMLInputElement | HTMLTextAreaElement>("input[placeholder], textarea[placeholder]")) {
    if (![...field.placeholder].some((letter) => letters.includes(letter)) || field.getClientRects().length === 0) continue;
    const style = getComputedStyle(field);
    context.font = style.font;
    const room = field.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const width = context.measureText(field.placeholder).width;
    // A text area wraps its placeholder; only its longest word must fit.
    const longest =
      field.tagName === "TEXTAREA" ? Math.max(...field.placeholder.split(/\s+/).map((word) => context.measureText(word).width)) : width;
    if (longest > room + 1) found.push(`the placeholder "${field.placeholder.slice(0, 30)}": ${Math.ceil(longest)} px wide in ${room}`);
  }
  return found;
}

const faults: string[] = [];
const measured: string[] = [];

/** Measures what the page shows now under the name `state`; `reportFits` tells at the end. */
export async function measureFit(page: Page, state: string): Promise<void> {
  await settle(page);
  const found = await page.evaluate(unfitTexts, [...PSEUDO_LETTERS]);
  measured.push(state);
  console.log(`  fit: ${state}: ${found.length} texts do not fit`);
  faults.push(...found.map((fault) => `${state}: ${fault}`));
}

/** Throws, naming each text, when any measured state had a text that does not fit. */
export function reportFits(): void {
  if (measured.length === 0) throw new Error("no state was measured");
  for (const fault of faults) console.log(`  does not fit: ${fault}`);
  if (faults.length > 0) throw new Error(`${faults.length} texts do not fit: ${faults.join(" | ")}`);
}
