import { describe, expect, it } from "vitest";

// Only bridge/ talks to the shell or the host.
const sources = import.meta.glob<string>(["./**/*.{ts,tsx}", "!./bridge/**", "!./**/*.test.{ts,tsx}"], {
  eager: true,
  query: "?raw",
  import: "default",
});

describe("bridge boundary", () => {
  it.each(Object.keys(sources))("%s does not reach the shell directly", (path) => {
    const text = sources[path]!;
    for (const forbidden of ["webkit", "messageHandlers", "__morvathen", "/api/"]) {
      expect(text.includes(forbidden), `${path} mentions ${forbidden}`).toBe(false);
    }
  });

  // Views call the launcher context's actions; only the context sends commands.
  it.each(Object.keys(sources).filter((path) => !path.startsWith("./context/")))("%s sends no command itself", (path) => {
    expect(sources[path]!.includes(".invoke("), `${path} calls invoke`).toBe(false);
  });
});
