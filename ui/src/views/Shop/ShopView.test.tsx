// @vitest-environment jsdom
import { cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { Prefs } from "../../bridge";
import type { Reply } from "../../bridge/transport";
import { sampleRealm, sampleSnapshot } from "../../testing/fixtures";
import { renderApp } from "../../testing/render-app";

afterEach(cleanup);

const REALMS = [sampleRealm("morvathen"), sampleRealm("coldspire", { accent: "ice" }), sampleRealm("vault", { minSecurity: 1 })];

async function openShop(prefs: Partial<Prefs> = {}, details: Reply = { ok: null }) {
  const base = sampleSnapshot(prefs);
  const page = await renderApp(
    { ...base, feed: { ...base.feed, realms: REALMS } },
    { answers: { open: () => ({ ok: null }), account_details: () => details } },
  );
  // The Play view lists every realm of the feed, the security-bound one included.
  const realms = await screen.findByRole("group", { name: "Realm" });
  expect(within(realms).getByRole("button", { name: /Vault/ })).toBeInTheDocument();
  fireEvent.click(within(screen.getByRole("navigation")).getByRole("button", { name: "Shop" }));
  const view = (await screen.findByRole("heading", { name: "Shop", level: 1 })).closest("section") as HTMLElement;
  const opened = () => page.called("open").map((call) => (call.args as { url: string }).url);
  return { page, view, opened };
}

describe("the Shop view", () => {
  it("offers the shops of the realms without a security level, each on the site", async () => {
    const { view, opened } = await openShop();
    const cards = within(view).getAllByRole("button", { name: /^Shop/ });
    expect(cards.map((card) => card.textContent)).toEqual(["ShopMorvathen", "ShopColdspire"]);
    expect(within(view).queryByText("Vault")).toBeNull();
    fireEvent.click(cards[1]!);
    fireEvent.click(within(view).getByRole("button", { name: "Black market (Coldspire)" }));
    fireEvent.click(within(view).getByRole("button", { name: "My account on the website" }));
    expect(opened()).toEqual([
      "https://morvathen.example/en/coldspire/shop",
      "https://morvathen.example/en/coldspire/black-market",
      "https://morvathen.example/en/account",
    ]);
  });

  it("signed out, asks to sign in and opens its own dialog", async () => {
    const { view } = await openShop();
    expect(within(view).getByText("Sign in to see your Soul Shards")).toBeInTheDocument();
    fireEvent.click(within(view).getByRole("button", { name: "Sign in" }));
    expect(await screen.findByRole("dialog", { name: "Sign in" })).toBeInTheDocument();
  });

  it.each([
    { name: "a known balance", details: { ok: { shards: 1234 } } as Reply, shown: "1,234 Soul Shards" },
    { name: "an unknown balance", details: { ok: null } as Reply, shown: "… Soul Shards" },
  ])("signed in, shows $name", async ({ details, shown }) => {
    const { view } = await openShop({ signedInAs: "Arthas" }, details);
    expect(within(view).getByText("Your balance")).toBeInTheDocument();
    await waitFor(() => expect(view.querySelector(".shop-banner-amount")).toHaveTextContent(shown));
    expect(within(view).queryByRole("button", { name: "Sign in" })).toBeNull();
  });
});
