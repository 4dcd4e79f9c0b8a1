// End-to-end check of the page's frame in real Chromium, in browser mode.
//   MORVATHEN_PAGE_URL=http://127.0.0.1:PORT/ npm run e2e   against a running host
//   npm run e2e                                             against the fake host (needs dist/)
// Ends with "N passed, N failed" and exit code 0 only when every check passed.
import { existsSync } from "node:fs";
import { mkdir } from "node:fs/promises";
import { fileURLToPath } from "node:url";
import type { Route } from "playwright-core";
import { auditOnce } from "./accessibility";
import { expect, exitWith, noPageErrors, runChecks, type Check } from "./checks";
import { FakeHost } from "./fake-host";

const here = fileURLToPath(new URL(".", import.meta.url));
const TIMEOUT_MS = 15_000;

/** Holds the first `status` call until released, so that the loading state can be seen. */
class FirstStatusGate {
  private release!: () => void;
  private readonly released = new Promise<void>((resolve) => (this.release = resolve));
  private held = false;

  async route(route: Route): Promise<void> {
    const body = route.request().postDataJSON() as { cmd?: string } | null;
    if (body?.cmd === "status" && !this.held) {
      this.held = true;
      await this.released;
    }
    await route.continue();
  }

  open(): void {
    this.release();
  }
}

/**
 * What still moves, run in the page: animations playing now, and any element whose style would
 * animate or ease a change for longer than a millisecond.
 */
function motionLeft(): string[] {
  // No named helpers in here: the test's compiler would wrap them in a function the page lacks.
  const found: string[] = [];
  for (const animation of document.getAnimations()) {
    // One that has just begun may still run: what counts is that it lasts no more than a millisecond.
    const end = animation.effect?.getComputedTiming().endTime;
    if (animation.playState !== "running" || (typeof end === "number" && end <= 1)) continue;
    const target = (animation.effect as KeyframeEffect | null)?.target;
    const kind = (animation as CSSAnimation).animationName ?? (animation as CSSTransition).transitionProperty ?? "script";
    found.push(`${kind} runs ${end} ms on ${target?.tagName.toLowerCase()}.${target?.classList[0] ?? ""}`);
  }
  for (const element of document.querySelectorAll("body *")) {
    for (const pseudo of [null, "::before", "::after"]) {
      const style = getComputedStyle(element, pseudo);
      const where = `${element.tagName.toLowerCase()}.${element.classList[0] ?? ""}${pseudo ?? ""}`;
      const [animation, transition] = [style.animationDuration, style.transitionDuration].map((list) =>
        Math.max(...list.split(",").map((time) => parseFloat(time) / (time.trim().endsWith("ms") ? 1000 : 1))),
      );
      if (style.animationName !== "none" && (animation! > 0.001 || style.animationIterationCount.includes("infinite"))) {
        found.push(`${style.animationName} lasts ${style.animationDuration} × ${style.animationIterationCount} on ${where}`);
      }
      if (transition! > 0.001) found.push(`a transition of ${style.transitionDuration} on ${where}`);
    }
  }
  return found;
}

const gate = new FirstStatusGate();
const pageErrors: string[] = [];

