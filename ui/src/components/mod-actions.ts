import { useState } from "react";
import { useLauncher, useToasts } from "../context/LauncherContext";
import type { LauncherStore } from "../context/launcher-store";
import type { ToastContent } from "../context/toasts";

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

export async function rollbackDuskglass(actions: LauncherStore): Promise<Done> {
  const outcome = await actions.rollbackMod();
  if (!outcome.ok) return { ok: false, errorText: outcome.error };
  return { ok: true, toast: outcome.value ? { key: "settings.rolledBack", args: { version: outcome.value } } : null };
}

/** Removes the mod's files; the back end also switches the mod off, so that no update brings it back. */
export async function uninstallDuskglass(actions: LauncherStore): Promise<Done> {
  const outcome = await actions.uninstallMod();
  if (!outcome.ok) return { ok: false, errorText: outcome.error };
  return { ok: true, toast: { key: "settings.uninstalled" } };
}
