import type { Bridge } from "./bridge";
import { LauncherProvider, useBridge, useLauncher } from "./context/LauncherContext";
import { Frame } from "./frame/Frame";
import type { ToastQueue } from "./context/toasts";
import { I18nProvider } from "./i18n/I18nProvider";

function LocalisedFrame() {
  const { status } = useLauncher();
  const bridge = useBridge();
  return (
    <I18nProvider preference={status?.prefs.language} site={bridge.info.site}>
      <Frame />
    </I18nProvider>
  );
}

export function App({ bridge, toasts }: { bridge: Bridge; toasts: ToastQueue }) {
  return (
    <LauncherProvider bridge={bridge} toasts={toasts}>
      <LocalisedFrame />
    </LauncherProvider>
  );
}
