import type { Screen } from "../frame/screens";
import { useI18n } from "../i18n/I18nProvider";

/** A view's heading in the gold title style. */
export function ViewTitle({ screen }: { screen: Screen }) {
  const { t } = useI18n();
  return <h1 className="view-title gold-text">{t(`nav.${screen}`)}</h1>;
}
