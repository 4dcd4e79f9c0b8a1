import * as RadixSelect from "@radix-ui/react-select";
import { suppressOthers } from "aria-hidden";
import { Check, ChevronDown } from "lucide-react";
import "./controls.css";
import { WINDOW_MARGIN } from "../frame/window-margin";

export interface Choice {
  value: string;
  label: string;
  /** The language the label is written in, when it is not the page's. */
  lang?: string;
}

interface Props {
  label: string;
  value: string;
  choices: readonly Choice[];
  onChange(value: string): void;
  className?: string;
}

// Radix refuses an empty value on an item; the page's "none" choices use "".
const EMPTY = "\u0000";
const toRadix = (value: string) => (value === "" ? EMPTY : value);
const fromRadix = (value: string) => (value === EMPTY ? "" : value);

// Radix hides the rest of the page from readers while the list is open, but leaves it focusable:
// made inert too, it is out of reach for every means. Undone as the list goes, before Radix
// gives the focus back to the trigger.
const keepOthersOut = (list: HTMLElement | null) => (list ? suppressOthers(list) : undefined);

/** A drop-down drawn by the page: WebKitGTK would open a native grey list with blue selection. */
export function Select({ label, value, choices, onChange, className }: Props) {
  return (
    <RadixSelect.Root value={toRadix(value)} onValueChange={(chosen) => onChange(fromRadix(chosen))}>
      <RadixSelect.Trigger className={`select ${className ?? ""}`} aria-label={label}>
        <RadixSelect.Value />
        <RadixSelect.Icon className="select-icon">
          <ChevronDown size={14} aria-hidden="true" />
        </RadixSelect.Icon>
      </RadixSelect.Trigger>
      <RadixSelect.Portal>
        <RadixSelect.Content
          ref={keepOthersOut}
          className="select-content"
          position="popper"
          sideOffset={4}
          collisionPadding={WINDOW_MARGIN}
        >
          <RadixSelect.Viewport className="select-viewport">
            {choices.map((choice) => (
              <RadixSelect.Item key={choice.value} value={toRadix(choice.value)} className="select-item">
                <RadixSelect.ItemText>
                  <span lang={choice.lang}>{choice.label}</span>
                </RadixSelect.ItemText>
                <RadixSelect.ItemIndicator className="select-mark">
                  <Check size={14} aria-hidden="true" />
                </RadixSelect.ItemIndicator>
              </RadixSelect.Item>
            ))}
          </RadixSelect.Viewport>
        </RadixSelect.Content>
      </RadixSelect.Portal>
    </RadixSelect.Root>
  );
}
