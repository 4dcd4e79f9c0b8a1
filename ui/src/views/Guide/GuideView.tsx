import { ViewTitle } from "../ViewTitle";

// Not built yet: the Guide view shows only its title until its own work lands.
export function GuideView() {
  return (
    <section className="view">
      <ViewTitle screen="guide" />
    </section>
  );
}
