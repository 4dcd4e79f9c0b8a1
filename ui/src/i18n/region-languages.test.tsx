// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { I18nProvider, useI18n } from "./I18nProvider";

function Probe() {
  const { t, bytes, words, language } = useI18n();
  return <p>{[language, t("nav.settings"), bytes(2_500_000), words.settings?.Quality?.label ?? "no words"].join(" | ")}</p>;
}

describe("languages beyond two letters", () => {
  it.each([
    { id: "ru", shown: "ru | Настройки | 2,5 МБ | Качество тумана" },
    { id: "zh-CN", shown: "zh-CN | 设置 | 2.5 MB | 雾的质量" },
    { id: "zh-TW", shown: "zh-TW | 設定 | 2.5 MB | 霧的品質" },
    { id: "ko", shown: "ko | 설정 | 2.5 MB | 안개 품질" },
  ])("$id loads both its dictionaries and marks the page", async ({ id, shown }) => {
    render(
      <I18nProvider preference={id} site="https://morvathen.example">
        <Probe />
      </I18nProvider>,
    );
    expect(await screen.findByText(shown)).toBeInTheDocument();
    expect(document.documentElement.lang).toBe(id);
  });
});
