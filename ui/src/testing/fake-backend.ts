import type { CommandName, Invoke, Outcome, WindowAction } from "../bridge";

type Handler = (args: Record<string, unknown>) => Outcome<unknown> | Promise<Outcome<unknown>>;

export const ok = <T>(value: T): Outcome<T> => ({ ok: true, value });
export const err = (error: string): Outcome<never> => ({ ok: false, error });

/** A back end that answers from a table and records what it was asked. */
export function fakeBackend(handlers: Partial<Record<CommandName, Handler>>) {
  const calls: { cmd: CommandName; args: Record<string, unknown> }[] = [];
  const windowActions: WindowAction[] = [];
  const invoke = (async (cmd: CommandName, args: Record<string, unknown> = {}) => {
    calls.push({ cmd, args });
    const handler = handlers[cmd];
    return handler ? handler(args) : err(`other|no answer for ${cmd}`);
  }) as Invoke;
  return {
    backend: { invoke, windowAction: (action: WindowAction) => void windowActions.push(action) },
    calls,
    windowActions,
    called: (cmd: CommandName) => calls.filter((call) => call.cmd === cmd),
  };
}

export function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}
