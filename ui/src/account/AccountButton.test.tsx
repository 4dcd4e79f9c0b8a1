// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { Prefs } from "../bridge";
import type { Reply } from "../bridge/transport";
import { sampleRealm, sampleSnapshot } from "../testing/fixtures";
import { renderApp } from "../testing/render-app";

afterEach(cleanup);

const REALMS = [sampleRealm("morvathen"), sampleRealm("coldspire", { accent: "ice" }), sampleRealm("ashfall")];

function signedIn(prefs: Partial<Prefs> = {}) {
  const base = sampleSnapshot({ signedInAs: "Arthas", ...prefs });
  return { ...base, feed: { ...base.feed, realms: REALMS } };
}

const ENDED = "Your sign-in has ended. Sign in again to play.";

const titleBar = () => document.querySelector(".titlebar") as HTMLElement;

async function openMenu(prefs: Partial<Prefs> = {}, details: Reply = { ok: { shards: 12345 } }) {
  const page = await renderApp(signedIn(prefs), {
    answers: { account_details: () => details, account_logout: () => ({ ok: sampleSnapshot() }), open: () => ({ ok: null }) },
  });
  const pill = await within(titleBar()).findByRole("button", { name: "Signed in as Arthas" });
  await waitFor(() => expect(page.called("account_details").length).toBeGreaterThan(0));
  fireEvent.keyDown(pill, { key: "Enter" });
  const menu = await screen.findByRole("menu");
  const openedUrls = () => page.called("open").map((call) => call.args);
  return { page, pill, menu, openedUrls };
}

describe("the account button", () => {
  it("shows nothing before the first snapshot, then a sign-in pill when signed out", async () => {
    await renderApp(new Promise(() => {}));
    expect(within(titleBar()).queryByRole("button", { name: "Sign in" })).toBeNull();
    cleanup();

    await renderApp(sampleSnapshot());
    fireEvent.click(await within(titleBar()).findByRole("button", { name: "Sign in" }));
    expect(await screen.findByRole("dialog", { name: "Sign in" })).toBeInTheDocument();
  });

  it.each([
    {
      name: "loaded details",
      details: { ok: { shards: 12345, avatar: "https://morvathen.example/a.png" } } as Reply,
      shards: "12,345",
      avatar: true,
    },
    { name: "no details yet", details: { ok: null } as Reply, shards: "…", avatar: false },
    { name: "failed details", details: { err: "offline|" } as Reply, shards: "…", avatar: false },
  ])("with $name shows the name, the balance $shards and the avatar or the initial", async (c) => {
    await openMenu({}, c.details);
    const pill = within(titleBar()).getByRole("button", { name: "Signed in as Arthas" });
    await waitFor(() => expect(pill).toHaveTextContent(`Arthas${c.shards}`));
    if (c.avatar) expect(pill.querySelector("img.avatar")).toHaveAttribute("src", "https://morvathen.example/a.png");
    else expect(within(pill).getByText("A")).toHaveClass("avatar-initial");
  });

  it.each([
    { realm: "coldspire", label: "Coldspire shop", path: "/en/coldspire/shop" },
    { realm: "morvathen", label: "Morvathen shop", path: "/en/morvathen/shop" },
    { realm: "ashfall", label: "Morvathen shop", path: "/en/morvathen/shop" },
  ])("on realm $realm the menu's shop is $label", async ({ realm, label, path }) => {
    const { menu, openedUrls } = await openMenu({ realm });
    fireEvent.click(within(menu).getByRole("menuitem", { name: new RegExp(label) }));
    expect(openedUrls()).toEqual([{ what: "url", url: `https://morvathen.example${path}` }]);
  });

  it.each([
    { language: null, item: /My account on the website/, url: "https://morvathen.example/en/account" },
    { language: "fr", item: /Mon compte sur le site/, url: "https://morvathen.example/fr/account" },
  ])("opens the account page in language $language", async ({ language, item, url }) => {
    const { menu, openedUrls } = await openMenu({ language });
    fireEvent.click(await within(menu).findByRole("menuitem", { name: item }));
    expect(openedUrls()).toEqual([{ what: "url", url }]);
  });

  it("shows the balance in the card and signs out with the returned snapshot", async () => {
    const { page, menu } = await openMenu();
    expect(within(menu).getByText("Your balance")).toBeInTheDocument();
    expect(within(menu).getByText("Signed in")).toBeInTheDocument();
    await act(async () => void fireEvent.click(within(menu).getByRole("menuitem", { name: "Sign out" })));
    expect(page.called("account_logout")).toHaveLength(1);
    expect(await within(titleBar()).findByRole("button", { name: "Sign in" })).toBeInTheDocument();
    // The player's own sign-out is not news.
    expect(screen.queryByText(ENDED)).toBeNull();
  });

  it.each([
    ["the snapshot comes first", 0],
    ["the details come first", 1],
  ])("says once that the sign-in ended when the site no longer takes its token (%s)", async (_, statusDelay) => {
    // As the back end does: no details for a token the site refused, and the snapshots say signed out.
    let current = signedIn();
    const page = await renderApp(current, {
      answers: {
        // A slower snapshot must not hide the sign-in that the details then ended.
        status: async () => {
          for (let turn = 0; turn < statusDelay; turn++) await new Promise((resolve) => setTimeout(resolve, 0));
          return { ok: current };
        },
        account_details: () => {
          current = sampleSnapshot();
          return { ok: null };
        },
      },
    });
    expect(await within(titleBar()).findByRole("button", { name: "Sign in" })).toBeInTheDocument();
    await waitFor(() => expect(screen.getAllByText(ENDED)).toHaveLength(1));
    expect(screen.getByText(ENDED).closest(".toast")).not.toBeNull();
    // Later snapshots that still say signed out tell nothing more.
    await act(async () => void window.dispatchEvent(new Event("focus")));
    await waitFor(() => expect(page.called("status").length).toBeGreaterThan(2));
    expect(screen.getAllByText(ENDED)).toHaveLength(1);
  });
});
