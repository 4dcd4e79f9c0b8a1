import { useState } from "react";
import type { Bridge } from "../bridge";
import { useLauncher, useToasts } from "../context/LauncherContext";
import type { ToastContent } from "../frame/toasts";

/** What an action says when it ends well: nothing, or a toast. */
export type Done = { ok: true; toast: ToastContent | null } | { ok: false; errorText: string };

/**
 * Runs one maintenance action at a time; when it ends the page's picture is refreshed before
 * its toast tells how it went.
 */
export function useModAction<A extends string>() {
  const { actions } = useLauncher();
  const toasts = useToasts();
  const [running, setRunning] = useState<A | null>(null);
  const run = async (action: A, body: () => Promise<Done>) => {
    setRunning(action);
    const done = await body();
    await actions.refresh(false);
    await actions.loadSettings();
    setRunning(null);
    if (!done.ok) toasts.show("error", { errorText: done.errorText });
    else if (done.toast) toasts.show("success", done.toast);
  };
  return { running, run };
}

export async function rollbackDuskglass(bridge: Bridge): Promise<Done> {
  const outcome = await bridge.invoke("rollback_duskglass");
  if (!outcome.ok) return { ok: false, errorText: outcome.error };
  return { ok: true, toast: outcome.value ? { key: "settings.rolledBack", args: { version: outcome.value } } : null };
}

/** Removes the mod's files; `afterwards` runs only when that worked. */
export async function uninstallDuskglass(bridge: Bridge, afterwards?: () => Promise<unknown>): Promise<Done> {
  const outcome = await bridge.invoke("uninstall_duskglass");
  if (!outcome.ok) return { ok: false, errorText: outcome.error };
  await afterwards?.();
  return { ok: true, toast: { key: "step.done" } };
}
