import { ViewTitle } from "../ViewTitle";

// Not built yet: the Play view shows only its title until its own work lands.
export function PlayView() {
  return (
    <section className="view">
      <ViewTitle screen="play" />
    </section>
  );
}
