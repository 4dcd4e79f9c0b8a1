// Walks every view of the real page in Chromium against the real test-build host, which talks
// to the local HTTPS site of site.ts (see scripts/run-page-e2e.sh).
//   MORVATHEN_PAGE_URL=http://127.0.0.1:PORT/ npx tsx e2e/walk.e2e.ts
// Ends with "N passed, N failed" and exit code 0 only when every check passed.
import { readFileSync } from "node:fs";
import { request } from "node:https";
import type { Page } from "playwright-core";
import { auditOnce } from "./accessibility";
import { expect, go, noPageErrors, TIMEOUT_MS, view, walkServedPage, type Check } from "./checks";
import { drawnFonts } from "./fonts";

const pageErrors: string[] = [];

/** Changes what the local site serves (see site.ts): publishes a new patch, or goes down. */
function controlSite(change: { publish?: boolean; down?: boolean }): Promise<void> {
  const site = process.env.MORVATHEN_SITE_URL;
  const ca = process.env.MORVATHEN_SITE_CA;
  if (!site || !ca) return Promise.reject(new Error("MORVATHEN_SITE_URL and MORVATHEN_SITE_CA are not set"));
  return new Promise((resolve, reject) => {
    const sent = request(`${site}/control`, { method: "POST", ca: readFileSync(ca) }, (response) => {
      response.resume();
      response.on("end", () => (response.statusCode === 200 ? resolve() : reject(new Error(`site control: ${response.statusCode}`))));
    });
    sent.on("error", reject);
    sent.end(JSON.stringify(change));
  });
}

/** Settings' Check now, waited for until it is done. */
async function checkNow(page: Page): Promise<void> {
  await go(page, "settings", "Settings");
  const button = view(page, "settings").getByRole("button", { name: "Check now" });
  await button.click();
  await view(page, "settings").locator('button[aria-busy="false"]', { hasText: "Check now" }).waitFor({ timeout: TIMEOUT_MS });
}

/** The Play view's status line once it reads `text`. */
async function statusReads(page: Page, text: string | RegExp): Promise<void> {
  await page.locator('.rail-item[data-screen="play"]').click();
  await view(page, "play").locator(".play-status").getByText(text).waitFor({ timeout: TIMEOUT_MS });
}

/** The font each language's own name is drawn with on the first run's welcome: its script's. */
const LANGUAGE_FONTS: [id: string, font: RegExp][] = [
  ["en", /^Lexend/],
  ["fr", /^Lexend/],
  ["ru", /^(?!Lexend)/],
  ["zh-CN", /^Noto Sans CJK SC/],
  ["zh-TW", /^Noto Sans CJK TC/],
  ["ko", /^Noto Sans CJK KR/],
];

