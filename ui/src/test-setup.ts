import "@testing-library/jest-dom/vitest";
import { configure } from "@testing-library/dom";

// The views load on demand and the whole page renders in each test: on a loaded 2-core machine
// a view can take seconds to appear. Waits still end as soon as it does.
configure({ asyncUtilTimeout: 10000 });

// Radix Select scrolls its list and captures the pointer; jsdom has neither.
if (typeof Element !== "undefined") {
  Element.prototype.scrollIntoView ??= () => {};
  Element.prototype.hasPointerCapture ??= () => false;
  Element.prototype.releasePointerCapture ??= () => {};
}
