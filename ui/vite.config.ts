/// <reference types="vitest/config" />
import { readdirSync } from "node:fs";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vite";

/**
 * The Before/after scenes: "NAME-before.webp" with "NAME-after.webp" in public/compare/, by name.
 * Real screenshots of the game without and with the mod; the page shows no comparison without them.
 */
function compareScenes(): string[] {
  let files: string[];
  try {
    files = readdirSync(new URL("./public/compare", import.meta.url));
  } catch {
    return [];
  }
  const names = new Set(files);
  return files
    .map((file) => /^(.+)-before\.webp$/.exec(file)?.[1])
    .filter((scene): scene is string => scene !== undefined && names.has(`${scene}-after.webp`))
    .sort();
}

// The page is served from the root of the shell's own scheme (morvathen://app/) and from the
// host's loopback server; relative asset addresses work under both.
export default defineConfig({
  base: "./",
  plugins: [react()],
  define: { __COMPARE_SCENES__: JSON.stringify(compareScenes()) },
  build: {
    outDir: "dist",
    target: "es2022",
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 1000,
  },
  server: {
    // `npm run dev` against a running host: MORVATHEN_HOST_URL=http://127.0.0.1:PORT
    proxy: process.env.MORVATHEN_HOST_URL ? { "/api": process.env.MORVATHEN_HOST_URL } : undefined,
  },
  test: {
    // Files that need a document say so with a `@vitest-environment jsdom` comment.
    environment: "node",
    include: ["src/**/*.test.{ts,tsx}"],
    setupFiles: ["src/test-setup.ts"],
    // Whole-page tests on a loaded machine; a passing test still ends as soon as it is done.
    testTimeout: 30000,
  },
});
