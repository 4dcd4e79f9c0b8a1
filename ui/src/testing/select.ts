import { act, fireEvent, screen } from "@testing-library/react";

/** Opens the page's drop-down named `name` and gives the texts of its choices. */
export async function openChoices(name: string | RegExp): Promise<string[]> {
  const trigger = screen.getByRole("combobox", { name });
  await act(async () => {
    trigger.focus();
    fireEvent.keyDown(trigger, { key: "Enter" });
  });
  const options = await screen.findAllByRole("option");
  return options.map((option) => option.textContent ?? "");
}

/** Opens the drop-down named `name` and picks the choice whose text is `choice`. */
export async function choose(name: string | RegExp, choice: string | RegExp): Promise<void> {
  await openChoices(name);
  await act(async () => fireEvent.click(screen.getByRole("option", { name: choice })));
}

/** The text the drop-down shows for its current value. */
export const shownChoice = (name: string | RegExp) => screen.getByRole("combobox", { name }).textContent;

/** The texts of the drop-down's choices; the list is closed again afterwards. */
export async function listChoices(name: string | RegExp): Promise<string[]> {
  const texts = await openChoices(name);
  await act(async () => fireEvent.keyDown(screen.getByRole("listbox"), { key: "Escape" }));
  return texts;
}
