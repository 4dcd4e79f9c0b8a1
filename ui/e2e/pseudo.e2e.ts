// Walks the first run, every view, dialog and menu in the pseudo-locale (e2e/pseudo.ts) against
// the real test-build host and the local HTTPS site (see scripts/run-page-e2e.sh), and checks that
// every text fits where it stands. The pseudo texts stand in for the German catalogue, whose
// language the browser asks for.
//   MORVATHEN_PAGE_URL=http://127.0.0.1:PORT/ npx tsx e2e/pseudo.e2e.ts
// Ends with "N passed, N failed" and exit code 0 only when every check passed.
import type { Page } from "playwright-core";
import en from "../src/i18n/locales/en.json";
import type { MessageKey } from "../src/i18n/catalogue";
import { auditOnce } from "./accessibility";
import { exitWith, expect, noPageErrors, runChecks, TIMEOUT_MS, view, type Check } from "./checks";
import { pseudoCatalogue, pseudoText } from "./pseudo";
import { measureFit, reportFits } from "./text-fit";

const pageErrors: string[] = [];
const STAND_IN = "de";

/** A catalogue text as the pseudo-locale writes it, without arguments. */
const text = (key: MessageKey) => pseudoText(en[key]);

/** Serves the pseudo catalogue in place of the stand-in language's, and that language's words empty. */
async function servePseudo(page: Page): Promise<void> {
  const catalogue = `export default ${JSON.stringify(pseudoCatalogue())};`;
  await page.route(`**/assets/${STAND_IN}-*.js`, async (route) => {
    const original = await route.fetch();
    const body = await original.text();
    // Both dictionaries of a language are named for it: the catalogue is the one with the rail's texts.
    const replaced = body.includes('"nav.play"') ? catalogue : "export default {};";
    await route.fulfill({ response: original, body: replaced });
  });
}

/** Measures and audits the state the page shows now. */
async function look(page: Page, state: string): Promise<void> {
  await measureFit(page, state);
  await auditOnce(page, `pseudo: ${state}`);
}

const main = (page: Page) => page.locator(".onboarding-buttons .btn-play");

const checks: Check[] = [
  {
    name: "the first run speaks the pseudo-locale, and each of its steps fits",
    async run(page) {
      await page.locator(".onboarding, .rail").first().waitFor({ timeout: TIMEOUT_MS });
      expect((await page.locator(".onboarding").count()) > 0, "the host starts without the first run: its game folder is already set");
      await page.getByRole("heading", { name: text("onboarding.welcome") }).waitFor({ timeout: TIMEOUT_MS });
      await look(page, "first run: welcome");
      await main(page).click();
      await page.locator('.candidate[aria-selected="true"]:not(.candidate-bad)').waitFor({ timeout: TIMEOUT_MS });
      await look(page, "first run: game folder");
      await main(page).click();
      await page.locator(".onboarding-realms").waitFor({ timeout: TIMEOUT_MS });
      await look(page, "first run: realm");
      await main(page).click();
      await page.getByRole("switch").waitFor({ timeout: TIMEOUT_MS });
      await look(page, "first run: graphics");
      await main(page).click();
      await page.locator(".rail").waitFor({ timeout: TIMEOUT_MS });
    },
  },
  {
    name: "every view and each of its tabs fits",
    async run(page) {
      for (const screen of ["play", "news", "graphics", "shop", "tools", "guide", "settings"]) {
        await page.locator(`.rail-item[data-screen="${screen}"]`).click();
        await view(page, screen).locator("h1").first().waitFor({ timeout: TIMEOUT_MS });
        await look(page, screen);
        const others = await view(page, screen)
          .getByRole("tab", { selected: false })
          .evaluateAll((tabs) => tabs.map((tab) => (tab.textContent ?? "").trim()));
        for (const name of others) {
          await view(page, screen).getByRole("tab", { name, exact: true }).click();
          await view(page, screen).getByRole("tab", { name, exact: true, selected: true }).waitFor({ timeout: TIMEOUT_MS });
          await look(page, `${screen}, tab ${name}`);
        }
      }
    },
  },
  {
    name: "the report dialog of a marked place fits",
    async run(page) {
      await page.locator('.rail-item[data-screen="graphics"]').click();
      const graphics = view(page, "graphics");
      await graphics.getByRole("tab", { name: text("graphics.tab.reports") }).click();
      await graphics
        .locator(".report-send, button", { hasText: text("reports.send") })
        .first()
        .click();
      await page.getByRole("dialog").waitFor({ timeout: TIMEOUT_MS });
      await look(page, "report dialog");
      await page.keyboard.press("Escape");
      await page.getByRole("dialog").waitFor({ state: "detached", timeout: TIMEOUT_MS });
    },
  },
  {
    name: "a drop-down's list in Settings fits",
    async run(page) {
      await page.locator('.rail-item[data-screen="settings"]').click();
      await view(page, "settings").getByRole("combobox").first().click();
      await page.getByRole("listbox").waitFor({ timeout: TIMEOUT_MS });
      await look(page, "settings, a drop-down open");
      await page.keyboard.press("Escape");
      await page.getByRole("listbox").waitFor({ state: "detached", timeout: TIMEOUT_MS });
    },
  },
  {
    name: "the sign-in dialog, the signed-in Play view and the account menu fit",
    async run(page) {
      await page.locator(".account-pill-signin").click();
      const dialog = page.getByRole("dialog");
      await dialog.waitFor({ timeout: TIMEOUT_MS });
      await look(page, "sign-in dialog");
      await dialog.getByLabel(text("signin.username")).fill("Arthas");
      await dialog.getByLabel(text("signin.password")).fill("frostmourne");
      await dialog.locator('button[type="submit"]').click();
      await page.locator(".account-pill:not(.account-pill-signin)").waitFor({ timeout: TIMEOUT_MS });
      await page.locator('.rail-item[data-screen="play"]').click();
      await view(page, "play").locator(".character-armory-link").waitFor({ timeout: TIMEOUT_MS });
      await look(page, "play, signed in");
      await page.locator(".account-pill").click();
      await page.getByRole("menu").waitFor({ timeout: TIMEOUT_MS });
      await look(page, "account menu");
      await page.keyboard.press("Escape");
      await page.getByRole("menu").waitFor({ state: "detached", timeout: TIMEOUT_MS });
    },
  },
  {
    name: "no text is cut off or spills out of its box in any state the walk reached",
    audit: false,
    async run() {
      reportFits();
    },
  },
  ...noPageErrors(pageErrors),
];

exitWith(async () => {
  const base = process.env.MORVATHEN_PAGE_URL;
  if (!base) {
    console.error("MORVATHEN_PAGE_URL is not set: run scripts/run-page-e2e.sh");
    return 2;
  }
  return runChecks(checks, pageErrors, {
    base,
    locale: "de-DE",
    prepare: servePseudo,
    failureShot: (number) => `${process.env.MORVATHEN_E2E_OUT ?? "/tmp"}/pseudo-failed-${number}.png`,
    messageLines: 3,
  });
});
