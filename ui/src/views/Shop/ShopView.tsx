import { ViewTitle } from "../ViewTitle";

// Not built yet: the Shop view shows only its title until its own work lands.
export function ShopView() {
  return (
    <section className="view">
      <ViewTitle screen="shop" />
    </section>
  );
}
