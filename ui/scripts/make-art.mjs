// Renders the committed SVG sources in art/ to the WebP pictures in public/ in Debian's
// Chromium, a tool the project already uses. Run: npm run art
import { readFile, writeFile, mkdir } from "node:fs/promises";
import { chromium } from "playwright-core";

const PICTURES = [
  { source: "logo.svg", target: "logo.webp", width: 128, height: 128, quality: 0.92 },
  { source: "realms/morvathen.svg", target: "realms/morvathen.webp", width: 1600, height: 900, quality: 0.8 },
  { source: "realms/coldspire.svg", target: "realms/coldspire.webp", width: 1600, height: 900, quality: 0.8 },
];

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
  args: ["--headless", "--no-sandbox", "--disable-gpu"],
});
try {
  const page = await browser.newPage();
  for (const picture of PICTURES) {
    const svg = await readFile(new URL(`../art/${picture.source}`, import.meta.url), "utf8");
    const dataUrl = await page.evaluate(
      async ({ svg, width, height, quality }) => {
        const image = new Image();
        image.src = `data:image/svg+xml;base64,${btoa(svg)}`;
        await image.decode();
        const canvas = document.createElement("canvas");
        canvas.width = width;
        canvas.height = height;
        canvas.getContext("2d").drawImage(image, 0, 0, width, height);
        return canvas.toDataURL("image/webp", quality);
      },
      { svg, ...picture },
    );
    if (!dataUrl.startsWith("data:image/webp;base64,")) throw new Error("this Chromium cannot encode WebP");
    const bytes = Buffer.from(dataUrl.slice("data:image/webp;base64,".length), "base64");
    const target = new URL(`../public/${picture.target}`, import.meta.url);
    await mkdir(new URL(".", target), { recursive: true });
    await writeFile(target, bytes);
    console.log(`public/${picture.target}: ${bytes.length} bytes`);
  }
} finally {
  await browser.close();
}