const checks: Check[] = [
  {
    name: "the first run's language choices are each drawn whole with a font of their script",
    async run(page) {
      await page.locator(".language-choice").first().waitFor({ timeout: TIMEOUT_MS });
      await page.evaluate(() => document.fonts.ready);
      const wrong: string[] = [];
      for (const [id, font] of LANGUAGE_FONTS) {
        const fonts = await drawnFonts(page, `.language-choice[lang="${id}"]`);
        const name = (await page.locator(`.language-choice[lang="${id}"]`).textContent()) ?? "";
        const drawn = fonts.reduce((sum, used) => sum + used.glyphCount, 0);
        // One font for the whole name: a letter drawn by a stray fallback is a missing letter.
        if (fonts.length !== 1 || !font.test(fonts[0]!.familyName) || drawn !== [...name].length) {
          wrong.push(`${id}: ${JSON.stringify(fonts)}`);
        }
      }
      const russian = await page.locator('.language-choice[lang="ru"]').evaluate((element) => getComputedStyle(element).fontWeight);
      expect(wrong.length === 0, `drawn with ${wrong.join("; ")}`);
      expect(russian === "400", `Russian is drawn at weight ${russian}, thinner than the system's regular`);
    },
  },
  {
    name: "the first run finds the client, takes a realm by keyboard and brings the game up to date",
    async run(page) {
      await auditOnce(page, "first run: welcome");
      await page.getByRole("button", { name: "Get started" }).click();
      const chosen = page.locator('.candidate[aria-selected="true"]:not(.candidate-bad)');
      await chosen.waitFor({ timeout: TIMEOUT_MS });
      await auditOnce(page, "first run: game folder");
      await page.getByRole("button", { name: "Next" }).click();
      const morvathen = page.getByRole("radio", { name: /Morvathen/ });
      await morvathen.waitFor({ timeout: TIMEOUT_MS });
      await auditOnce(page, "first run: realm");
      await morvathen.focus();
      await page.keyboard.press("ArrowRight", { delay: 50 });
      await page.getByRole("radio", { name: /Coldspire/, checked: true }).waitFor({ timeout: TIMEOUT_MS });
      await page.keyboard.press("ArrowLeft", { delay: 50 });
      await page.getByRole("radio", { name: /Morvathen/, checked: true }).waitFor({ timeout: TIMEOUT_MS });
      await page.getByRole("button", { name: "Next" }).click();
      // The site publishes no mod package: the player starts without the enhanced graphics.
      const graphics = page.getByRole("switch");
      await graphics.waitFor({ timeout: TIMEOUT_MS });
      await auditOnce(page, "first run: graphics");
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
      await auditOnce(page, "news, tab Changelog");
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
        await auditOnce(page, `graphics, tab ${tab}`);
      }
    },
  },
  {
    name: "the report dialog of a marked place is centred over the whole window and gives the focus back",
    async run(page) {
      const graphics = view(page, "graphics");
      await graphics.getByRole("tab", { name: "Report a problem" }).click();
      await graphics.getByText(/^Place 1/).waitFor({ timeout: TIMEOUT_MS });
      const send = graphics.getByRole("button", { name: "Send", exact: true });
      await send.click();
      const dialog = page.getByRole("dialog", { name: "Report place 1" });
      await dialog.waitFor({ timeout: TIMEOUT_MS });
      const [box, backdrop] = await Promise.all([dialog.boundingBox(), page.locator(".modal-backdrop").boundingBox()]);
      expect(box && backdrop, "the dialog or its backdrop is not drawn");
      const centre = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      expect(Math.abs(centre.x - 600) <= 2 && Math.abs(centre.y - 380) <= 2, `the dialog's centre is at ${JSON.stringify(centre)}`);
      expect(
        backdrop.x <= 0 && backdrop.y <= 0 && backdrop.width >= 1200 && backdrop.height >= 760,
        `the backdrop covers ${JSON.stringify(backdrop)}`,
      );
      await auditOnce(page, "report dialog");
      const sendNow = dialog.getByRole("button", { name: "Send to the team" });
      expect(await sendNow.isDisabled(), "a report without words can be sent");
      await dialog.getByRole("textbox").fill("The fog is far too thick on this bridge.");
      expect(await sendNow.isEnabled(), "a described place cannot be sent");
      await page.keyboard.press("Escape");
      await dialog.waitFor({ state: "detached", timeout: TIMEOUT_MS });
      const focused = await page
        .waitForFunction(() => document.activeElement?.textContent === "Send", undefined, { timeout: TIMEOUT_MS })
        .then(() => true)
        .catch(() => false);
      const active = await page.evaluate(
        () =>
          `${document.activeElement?.tagName}.${document.activeElement?.className}: ${document.activeElement?.textContent?.slice(0, 40)}`,
      );
      expect(focused, `the focus did not come back to Send but is on ${active}`);
      await graphics.getByRole("tab", { name: "Presets" }).click();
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
      const sections = await settings
        .locator("section.settings-section")
        .evaluateAll((all) => all.map((s) => s.getAttribute("aria-label")));
      expect(sections.length >= 5, `sections: ${JSON.stringify(sections)}`);
      const switches = settings.getByRole("switch");
      expect((await switches.count()) > 0, "no switch in Settings");
      const state = await switches.first().getAttribute("aria-checked");
      expect(state === "true" || state === "false", `a switch's aria-checked is ${state}`);
    },
  },
  {
    name: "Play tells the updates a new patch brings, and offline what is missing instead of a start",
    async run(page) {
      await controlSite({ publish: true });
      await checkNow(page);
      await statusReads(page, /^1 update to install · /);
      const status = view(page, "play").locator(".play-status");
      const link = status.getByRole("button", { name: /See what/ });
      const [line, under] = await Promise.all([status.locator(".status-lines > span").first().boundingBox(), link.boundingBox()]);
      expect(line && under, "the status line or its link is not drawn");
      expect(
        Math.abs(under.x - line.x) < 1 && under.y >= line.y + line.height - 1,
        `the link at ${JSON.stringify(under)} is not under its line at ${JSON.stringify(line)}`,
      );
      await link.click();
      await status
        .getByRole("region", { name: "To install" })
        .getByText(/patch-Z\.MPQ/)
        .first()
        .waitFor({ timeout: TIMEOUT_MS });
      await auditOnce(page, "play, the updates to install open");
      await link.click();

      await controlSite({ down: true });
      await checkNow(page);
      expect(
        (await page.locator('.toast[data-tone="success"]', { hasText: /^Checked/ }).count()) <= 1,
        "Check now announced a result offline",
      );
      await statusReads(page, "Offline: 1 update is missing and the site cannot be reached");
      expect((await status.getByText(/the game starts/).count()) === 0, "offline with a patch missing, the status promises a start");

      await controlSite({ down: false });
      await checkNow(page);
      await statusReads(page, /^1 update to install · /);
    },
  },
  {
    name: "signing in shows the account and its shards, and signing out comes back to Sign in",
    async run(page) {
      await page.locator(".titlebar").getByRole("button", { name: "Sign in" }).click();
      const dialog = page.getByRole("dialog", { name: "Sign in" });
      await dialog.waitFor({ timeout: TIMEOUT_MS });
      await auditOnce(page, "sign-in dialog");
      await dialog.getByLabel("Account name").fill("Arthas");
      await dialog.getByLabel("Password").fill("frostmourne");
      await dialog.locator('button[type="submit"]').click();
      const pill = page.locator(".titlebar").getByRole("button", { name: "Signed in as Arthas" });
      await pill.waitFor({ timeout: TIMEOUT_MS });
      await page.waitForFunction(() => /1,250/.test(document.querySelector(".account-pill")?.textContent ?? ""), undefined, {
        timeout: TIMEOUT_MS,
      });
      // The character card's Armory link keeps its icon on its line.
      await page.locator('.rail-item[data-screen="play"]').click();
      const armory = view(page, "play").locator(".character-armory-link");
      await armory.waitFor({ timeout: TIMEOUT_MS });
      const [text, icon] = await Promise.all([armory.boundingBox(), armory.locator("svg").boundingBox()]);
      expect(text && icon, "the Armory link or its icon is not drawn");
      expect(
        icon.y >= text.y - 1 && icon.y + icon.height <= text.y + text.height + 1 && text.height < 28,
        `the Armory icon ${JSON.stringify(icon)} leaves its line ${JSON.stringify(text)}`,
      );
      await pill.click();
      await page.getByRole("menuitem", { name: "Sign out" }).waitFor({ timeout: TIMEOUT_MS });
      await auditOnce(page, "account menu");
      await page.getByRole("menuitem", { name: "Sign out" }).click();
      await page.locator(".titlebar").getByRole("button", { name: "Sign in" }).waitFor({ timeout: TIMEOUT_MS });
    },
  },
  ...noPageErrors(pageErrors),
];

walkServedPage("walk", checks, pageErrors);
