import { ViewTitle } from "../ViewTitle";

// Not built yet: the Tools view shows only its title until its own work lands.
export function ToolsView() {
  return (
    <section className="view">
      <ViewTitle screen="tools" />
    </section>
  );
}
