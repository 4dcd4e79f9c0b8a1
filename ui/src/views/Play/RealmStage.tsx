import { hideBroken } from "../../model/asset";
import { useEffect, useState } from "react";
import type { RealmDef } from "../../bridge";
import { realmPicture } from "../../model/realms";
import { pickBackground } from "./play-model";

// Chosen once per realm for as long as the page lives.
const chosenBackgrounds = new Map<string, string | null>();

/** The realm's picture behind the view, with a site picture faded in over it once loaded. */
export function RealmStage({ realm, site }: { realm: RealmDef; site: string }) {
  if (!chosenBackgrounds.has(realm.id)) chosenBackgrounds.set(realm.id, pickBackground(realm, site));
  const background = chosenBackgrounds.get(realm.id) ?? null;
  const [loaded, setLoaded] = useState<string | null>(null);

  useEffect(() => {
    if (!background) return;
    let current = true;
    const picture = new Image();
    picture.onload = () => current && setLoaded(background);
    picture.src = background;
    return () => {
      current = false;
    };
  }, [background]);

  return (
    <div className="realm-stage" aria-hidden="true">
      <img onError={hideBroken} key={realm.id} className="realm-stage-local" src={realmPicture(realm.image)} alt="" draggable={false} />
      {loaded === background && background && (
        <img onError={hideBroken} className="realm-stage-site" src={background} alt="" draggable={false} />
      )}
      <div className="realm-stage-shade" />
    </div>
  );
}
