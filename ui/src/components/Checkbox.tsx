import * as RadixCheckbox from "@radix-ui/react-checkbox";
import { Check } from "lucide-react";
import "./controls.css";

/** A checkbox drawn by the page; a surrounding label names it. */
export function Checkbox({ checked, onChange }: { checked: boolean; onChange(value: boolean): void }) {
  return (
    <RadixCheckbox.Root className="checkbox" checked={checked} onCheckedChange={(state) => onChange(state === true)}>
      <RadixCheckbox.Indicator className="checkbox-mark">
        <Check size={12} strokeWidth={3} aria-hidden="true" />
      </RadixCheckbox.Indicator>
    </RadixCheckbox.Root>
  );
}