const checks: Check[] = [
  {
    name: "the page loads: title, language, dark root",
    async run(page) {
      expect((await page.title()) === "Morvathen", `title is "${await page.title()}"`);
      const root = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        dark: document.documentElement.classList.contains("dark"),
      }));
      expect(root.dark, "the root element lacks the class dark");
      expect(root.lang === "en", `lang is "${root.lang}"`);
    },
  },
  {
    name: "the title bar shows the logo and MORVATHEN",
    async run(page) {
      await page.locator(".titlebar-name", { hasText: "MORVATHEN" }).waitFor({ timeout: TIMEOUT_MS });
      const logoWidth = await page.locator(".titlebar-logo").evaluate((img) => (img as HTMLImageElement).naturalWidth);
      expect(logoWidth > 0, "logo.webp did not load");
    },
  },
  {
    name: "a spinner fills the window until the first snapshot",
    async run(page) {
      await page.locator(".loading .spinner").waitFor({ timeout: TIMEOUT_MS });
      expect((await page.locator(".rail").count()) === 0, "the rail shows before the first snapshot");
    },
  },
  {
    name: "with the first snapshot the frame replaces the spinner",
    async run(page) {
      gate.open();
      await page.locator(".rail, .onboarding").first().waitFor({ timeout: TIMEOUT_MS });
      if ((await page.locator(".onboarding").count()) > 0) {
        // A host without a game folder starts with the onboarding: its search finds the client
        // that the test put in Downloads; the rest keeps the proposed choices.
        const main = page.locator(".onboarding-buttons .btn-play");
        await main.click();
        await page.locator('.candidate[aria-selected="true"]:not(.candidate-bad)').waitFor({ timeout: TIMEOUT_MS });
        await mkdir(`${here}out`, { recursive: true });
        await page.screenshot({ path: `${here}out/onboarding.png` });
        // The card keeps one size from step to step: it does not jump as the steps change.
        const card = page.locator(".onboarding-card");
        const sizes = new Set<string>();
        const measure = async () => {
          await page.locator(".onboarding-step").evaluate((el) => Promise.all(el.getAnimations().map((animation) => animation.finished)));
          const box = await card.boundingBox();
          sizes.add(JSON.stringify(box && [Math.round(box.y), Math.round(box.height)]));
        };
        await measure();
        await auditOnce(page, "first run: game folder");
        while ((await main.textContent()) !== "Finish") {
          await main.click();
          await measure();
          await auditOnce(page, `first run: the step before ${await main.textContent()}`);
        }
        expect(sizes.size === 1, `the first-run card changes its place or size between steps: ${[...sizes].join(" ")}`);
        await main.click();
      }
      await page.locator(".rail").waitFor({ timeout: TIMEOUT_MS });
      expect((await page.locator(".loading").count()) === 0, "the spinner is still there");
    },
  },
  {
    name: "the rail lists the screens in order, Play current, and the launcher version",
    async run(page) {
      const labels = await page.locator(".rail-item span").allTextContents();
      const expected = ["Play", "News", "Graphics", "Shop", "Tools", "Guide", "Settings"];
      expect(JSON.stringify(labels) === JSON.stringify(expected), `rail labels ${JSON.stringify(labels)}`);
      const current = await page.locator('.rail-item[aria-current="page"]').getAttribute("data-screen");
      expect(current === "play", `current screen is ${current}`);
      const version = (await page.locator(".rail-version").textContent()) ?? "";
      expect(/^v\d+\.\d+\.\d+/.test(version), `rail version "${version}"`);
      const bar = await page.locator('.rail-item[aria-current="page"]').evaluate((el) => getComputedStyle(el, "::before").backgroundColor);
      expect(bar === "rgb(199, 156, 62)", `current screen's bar is ${bar}`);
    },
  },
  {
    name: "choosing News in the rail switches the screen",
    async run(page) {
      await page.locator('.rail-item[data-screen="news"]').click();
      await page.locator('.screen-enter[data-screen="news"] h1', { hasText: "News" }).waitFor({ timeout: TIMEOUT_MS });
      const current = await page.locator('.rail-item[aria-current="page"]').getAttribute("data-screen");
      expect(current === "news", `current screen is ${current}`);
      await page.locator(".screen-leave").waitFor({ state: "detached", timeout: TIMEOUT_MS });
    },
  },
  {
    name: "the Play view shows the realm, a status line and the Play button",
    async run(page) {
      await page.locator('.rail-item[data-screen="play"]').click();
      await page.locator(".realm-name").waitFor({ timeout: TIMEOUT_MS });
      const realm = (await page.locator(".realm-name").textContent()) ?? "";
      expect(realm.includes("Morvathen"), `realm shown is "${realm}"`);
      await page.locator(".play-status .status-line, .play-status .status-progress").first().waitFor({ timeout: TIMEOUT_MS });
      const button = page.locator(".play-button");
      await button.waitFor({ timeout: TIMEOUT_MS });
      const label = (await button.textContent()) ?? "";
      expect(["PLAY", "UPDATING"].includes(label.trim()), `Play button reads "${label}"`);
    },
  },
  {
    name: "the fonts are Lexend for text and Cinzel for headings",
    async run(page) {
      const fonts = await page.evaluate(async () => {
        await document.fonts.ready;
        return {
          body: getComputedStyle(document.body).fontFamily,
          lexend: document.fonts.check("300 16px Lexend"),
          cinzel: document.fonts.check("600 16px Cinzel"),
        };
      });
      expect(fonts.body.startsWith('"Lexend"') || fonts.body.startsWith("Lexend"), `body font ${fonts.body}`);
      expect(fonts.lexend && fonts.cinzel, `fonts loaded: ${JSON.stringify(fonts)}`);
    },
  },
  {
    name: "the browser's context menu and reload keys are swallowed",
    async run(page) {
      const prevented = await page.evaluate(() => {
        const menu = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
        const reload = new KeyboardEvent("keydown", { key: "r", ctrlKey: true, bubbles: true, cancelable: true });
        document.body.dispatchEvent(menu);
        document.body.dispatchEvent(reload);
        return { menu: menu.defaultPrevented, reload: reload.defaultPrevented };
      });
      expect(prevented.menu && prevented.reload, `prevented: ${JSON.stringify(prevented)}`);
    },
  },
  {
    name: "a failed set_prefs shows a red toast",
    async run(page) {
      // `realm` may not be null: the back end refuses the whole change.
      await page.evaluate(() => {
        const actions = (window as unknown as { __morvathen: { actions: { setPrefs(p: object): Promise<boolean> } } }).__morvathen.actions;
        return actions.setPrefs({ realm: null });
      });
      const toast = page.locator('.toast[data-tone="error"]');
      await toast.waitFor({ timeout: TIMEOUT_MS });
      const text = (await toast.textContent()) ?? "";
      expect(text.includes("Unexpected error"), `toast text "${text}"`);
      const colour = await toast.evaluate((el) => getComputedStyle(el).borderLeftColor);
      expect(colour === "rgb(229, 72, 77)", `toast edge colour ${colour}`);
      await toast.evaluate((el) => Promise.all(el.getAnimations().map((animation) => animation.finished)));
      // On Play the toasts leave the Play button free, to try again at once.
      const [box, button] = await Promise.all([toast.boundingBox(), page.locator(".play-button").boundingBox()]);
      expect(box && button, "the toast or the Play button is not drawn");
      expect(
        box.y + box.height <= button.y || box.x + box.width <= button.x,
        `the toast ${JSON.stringify(box)} covers Play ${JSON.stringify(button)}`,
      );
      await mkdir(`${here}out`, { recursive: true });
      await page.screenshot({ path: `${here}out/frame.png` });
    },
  },
  {
    name: "a long failure reads whole in the Play view's status line, inside the window",
    async run(page) {
      const folder = "/home/player/Games/World of Warcraft 3.3.5a (Morvathen, copied from the old computer)";
      const detail = `cannot create ${folder}/Morvathen/download: Operation not permitted`;
      // The play fails here, whatever the host behind: only its answer matters.
      const failPlay = async (route: Route) => {
        const body = route.request().postDataJSON() as { cmd?: string } | null;
        if (body?.cmd !== "play") return route.continue();
        return route.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify({ err: `other|${detail}` }) });
      };
      await page.route("**/api/invoke", failPlay);
      try {
        await page.locator(".play-button").click();
        const shown = page.locator(".play-status .status-detail");
        await shown.waitFor({ timeout: TIMEOUT_MS });
        const seen = await shown.evaluate((el) => {
          const box = el.getBoundingClientRect();
          return {
            text: el.textContent,
            cut: el.scrollWidth > el.clientWidth,
            scrolls: el.scrollHeight <= el.clientHeight || getComputedStyle(el).overflowY === "auto",
            inside: box.left >= 0 && box.top >= 0 && box.right <= window.innerWidth && box.bottom <= window.innerHeight,
          };
        });
        expect(seen.text === detail, `the status line shows "${seen.text}"`);
        expect(!seen.cut, "the detail is cut off at its right edge");
        expect(seen.scrolls, "the detail is taller than its box and does not scroll");
        expect(seen.inside, "the detail lies outside the window");
        await mkdir(`${here}out`, { recursive: true });
        await page.screenshot({ path: `${here}out/long-error.png` });
      } finally {
        await page.unroute("**/api/invoke", failPlay);
      }
    },
  },
  {
    name: "Settings draws its own drop-downs, and Check now keeps its size while it runs",
    async run(page) {
      await page.locator('.rail-item[data-screen="settings"]').click();
      const settings = page.locator('.screen-enter[data-screen="settings"]');
      await settings.getByRole("heading", { name: "Settings" }).first().waitFor({ timeout: TIMEOUT_MS });
      expect((await page.locator("select").count()) === 0, "a native drop-down is left");
      // Set, the standard scroll bar properties turn off the gold ::-webkit-scrollbar styles
      // (WebKitGTK then draws its grey bars).
      const bars = await settings.first().evaluate((el) => getComputedStyle(el).getPropertyValue("scrollbar-width"));
      expect(bars === "auto", `the settings' scroll bars are "${bars}" wide by the standard property`);
      await settings.getByRole("combobox", { name: "Download speed" }).click();
      const list = page.getByRole("listbox");
      await list.waitFor({ timeout: TIMEOUT_MS });
      const look = await list.evaluate((el) => {
        const box = el.closest(".select-content") ?? el;
        return getComputedStyle(box).backgroundColor;
      });
      expect(look === "rgb(12, 17, 27)", `the list's background is ${look}`);
      await auditOnce(page, "settings, Download speed open");
      await page.keyboard.press("Escape");
      await list.waitFor({ state: "detached", timeout: TIMEOUT_MS });
      // The page around the list was inert while it was open: the focus still comes back.
      const back = await page
        .waitForFunction(() => document.activeElement?.getAttribute("aria-label") === "Download speed", undefined, { timeout: TIMEOUT_MS })
        .then(() => true)
        .catch(() => false);
      expect(back, `the focus is on ${await page.evaluate(() => document.activeElement?.outerHTML.slice(0, 80))}, not on the drop-down`);
      expect((await page.locator("[inert]:not(.screen-leave)").count()) === 0, "the page stays inert after the list closed");

      // The refresh is held until the button was measured while it spins.
      let release!: () => void;
      const released = new Promise<void>((resolve) => (release = resolve));
      const hold = async (route: Route) => {
        const body = route.request().postDataJSON() as { cmd?: string; args?: { refresh?: boolean } } | null;
        if (body?.cmd === "status" && body.args?.refresh === true) await released;
        await route.fallback();
      };
      await page.route("**/api/invoke", hold);
      const button = settings.getByRole("button", { name: "Check now" });
      await button.scrollIntoViewIfNeeded();
      const size = () => button.evaluate((el) => `${el.getBoundingClientRect().width}x${el.getBoundingClientRect().height}`);
      const idle = await size();
      await button.click();
      await settings.locator('button[aria-busy="true"]', { hasText: "Check now" }).waitFor({ timeout: TIMEOUT_MS });
      const busy = await size();
      const spinner = await button.locator(".spinner").count();
      // Its layout size: the box of a turning spinner grows with the angle.
      const spinnerSize = await button.locator(".spinner").evaluate((el) => (el as HTMLElement).offsetHeight);
      release();
      await page.unroute("**/api/invoke", hold);
      await settings.locator('button[aria-busy="false"]', { hasText: "Check now" }).waitFor({ timeout: TIMEOUT_MS });
      expect(spinner === 1, "no spinner while checking");
      expect(spinnerSize <= 20, `the spinner is ${spinnerSize} px high, larger than a small one`);
      expect(busy === idle, `the button is ${idle} idle and ${busy} while it runs`);
    },
  },
  {
    name: "a toast covers none of the Settings view's controls, even at its end",
    async run(page) {
      await page.locator('.rail-item[data-screen="settings"]').click();
      const settings = page.locator('.screen-enter[data-screen="settings"]');
      // The About section's links sit at the end's right, where the toasts show.
      await settings.locator(".settings-view").evaluate((view) => view.scrollTo(0, view.scrollHeight));
      await settings.getByRole("button", { name: "Check for a launcher update" }).click();
      await page.locator(".toast").first().waitFor({ timeout: TIMEOUT_MS });
      // What a player sees of each control: its box within the boxes of the parts that clip it.
      const covered = () =>
        page.evaluate(() => {
          const toasts = [...document.querySelectorAll(".toast")].map((toast) => toast.getBoundingClientRect());
          if (toasts.length === 0) return null;
          const controls = document.querySelectorAll(
            ".screen-enter :is(button, a, input, [role='switch'], [role='combobox'], [role='radio'])",
          );
          return [...controls]
            .filter((control) => {
              const box = control.getBoundingClientRect();
              let [left, top, right, bottom] = [box.left, box.top, box.right, box.bottom];
              for (let parent = control.parentElement; parent; parent = parent.parentElement) {
                if (getComputedStyle(parent).overflowY === "visible") continue;
                const clip = parent.getBoundingClientRect();
                [left, top, right, bottom] = [
                  Math.max(left, clip.left),
                  Math.max(top, clip.top),
                  Math.min(right, clip.right),
                  Math.min(bottom, clip.bottom),
                ];
              }
              return toasts.some((toast) => left < toast.right && right > toast.left && top < toast.bottom && bottom > toast.top);
            })
            .map((control) => control.textContent?.trim() || control.getAttribute("aria-label") || control.tagName);
        });
      // The view makes room as the toast comes: wait until the frame says how much it took. A page
      // that never makes room is told by what the toast covers, not by the wait's end.
      await page
        .waitForFunction(() => getComputedStyle(document.documentElement).getPropertyValue("--toasts-reserved") !== "", undefined, {
          timeout: TIMEOUT_MS,
        })
        .catch(() => undefined);
      const under = await covered();
      expect(under !== null && under.length === 0, `the toast covers ${(under ?? ["nothing: the toast is gone"]).join(", ")}`);
    },
  },
  {
    name: "Graphics' preset cards keep their gauges in line whatever the tag",
    async run(page) {
      await page.locator('.rail-item[data-screen="graphics"]').click();
      const graphics = page.locator('.screen-enter[data-screen="graphics"]');
      await graphics.locator(".preset-card").first().waitFor({ timeout: TIMEOUT_MS });
      const tops = await graphics
        .locator(".preset-card")
        .evaluateAll((cards) => cards.map((card) => Math.round(card.querySelector(".preset-meter")?.getBoundingClientRect().top ?? -1)));
      expect(tops.length === 3 && new Set(tops).size === 1, `the first gauges start at ${JSON.stringify(tops)}`);
      const tagged = await graphics.locator(".preset-default").count();
      expect(tagged === 1, `${tagged} cards tagged as the default`);
    },
  },
  {
    name: "with less motion asked for, no animation or transition runs in any view or dialog",
    async run(page) {
      await page.emulateMedia({ reducedMotion: "reduce" });
      try {
        const moving: string[] = [];
        const look = async (state: string) => {
          // Two frames: long enough for what ends at once, far too short for any real motion.
          await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
          const found = await page.evaluate(motionLeft);
          moving.push(...found.map((what) => `${state}: ${what}`));
        };
        for (const screen of ["play", "news", "graphics", "shop", "tools", "guide", "settings"]) {
          await page.locator(`.rail-item[data-screen="${screen}"]`).click();
          await look(screen);
        }
        await page.locator(".account-pill-signin").click();
        await page.getByRole("dialog").waitFor({ timeout: TIMEOUT_MS });
        await look("sign-in dialog");
        await auditOnce(page, "sign-in dialog, less motion");
        await page.keyboard.press("Escape");
        await page.getByRole("dialog").waitFor({ state: "detached", timeout: TIMEOUT_MS });
        // The dialog opens from a plain button: the focus still comes back to it.
        const back = await page
          .waitForFunction(() => document.activeElement?.classList.contains("account-pill-signin"), undefined, { timeout: TIMEOUT_MS })
          .then(() => true)
          .catch(() => false);
        expect(back, `after the sign-in dialog the focus is on ${await page.evaluate(() => document.activeElement?.tagName)}`);
        expect(moving.length === 0, [...new Set(moving)].slice(0, 8).join("; "));
      } finally {
        await page.emulateMedia({ reducedMotion: null });
      }
    },
  },
  ...noPageErrors(pageErrors),
];

async function main(): Promise<number> {
  let base = process.env.MORVATHEN_PAGE_URL;
  let fake: FakeHost | null = null;
  if (!base) {
    const dist = fileURLToPath(new URL("../dist", import.meta.url));
    if (!existsSync(`${dist}/index.html`)) {
      console.error("no MORVATHEN_PAGE_URL and no dist/: run `npm run build` first");
      return 2;
    }
    fake = new FakeHost(dist);
    base = await fake.start();
    console.log(`no MORVATHEN_PAGE_URL: using the fake host at ${base}`);
  }

  try {
    return await runChecks(checks, pageErrors, {
      base,
      prepare: async (page) => {
        await page.route("**/api/invoke", (route) => gate.route(route));
      },
    });
  } finally {
    await fake?.stop();
  }
}

exitWith(main);
