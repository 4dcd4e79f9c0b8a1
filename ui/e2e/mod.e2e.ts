// Walks the enhanced graphics in Chromium against the real test-build host playing the demo: its
// own site serves a real mod package, and its game program stands in for the mod's extraction
// tool (see scripts/run-page-e2e.sh).
//   MORVATHEN_PAGE_URL=http://127.0.0.1:PORT/ npx tsx e2e/mod.e2e.ts
// Ends with "N passed, N failed" and exit code 0 only when every check passed.
import type { Page } from "playwright-core";
import { auditOnce } from "./accessibility";
import { expect, go, noPageErrors, TIMEOUT_MS, view, walkServedPage, type Check } from "./checks";

const pageErrors: string[] = [];

/** The All settings tab's switch of one setting. */
const settingSwitch = (page: Page, label: string) => view(page, "graphics").getByRole("switch", { name: label, exact: true });

const checks: Check[] = [
  {
    name: "the first run finds the demo game and installs the enhanced graphics with the update",
    async run(page) {
      await page.getByRole("button", { name: "Get started" }).click();
      const demo = page.locator(".candidate", { hasText: "Morvathen Demo" });
      await demo.waitFor({ timeout: TIMEOUT_MS });
      await demo.click();
      // A path too long for its line gives up its start: the folder's own name stays in sight.
      const shown = await demo.locator(".path-text").evaluate((element) => {
        const box = element.getBoundingClientRect();
        const at = document.caretRangeFromPoint(box.right - 3, box.top + box.height / 2);
        const icon = element.closest(".candidate")?.querySelector("svg")?.getBoundingClientRect().width;
        return {
          overflows: element.scrollWidth > element.clientWidth,
          last: at?.startContainer.textContent?.slice(0, at.startOffset),
          icon,
        };
      });
      expect(!shown.overflows || /Morvathen Demo?$/.test(shown.last ?? ""), `the path's line ends with "${shown.last?.slice(-20)}"`);
      expect(shown.icon === 18, `the candidate's sign is ${shown.icon} px wide`);
      await page.locator('.candidate[aria-selected="true"]', { hasText: "Morvathen Demo" }).waitFor({ timeout: TIMEOUT_MS });
      await page.getByRole("button", { name: "Next" }).click();
      await page.getByRole("radio", { name: /Morvathen/, checked: true }).waitFor({ timeout: TIMEOUT_MS });
      await page.getByRole("button", { name: "Next" }).click();
      const graphics = page.getByRole("switch");
      await graphics.waitFor({ timeout: TIMEOUT_MS });
      if ((await graphics.getAttribute("aria-checked")) !== "true") await graphics.click();
      await page.getByRole("switch", { checked: true }).waitFor({ timeout: TIMEOUT_MS });
      await page.getByRole("button", { name: "Finish" }).click();
      await page.locator(".rail").waitFor({ timeout: TIMEOUT_MS });
      await page.waitForFunction(
        () => document.querySelector(".play-button")?.textContent?.trim() === "PLAY" && !document.querySelector(".status-progress"),
        undefined,
        { timeout: 180_000 },
      );
    },
  },
  {
    name: "Graphics shows the installed mod with its version, the presets and the essentials",
    async run(page) {
      await go(page, "graphics", "Enhanced graphics");
      const graphics = view(page, "graphics");
      await graphics.getByRole("heading", { name: "Essentials" }).waitFor({ timeout: TIMEOUT_MS });
      expect((await graphics.locator(".install-card").count()) === 0, "the install card is still shown after the install");
      const header = (await graphics.locator(".graphics-header").textContent()) ?? "";
      expect(/Duskglass \d+\.\d+\.\d+/.test(header), `the header names no installed version: "${header}"`);
      await graphics.locator(".mod-switch").getByRole("switch", { checked: true }).waitFor({ timeout: TIMEOUT_MS });
      // Its More actions menu opens, offers the uninstall, and closes with Escape, focus given back.
      const more = graphics.getByRole("button", { name: "More actions" });
      await more.click();
      const menu = page.getByRole("menu");
      await menu.getByRole("menuitem", { name: "Uninstall" }).waitFor({ timeout: TIMEOUT_MS });
      await auditOnce(page, "graphics, More actions open");
      await page.keyboard.press("Escape");
      await menu.waitFor({ state: "detached", timeout: TIMEOUT_MS });
      expect(await more.evaluate((button) => button === document.activeElement), "the focus did not come back to More actions");
    },
  },
  {
    name: "a preset chosen is written by the back end and still chosen after a reload",
    async run(page) {
      const graphics = view(page, "graphics");
      const ultra = graphics.getByRole("radio", { name: /Ultra/ });
      const chosenBefore = await ultra.getAttribute("aria-checked");
      const other = chosenBefore === "true" ? graphics.getByRole("radio", { name: /Performance/ }) : ultra;
      const name = chosenBefore === "true" ? /Performance/ : /Ultra/;
      await other.click();
      await graphics.getByRole("radio", { name, checked: true }).waitFor({ timeout: TIMEOUT_MS });
      await page.reload({ waitUntil: "domcontentloaded" });
      await go(page, "graphics", "Enhanced graphics");
      await view(page, "graphics").getByRole("radio", { name, checked: true }).waitFor({ timeout: TIMEOUT_MS });
    },
  },
  {
    name: "a setting switched in All settings is written and marked changed, and comes back to its default",
    async run(page) {
      const graphics = view(page, "graphics");
      await graphics.getByRole("tab", { name: "All settings" }).click();
      await graphics.getByRole("tab", { name: "All settings", selected: true }).waitFor({ timeout: TIMEOUT_MS });
      await graphics.getByLabel("Search a setting…").fill("Temporal");
      const smoothing = settingSwitch(page, "Temporal smoothing");
      await smoothing.waitFor({ timeout: TIMEOUT_MS });
      const before = await smoothing.getAttribute("aria-checked");
      await smoothing.click();
      const after = before === "true" ? "false" : "true";
      await graphics.locator(`[role="switch"][aria-label="Temporal smoothing"][aria-checked="${after}"]`).waitFor({ timeout: TIMEOUT_MS });

      await page.reload({ waitUntil: "domcontentloaded" });
      await go(page, "graphics", "Enhanced graphics");
      const again = view(page, "graphics");
      await again.getByRole("tab", { name: "All settings" }).click();
      await again.getByLabel("Search a setting…").fill("Temporal");
      await again.locator(`[role="switch"][aria-label="Temporal smoothing"][aria-checked="${after}"]`).waitFor({ timeout: TIMEOUT_MS });
      await again.getByLabel("Changed", { exact: true }).first().waitFor({ timeout: TIMEOUT_MS });
      const reset = again.getByRole("button", { name: /^Back to default/ }).first();
      await reset.click();
      await again.locator(`[role="switch"][aria-label="Temporal smoothing"][aria-checked="${before}"]`).waitFor({ timeout: TIMEOUT_MS });
    },
  },
  {
    name: "the search finds a setting by its words, says when nothing matches and clears",
    async run(page) {
      const graphics = view(page, "graphics");
      const search = graphics.getByLabel("Search a setting…");
      await search.fill("fog density");
      await graphics.getByText("Fog density", { exact: true }).first().waitFor({ timeout: TIMEOUT_MS });
      await search.fill("zzqx");
      await graphics.getByText("No setting matches “zzqx”").waitFor({ timeout: TIMEOUT_MS });
      await graphics.getByRole("button", { name: "Clear the search" }).click();
      expect((await search.inputValue()) === "", "the search kept its words after Clear the search");
      await graphics.getByRole("tablist", { name: "Sections" }).waitFor({ timeout: TIMEOUT_MS });
    },
  },
  {
    name: "the mod's switch sends the choice and the back end writes the plain game, off and back on",
    async run(page) {
      const graphics = view(page, "graphics");
      const modSwitch = (checked: boolean) => graphics.locator(".mod-switch").getByRole("switch", { checked });
      const plainGame = (checked: boolean) =>
        graphics.locator(`[role="switch"][aria-label="Plain game"][aria-checked="${checked}"]`).waitFor({ timeout: TIMEOUT_MS });
      await graphics.getByRole("tab", { name: "All settings" }).click();
      const expert = graphics.getByRole("switch", { name: /Expert settings/ });
      if ((await expert.getAttribute("aria-checked")) !== "true") await expert.click();
      await graphics.getByLabel("Search a setting…").fill("Plain game");
      await plainGame(false);
      await modSwitch(true).click();
      await modSwitch(false).waitFor({ timeout: TIMEOUT_MS });
      await graphics.getByText(/The game shows without Duskglass/).waitFor({ timeout: TIMEOUT_MS });
      // Read back from the file the back end wrote: the page writes no switch itself.
      await plainGame(true);
      await modSwitch(false).click();
      await modSwitch(true).waitFor({ timeout: TIMEOUT_MS });
      await plainGame(false);
      await graphics.getByRole("button", { name: "Clear the search" }).click();
    },
  },
  ...noPageErrors(pageErrors),
];

walkServedPage("mod", checks, pageErrors);
