import { describe, expect, it } from "vitest";
import { formatBytes } from "./bytes";

describe("byte sizes", () => {
  it.each([
    { bytes: 0, language: "en", out: "1 kB" },
    { bytes: 499, language: "en", out: "1 kB" },
    { bytes: 1500, language: "en", out: "2 kB" },
    { bytes: 999_999, language: "en", out: "1,000 kB" },
    { bytes: 1_000_000, language: "en", out: "1 MB" },
    { bytes: 2_500_000, language: "en", out: "2.5 MB" },
    { bytes: 1_234_567_890, language: "en", out: "1,234.6 MB" },
    { bytes: 2_500_000, language: "fr", out: "2,5 Mo" },
    { bytes: 12_000, language: "fr", out: "12 Ko" },
    { bytes: 2_500_000, language: "ru", out: "2,5 МБ" },
    { bytes: 2_500_000, language: "de", out: "2,5 MB" },
    { bytes: 999_999, language: "de", out: "1.000 kB" },
    { bytes: 1_234_567_890, language: "de", out: "1.234,6 MB" },
    { bytes: 1_234_567_890, language: "es", out: "1234,6 MB" },
    { bytes: 12_345_678_901, language: "es", out: "12.345,7 MB" },
    { bytes: 12_000, language: "it", out: "12 kB" },
    { bytes: 1_234_567_890, language: "it", out: "1234,6 MB" },
    { bytes: 999_999, language: "pt", out: "1.000 kB" },
    { bytes: 2_500_000, language: "pt", out: "2,5 MB" },
    { bytes: 999_999, language: "pl", out: "1000 kB" },
    { bytes: 12_345_678_901, language: "pl", out: "12\u00a0345,7 MB" },
    { bytes: 1_234_567_890, language: "ru", out: "1\u00a0234,6 МБ" },
    { bytes: 12_000, language: "ru", out: "12 КБ" },
    { bytes: 1_234_567_890, language: "zh-CN", out: "1,234.6 MB" },
    { bytes: 12_000, language: "zh-CN", out: "12 KB" },
    { bytes: 2_500_000, language: "zh-TW", out: "2.5 MB" },
    { bytes: 999_999, language: "zh-TW", out: "1,000 KB" },
    { bytes: 2_500_000, language: "ko", out: "2.5 MB" },
    { bytes: 0, language: "ko", out: "1 KB" },
  ])("$bytes bytes in $language: $out", ({ bytes, language, out }) => {
    expect(formatBytes(bytes, language)).toBe(out);
  });
});
