// The accessibility audit the Chromium walks share: axe-core's WCAG 2.2 A and AA rules run on
// each view, dialog and menu a walk reaches, gathered into one report at the walk's end.
import { AxeBuilder } from "@axe-core/playwright";
import type { Page } from "playwright-core";

const WCAG_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"];

interface Audit {
  state: string;
  passes: number;
  violations: { id: string; impact: string; help: string; targets: string[] }[];
}

const audits: Audit[] = [];

/** Lets the page settle: screen changes, dialogs and toasts mid-fade give false contrast readings. */
export async function settle(page: Page): Promise<void> {
  await page.locator(".screen-leave").waitFor({ state: "detached" });
  await page.evaluate(() =>
    Promise.all(
      document
        .getAnimations()
        .filter((animation) => Number.isFinite(animation.effect?.getComputedTiming().endTime ?? Infinity))
        .map((animation) => animation.finished.catch(() => undefined)),
    ),
  );
}

/** Audits what the page shows now under the name `state`; the walk's last check reports. */
export async function audit(page: Page, state: string): Promise<void> {
  await settle(page);
  const results = await new AxeBuilder({ page }).withTags(WCAG_TAGS).analyze();
  audits.push({
    state,
    passes: results.passes.length,
    violations: results.violations.map((violation) => ({
      id: violation.id,
      impact: violation.impact ?? "",
      help: violation.help,
      targets: violation.nodes.map(
        (node) => `${node.target.join(" ")}${node.failureSummary ? ` (${node.failureSummary.split("\n")[1]?.trim()})` : ""}`,
      ),
    })),
  });
}

const audited = new Set<string>();

/** Audits a state once: a view the walk comes back to is the same view. */
export async function auditOnce(page: Page, state: string): Promise<void> {
  if (audited.has(state)) return;
  audited.add(state);
  await audit(page, state);
}

/** Every audited state's result, one line each, and the violations found; throws when any is. */
export function reportAudits(): void {
  if (audits.length === 0) throw new Error("no state was audited");
  const lines: string[] = [];
  for (const { state, passes, violations } of audits) {
    const count = violations.reduce((sum, violation) => sum + violation.targets.length, 0);
    console.log(`  axe: ${state}: ${count} violations, ${passes} rules passed`);
    for (const violation of violations) {
      lines.push(`${state}: ${violation.id} (${violation.impact}) ${violation.help}: ${violation.targets.join("; ")}`);
    }
  }
  // The whole list, for the check's message shows its first lines only.
  for (const line of lines) console.log(`  axe violation: ${line}`);
  if (lines.length > 0) throw new Error(`${lines.length} kinds of WCAG violations: ${lines.join(" | ")}`);
}
