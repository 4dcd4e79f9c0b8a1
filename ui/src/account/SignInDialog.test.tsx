// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { StatusSnapshot } from "../bridge";
import type { Reply } from "../bridge/transport";
import { sampleRealm, sampleSnapshot } from "../testing/fixtures";
import { renderApp } from "../testing/render-app";
import { codeDigits } from "./SignInDialog";

afterEach(cleanup);

type Login = (args: Record<string, unknown>) => Reply;

/** The page signed out, with the title bar's sign-in dialog open. */
async function openDialog(login: Login = () => ({ err: "invalidCredentials|" }), accountName: string | null = null) {
  const base = sampleSnapshot({ accountName });
  const status = { ...base, feed: { ...base.feed, realms: [sampleRealm("morvathen")] } };
  // As the back end's, later snapshots tell the sign-in that worked.
  let current: StatusSnapshot = status;
  const signIn: Login = (args) => {
    const reply = login(args);
    if ("ok" in reply) current = reply.ok as StatusSnapshot;
    return reply;
  };
  const page = await renderApp(status, { answers: { status: () => ({ ok: current }), account_login: signIn } });
  const titleBar = document.querySelector(".titlebar") as HTMLElement;
  fireEvent.click(await within(titleBar).findByRole("button", { name: "Sign in" }));
  const dialog = await screen.findByRole("dialog", { name: "Sign in" });
  const field = (label: string) => within(dialog).getByLabelText(label) as HTMLInputElement;
  const submit = () => within(dialog).getByRole("button", { name: "Sign in" });
  const type = (label: string, value: string) => fireEvent.change(field(label), { target: { value } });
  const send = () => act(async () => void fireEvent.click(submit()));
  return { page, dialog, field, submit, type, send, titleBar };
}

/** Answers "totpRequired" until a code comes, then `withCode`. */
const authenticator =
  (withCode: Login): Login =>
  (args) =>
    args.code === null ? { err: "totpRequired|" } : withCode(args);

