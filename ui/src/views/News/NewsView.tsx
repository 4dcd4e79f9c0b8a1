import { ViewTitle } from "../ViewTitle";

// Not built yet: the News view shows only its title until its own work lands.
export function NewsView() {
  return (
    <section className="view">
      <ViewTitle screen="news" />
    </section>
  );
}
