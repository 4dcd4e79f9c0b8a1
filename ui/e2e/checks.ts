// What the Chromium checks share: assertions, the browser they drive and the run of an ordered
// list of checks that ends with "N passed, N failed".
import { chromium, type Page } from "playwright-core";
import { auditOnce, reportAudits } from "./accessibility";

export interface Check {
  name: string;
  run(page: Page): Promise<void>;
  /** False for the closing checks, which leave no state of their own to audit. */
  audit?: boolean;
}

/** How long a check waits for what the player should see. */
export const TIMEOUT_MS = 30_000;

/** The view shown for a rail entry. */
export const view = (page: Page, screen: string) => page.locator(`.screen-enter[data-screen="${screen}"]`);

/** Opens a view from the rail, waits for its heading and audits it the first time. */
export async function go(page: Page, screen: string, heading: string | RegExp): Promise<void> {
  await page.locator(`.rail-item[data-screen="${screen}"]`).click();
  await view(page, screen).getByRole("heading", { name: heading }).first().waitFor({ timeout: TIMEOUT_MS });
  await auditOnce(page, `view ${screen}`);
}

export function expect(condition: unknown, message: string): asserts condition {
  if (!condition) throw new Error(message);
}

interface RunOptions {
  base: string;
  /** Called before the page is loaded, e.g. to hold or watch its requests. */
  prepare?(page: Page): Promise<void>;
  /** Where a failed check leaves a screenshot of the page. */
  failureShot?(index: number): string;
  /** Lines of a failure's message to print. */
  messageLines?: number;
  /** The browser's language, "en-US" unless given. */
  locale?: string;
  /** Emulates the player's wish for less motion. */
  reducedMotion?: boolean;
}

/**
 * Runs the checks in order in one headless Chromium page of the window's size. Later checks
 * build on earlier ones: after a failure they count as failed rather than run. Script errors
 * of the page are collected in `pageErrors`. Answers the exit code: 0 only when all passed.
 */
export async function runChecks(checks: Check[], pageErrors: string[], options: RunOptions): Promise<number> {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-background-networking",
      "--disable-component-update",
      "--no-first-run",
      "--disable-sync",
    ],
  });
  let passed = 0;
  let failed = 0;
  try {
    const context = await browser.newContext({
      viewport: { width: 1200, height: 760 },
      locale: options.locale ?? "en-US",
      reducedMotion: options.reducedMotion ? "reduce" : "no-preference",
    });
    const page = await context.newPage();
    page.on("pageerror", (error) => pageErrors.push(error.message));
    await options.prepare?.(page);
    await page.goto(options.base, { waitUntil: "domcontentloaded" });
    for (const [index, check] of checks.entries()) {
      try {
        await check.run(page);
        // The state each check leaves is audited as well as the views and dialogs on the way.
        if (check.audit !== false) await auditOnce(page, `after "${check.name}"`);
        passed++;
        console.log(`ok ${index + 1} - ${check.name}`);
      } catch (error) {
        failed++;
        const lines = (error as Error).message.split("\n").slice(0, options.messageLines ?? 1);
        console.log(`not ok ${index + 1} - ${check.name}\n  ${lines.join(" | ")}`);
        if (options.failureShot) await page.screenshot({ path: options.failureShot(index + 1) }).catch(() => {});
        const skipped = checks.length - index - 1;
        failed += skipped;
        if (skipped > 0) console.log(`  (${skipped} later checks not run)`);
        break;
      }
    }
  } finally {
    await browser.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

/** Ends the process with the code that `main` answers, or 1 when it throws. */
export function exitWith(main: () => Promise<number>): void {
  main().then(
    (code) => process.exit(code),
    (error) => {
      console.error(error);
      process.exit(1);
    },
  );
}

/** The checks every run ends with. */
export function noPageErrors(pageErrors: string[]): Check[] {
  return [
    {
      name: "axe finds no WCAG 2.2 A or AA violation in any state the walk reached",
      audit: false,
      async run() {
        reportAudits();
      },
    },
    {
      name: "the page raised no script errors",
      audit: false,
      async run() {
        expect(pageErrors.length === 0, pageErrors.join("; "));
      },
    },
  ];
}

/**
 * Runs the checks against the page served at MORVATHEN_PAGE_URL (scripts/run-page-e2e.sh starts
 * the host) and ends the process with their result; a failed check leaves `NAME-failed-N.png`.
 */
export function walkServedPage(name: string, checks: Check[], pageErrors: string[]): void {
  exitWith(async () => {
    const base = process.env.MORVATHEN_PAGE_URL;
    if (!base) {
      console.error("MORVATHEN_PAGE_URL is not set: run scripts/run-page-e2e.sh");
      return 2;
    }
    return runChecks(checks, pageErrors, {
      base,
      failureShot: (number) => `${process.env.MORVATHEN_E2E_OUT ?? "/tmp"}/${name}-failed-${number}.png`,
      messageLines: 3,
    });
  });
}
