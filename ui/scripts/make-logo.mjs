// Renders art/logo.svg to public/logo.webp in Debian's Chromium, so that the picture is made
// from its committed source by a tool the project already uses. Run: npm run art
import { readFile, writeFile } from "node:fs/promises";
import { chromium } from "playwright-core";

const SIZE = 128;
const svg = await readFile(new URL("../art/logo.svg", import.meta.url), "utf8");
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
  args: ["--headless", "--no-sandbox", "--disable-gpu"],
});
try {
  const page = await browser.newPage();
  const dataUrl = await page.evaluate(
    async ({ svg, size }) => {
      const image = new Image();
      image.src = `data:image/svg+xml;base64,${btoa(svg)}`;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = canvas.height = size;
      canvas.getContext("2d").drawImage(image, 0, 0, size, size);
      return canvas.toDataURL("image/webp", 0.92);
    },
    { svg, size: SIZE },
  );
  if (!dataUrl.startsWith("data:image/webp;base64,")) throw new Error("this Chromium cannot encode WebP");
  const bytes = Buffer.from(dataUrl.slice("data:image/webp;base64,".length), "base64");
  await writeFile(new URL("../public/logo.webp", import.meta.url), bytes);
  console.log(`public/logo.webp: ${bytes.length} bytes`);
} finally {
  await browser.close();
}
