import * as RadixSwitch from "@radix-ui/react-switch";
import "./controls.css";

interface Props {
  /** Needed unless a surrounding label names the switch. */
  label?: string;
  checked: boolean;
  disabled?: boolean;
  onChange(value: boolean): void;
}

/** An on/off switch drawn by the page, with its state exposed to assistive tools. */
export function Switch({ label, checked, disabled, onChange }: Props) {
  return (
    <RadixSwitch.Root className="switch" aria-label={label} checked={checked} disabled={disabled} onCheckedChange={onChange}>
      <RadixSwitch.Thumb className="switch-thumb" />
    </RadixSwitch.Root>
  );
}
