import { ViewTitle } from "../ViewTitle";

// Not built yet: the Graphics view shows only its title until its own work lands.
export function GraphicsView() {
  return (
    <section className="view">
      <ViewTitle screen="graphics" />
    </section>
  );
}
