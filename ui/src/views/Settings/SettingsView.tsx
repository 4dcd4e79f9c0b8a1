import { ViewTitle } from "../ViewTitle";

// Not built yet: the Settings view shows only its title until its own work lands.
export function SettingsView() {
  return (
    <section className="view">
      <ViewTitle screen="settings" />
    </section>
  );
}
