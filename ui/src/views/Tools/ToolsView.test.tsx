// @vitest-environment jsdom
import { cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { sampleRealm, sampleSnapshot } from "../../testing/fixtures";
import { renderApp } from "../../testing/render-app";

afterEach(cleanup);

const REALMS = [sampleRealm("vault", { minSecurity: 1 }), sampleRealm("morvathen"), sampleRealm("coldspire", { accent: "ice" })];

async function openTools(realm: string) {
  const base = sampleSnapshot({ realm });
  const page = await renderApp({ ...base, feed: { ...base.feed, realms: REALMS } }, { answers: { open: () => ({ ok: null }) } });
  fireEvent.click(within(await screen.findByRole("navigation")).getByRole("button", { name: "Tools" }));
  const view = (await screen.findByRole("heading", { name: "Tools", level: 1 })).closest("section") as HTMLElement;
  const switcher = within(view).getByRole("group", { name: "Realm" });
  const tools = () => within(view.querySelector(".tools-grid") as HTMLElement).getAllByRole("button");
  return { page, view, switcher, tools };
}

describe("the Tools view", () => {
  it.each([
    { preferred: "coldspire", starts: "Coldspire" },
    { preferred: "morvathen", starts: "Morvathen" },
    { preferred: "vault", starts: "Morvathen" },
  ])("offers only realms without a security level and starts on $starts for $preferred", async (c) => {
    const { switcher } = await openTools(c.preferred);
    expect(
      within(switcher)
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual(["Morvathen", "Coldspire"]);
    expect(within(switcher).getByRole("button", { name: c.starts })).toHaveAttribute("aria-pressed", "true");
  });

  it("shows no tools, and no realm in their addresses, when the site serves no realm", async () => {
    const base = sampleSnapshot({ realm: "vault" });
    await renderApp({ ...base, feed: { ...base.feed, realms: [REALMS[0]!] } });
    fireEvent.click(within(await screen.findByRole("navigation")).getByRole("button", { name: "Tools" }));
    const view = (await screen.findByRole("heading", { name: "Tools", level: 1 })).closest("section") as HTMLElement;
    expect(within(view.querySelector(".tools-grid") as HTMLElement).queryAllByRole("button")).toEqual([]);
  });

  it("shows the black market only on Coldspire", async () => {
    const { switcher, tools, view } = await openTools("morvathen");
    expect(tools()).toHaveLength(10);
    expect(within(view).queryByText("Black Market")).toBeNull();
    fireEvent.click(within(switcher).getByRole("button", { name: "Coldspire" }));
    expect(tools()).toHaveLength(11);
    expect(tools().at(-1)).toHaveTextContent("Black MarketZar'haam's showcase and what is still for you");
  });

  it("closes up a card whose icon did not load, and keeps the others' icons", async () => {
    const { tools } = await openTools("morvathen");
    fireEvent.error(tools()[0]!.querySelector("img")!);
    expect(tools()[0]!.querySelector("img")).toBeNull();
    expect(tools()[0]).toHaveTextContent("Armory");
    expect(tools()[1]!.querySelector("img")).not.toBeNull();
  });

  it("draws each tool with the site's icon and opens its page for the chosen realm", async () => {
    const { page, switcher, tools } = await openTools("morvathen");
    const armory = tools()[0]!;
    expect(armory).toHaveTextContent("ArmoryAny character in 3D, gear and stats");
    expect(armory.querySelector("img")).toHaveAttribute("src", "https://morvathen.example/img/nav/inv_chest_plate16.jpg");
    fireEvent.click(armory);
    fireEvent.click(within(switcher).getByRole("button", { name: "Coldspire" }));
    fireEvent.click(tools().find((tool) => tool.textContent?.startsWith("Hall of Fame"))!);
    expect(page.called("open").map((call) => call.args)).toEqual([
      { what: "url", url: "https://morvathen.example/en/morvathen/armory" },
      { what: "url", url: "https://morvathen.example/en/coldspire/hall-of-fame" },
    ]);
  });
});
