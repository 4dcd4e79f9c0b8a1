/// <reference types="vitest/config" />
import react from "@vitejs/plugin-react";
import { defineConfig } from "vite";

// The page is served from the root of the shell's own scheme (morvathen://app/) and from the
// host's loopback server; relative asset addresses work under both.
export default defineConfig({
  base: "./",
  plugins: [react()],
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