describe("the sign-in dialog", () => {
  it("shows placeholders as examples, never as what a typed value looks like", async () => {
    const { field, type, send } = await openDialog((args) => (args.code === null ? { err: "totpRequired|" } : { err: "totpInvalid|" }));
    expect(field("Account name")).toHaveAttribute("placeholder", "e.g. arthas");
    // Dots in an empty password field read as a password already typed.
    expect(field("Password").getAttribute("placeholder") ?? "").not.toMatch(/[•*]/);
    type("Account name", "arthas");
    type("Password", "secret");
    await send();
    expect(field("Authenticator code")).toHaveAttribute("placeholder", "e.g. 123456");
  });

  it("focuses the account name and shows the safety line", async () => {
    const { field, dialog } = await openDialog();
    expect(field("Account name")).toHaveFocus();
    expect(field("Password")).toHaveAttribute("type", "password");
    expect(within(dialog).getByText(/never keeps your password/)).toBeInTheDocument();
  });

  it.each([
    { name: "", password: "secret", enabled: false },
    { name: "   ", password: "secret", enabled: false },
    { name: "arthas", password: "", enabled: false },
    { name: "arthas", password: " ", enabled: true },
    { name: "arthas", password: "secret", enabled: true },
  ])("with name '$name' and password '$password' the button is enabled: $enabled", async (c) => {
    const { type, submit } = await openDialog();
    type("Account name", c.name);
    type("Password", c.password);
    if (c.enabled) expect(submit()).toBeEnabled();
    else expect(submit()).toBeDisabled();
  });

  it("fills in the account name saved in Settings and focuses the password", async () => {
    const { field } = await openDialog(undefined, "Jaina");
    expect(field("Account name")).toHaveValue("Jaina");
    expect(field("Password")).toHaveFocus();
  });

  it("sends the name and password as typed, without a code", async () => {
    const { page, type, send } = await openDialog();
    type("Account name", " arthas ");
    type("Password", "secret");
    await send();
    expect(page.called("account_login").map((c) => c.args)).toEqual([{ username: " arthas ", password: "secret", code: null }]);
  });

  it("shows any other failure in red and keeps the fields", async () => {
    const { dialog, field, type, send } = await openDialog(() => ({ err: "tooManyAttempts|" }));
    type("Account name", "arthas");
    type("Password", "secret");
    await send();
    expect(within(dialog).getByRole("alert")).toHaveTextContent("Too many attempts. Please wait 15 minutes.");
    expect(field("Account name").value).toBe("arthas");
    expect(field("Password").value).toBe("secret");
    expect(within(dialog).queryByLabelText("Authenticator code")).toBeNull();
  });

  it("asks for the authenticator code, then shows a wrong one as such", async () => {
    const { page, dialog, field, type, send, submit } = await openDialog(authenticator(() => ({ err: "totpInvalid|" })));
    type("Account name", "arthas");
    type("Password", "secret");
    await send();

    const code = field("Authenticator code");
    expect(code).toHaveFocus();
    expect(code).toHaveAttribute("inputmode", "numeric");
    expect(within(dialog).queryByRole("alert")).toBeNull();
    expect(field("Account name")).toBeDisabled();
    expect(field("Password")).toBeDisabled();

    type("Authenticator code", "12a3b4c5");
    expect(code.value).toBe("12345");
    expect(submit()).toBeDisabled();
    type("Authenticator code", "123456");
    expect(submit()).toBeEnabled();
    await send();
    expect(page.called("account_login").at(-1)?.args).toEqual({
      username: "arthas",
      password: "secret",
      code: "123456",
    });
    expect(within(dialog).getByRole("alert")).toHaveTextContent("This authenticator code is not right. Use the current one.");
  });

  it("keeps the shown code field when cancelled and opened again", async () => {
    const { titleBar, type, send } = await openDialog(authenticator(() => ({ err: "totpInvalid|" })));
    type("Account name", "arthas");
    type("Password", "secret");
    await send();
    type("Authenticator code", "1234");

    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    fireEvent.click(within(titleBar).getByRole("button", { name: "Sign in" }));
    const dialog = await screen.findByRole("dialog", { name: "Sign in" });
    expect(within(dialog).getByLabelText("Authenticator code")).toHaveValue("1234");
    expect(within(dialog).getByLabelText("Authenticator code")).toHaveFocus();
    expect(within(dialog).getByLabelText("Account name")).toHaveValue("arthas");
    expect(within(dialog).getByLabelText("Account name")).toBeDisabled();
  });

  it("closes on success and the title bar shows who is signed in", async () => {
    const signedIn = sampleSnapshot({ signedInAs: "Arthas" });
    const { page, type, send, titleBar } = await openDialog(authenticator(() => ({ ok: signedIn })));
    type("Account name", "arthas");
    type("Password", "secret");
    await send();
    type("Authenticator code", "654321");
    await send();

    expect(screen.queryByRole("dialog")).toBeNull();
    expect(within(titleBar).getByText("Arthas")).toBeInTheDocument();
    expect(within(titleBar).queryByRole("button", { name: "Sign in" })).toBeNull();
    expect(page.called("account_login")).toHaveLength(2);
  });

  it("is a dialog of its own on the Play view's character card", async () => {
    const { field, titleBar } = await openDialog();
    fireEvent.change(field("Account name"), { target: { value: "arthas" } });
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));

    fireEvent.click(screen.getByRole("button", { name: /Sign in to see your characters/ }));
    const dialog = await screen.findByRole("dialog", { name: "Sign in" });
    expect(within(dialog).getByLabelText("Account name")).toHaveValue("");
    fireEvent.click(within(dialog).getByRole("button", { name: "Cancel" }));

    fireEvent.click(within(titleBar).getByRole("button", { name: "Sign in" }));
    expect(within(await screen.findByRole("dialog")).getByLabelText("Account name")).toHaveValue("arthas");
  });

  it("submits with Enter in a field", async () => {
    const { page, field, type } = await openDialog();
    type("Account name", "arthas");
    type("Password", "secret");
    await act(async () => void fireEvent.submit(field("Password").form!));
    expect(page.called("account_login")).toHaveLength(1);
  });
});

describe("the code field", () => {
  it.each([
    ["123456", "123456"],
    ["12 34-56", "123456"],
    ["abc", ""],
    ["1234567", "123456"],
    ["١٢٣", ""],
  ])("keeps %j as %j", (typed, kept) => {
    expect(codeDigits(typed)).toBe(kept);
  });
});
