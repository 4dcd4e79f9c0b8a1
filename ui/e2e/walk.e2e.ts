// Walks every view of the real page in Chromium against the real test-build host, which talks
// to the local HTTPS site of site.ts (see scripts/run-page-e2e.sh).
//   MORVATHEN_PAGE_URL=http://127.0.0.1:PORT/ npx tsx e2e/walk.e2e.ts
// Ends with "N passed, N failed" and exit code 0 only when every check passed.
import type { Page } from "playwright-core";
import { expect, exitWith, runChecks, type Check } from "./checks";

const TIMEOUT_MS = 30_000;
const pageErrors: string[] = [];

const view = (page: Page, screen: string) => page.locator(`.screen-enter[data-screen="${screen}"]`);

async function go(page: Page, screen: string, heading: string | RegExp): Promise<void> {
  await page.locator(`.rail-item[data-screen="${screen}"]`).click();
  await view(page, screen).getByRole("heading", { name: heading }).first().waitFor({ timeout: TIMEOUT_MS });
}

const checks: Check[] = [
  {
    name: "the first run finds the client, takes a realm by keyboard and brings the game up to date",
    async run(page) {
      await page.getByRole("button", { name: "Get started" }).click();
      const chosen = page.locator('.candidate[aria-selected="true"]:not(.candidate-bad)');
      await chosen.waitFor({ timeout: TIMEOUT_MS });
      await page.getByRole("button", { name: "Next" }).click();
      const morvathen = page.getByRole("radio", { name: /Morvathen/ });
      await morvathen.focus();
      await page.keyboard.press("ArrowRight", { delay: 50 });
      await page.getByRole("radio", { name: /Coldspire/, checked: true }).waitFor({ timeout: TIMEOUT_MS });
      await page.keyboard.press("ArrowLeft", { delay: 50 });
      await page.getByRole("radio", { name: /Morvathen/, checked: true }).waitFor({ timeout: TIMEOUT_MS });
      await page.getByRole("button", { name: "Next" }).click();
      // The site publishes no mod package: the player starts without the enhanced graphics.
      const graphics = page.getByRole("switch");
      await graphics.focus();
      await page.keyboard.press("Space");
      await page.getByRole("switch", { checked: false }).waitFor({ timeout: TIMEOUT_MS });
      await page.getByRole("button", { name: "Finish" }).click();
      await page.locator(".rail").waitFor({ timeout: TIMEOUT_MS });
    },
  },
  {
    name: "Play shows the site's notice, the realm, and the game up to date after the download",
    async run(page) {
      const play = view(page, "play");
      await play.getByText("Maintenance on Thursday at 8 am.").waitFor({ timeout: TIMEOUT_MS });
      const realm = (await play.locator(".realm-name").textContent()) ?? "";
      expect(realm.includes("Morvathen"), `realm shown is "${realm}"`);
      // The first run's update downloaded patch-Z.MPQ from the site: nothing is left to do.
      await page.waitForFunction(
        () => document.querySelector(".play-button")?.textContent?.trim() === "PLAY" && !document.querySelector(".status-progress"),
        undefined,
        { timeout: 120_000 },
      );
      const line = (await play.locator(".play-status").textContent()) ?? "";
      expect(!/update(s)? to install/i.test(line), `status still offers updates: "${line}"`);
    },
  },
  {
    name: "News lists the player's realm, loads the second page and moves between tabs with the arrow keys",
    async run(page) {
      await go(page, "news", "News");
      const news = view(page, "news");
      const list = news.getByRole("list", { name: "Announcements" });
      await list.getByText("Announcement 1").waitFor({ timeout: TIMEOUT_MS });
      expect((await list.getByText("Announcement 2").count()) === 0, "Coldspire's post is listed with the filter on");
      await news.getByRole("radio", { name: "All realms" }).click();
      await list.getByText("Announcement 2").waitFor({ timeout: TIMEOUT_MS });
      const more = news.getByRole("button", { name: "Show more" });
      if ((await more.count()) > 0) await more.click();
      await list.getByText("Announcement 5").waitFor({ timeout: TIMEOUT_MS });
      await news.getByRole("article").getByText("Body of announcements post 1.").waitFor({ timeout: TIMEOUT_MS });
      await news.getByRole("tab", { name: "Announcements" }).focus();
      await page.keyboard.press("ArrowRight", { delay: 50 });
      await news.getByRole("tab", { name: "Changelog", selected: true }).waitFor({ timeout: TIMEOUT_MS });
      await news.getByText("Patch notes 1").first().waitFor({ timeout: TIMEOUT_MS });
    },
  },
  {
    name: "Graphics offers the site's release, keeps a preset for the install and opens each tab",
    async run(page) {
      await go(page, "graphics", "Enhanced graphics");
      const graphics = view(page, "graphics");
      await graphics.getByRole("button", { name: /^Install$/i }).waitFor({ timeout: TIMEOUT_MS });
      const card = (await graphics.locator(".install-card").textContent()) ?? "";
      expect(card.includes("1.4.0") || /7(\.\d)?\s?MB/.test(card), `install card reads "${card}"`);
      await graphics.getByRole("radio", { name: /Performance/ }).click();
      await graphics.getByRole("radio", { name: /Performance/, checked: true }).waitFor({ timeout: TIMEOUT_MS });
      for (const tab of ["All settings", "Report a problem", "Presets"]) {
        await graphics.getByRole("tab", { name: tab }).click();
        await graphics.getByRole("tab", { name: tab, selected: true }).waitFor({ timeout: TIMEOUT_MS });
      }
    },
  },
  {
    name: "Guide, Shop and Tools show their pages",
    async run(page) {
      await go(page, "guide", "Using Duskglass in the game");
      await go(page, "shop", "Shop");
      await go(page, "tools", "Tools");
    },
  },
  {
    name: "Settings shows each section, and a switch says its state",
    async run(page) {
      await go(page, "settings", "Settings");
      const settings = view(page, "settings");
      const sections = await settings.locator("section.settings-section").evaluateAll((all) => all.map((s) => s.getAttribute("aria-label")));
      expect(sections.length >= 5, `sections: ${JSON.stringify(sections)}`);
      const switches = settings.getByRole("switch");
      expect((await switches.count()) > 0, "no switch in Settings");
      const state = await switches.first().getAttribute("aria-checked");
      expect(state === "true" || state === "false", `a switch's aria-checked is ${state}`);
    },
  },
  {
    name: "signing in shows the account and its shards, and signing out comes back to Sign in",
    async run(page) {
      await page.locator(".titlebar").getByRole("button", { name: "Sign in" }).click();
      const dialog = page.getByRole("dialog", { name: "Sign in" });
      await dialog.getByLabel("Account name").fill("Arthas");
      await dialog.getByLabel("Password").fill("frostmourne");
      await dialog.locator('button[type="submit"]').click();
      const pill = page.locator(".titlebar").getByRole("button", { name: "Signed in as Arthas" });
      await pill.waitFor({ timeout: TIMEOUT_MS });
      await page.waitForFunction(() => /1,250/.test(document.querySelector(".account-pill")?.textContent ?? ""), undefined, {
        timeout: TIMEOUT_MS,
      });
      await pill.click();
      await page.getByRole("menuitem", { name: "Sign out" }).click();
      await page.locator(".titlebar").getByRole("button", { name: "Sign in" }).waitFor({ timeout: TIMEOUT_MS });
    },
  },
  {
    name: "the page raised no script errors",
    async run() {
      expect(pageErrors.length === 0, pageErrors.join("; "));
    },
  },
];

async function main(): Promise<number> {
  const base = process.env.MORVATHEN_PAGE_URL;
  if (!base) {
    console.error("MORVATHEN_PAGE_URL is not set: run scripts/run-page-e2e.sh");
    return 2;
  }
  return runChecks(checks, pageErrors, {
    base,
    failureShot: (number) => `${process.env.MORVATHEN_E2E_OUT ?? "/tmp"}/walk-failed-${number}.png`,
    messageLines: 3,
  });
}

exitWith(main);
