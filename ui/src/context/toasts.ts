import type { MessageKey } from "../i18n/catalogue";
import type { Args } from "../i18n/format";

export type ToastTone = "error" | "success" | "info";

/** A toast holds what to say, not the words: it is put into words when shown. */
export type ToastContent = { key: MessageKey; args?: Args } | { errorText: string };

export interface ToastItem {
  id: number;
  tone: ToastTone;
  content: ToastContent;
}

type Listener = (toasts: readonly ToastItem[]) => void;

/** The queue of toasts shown at the bottom right; any part of the page may add one. */
export class ToastQueue {
  private items: ToastItem[] = [];
  private nextId = 1;
  private readonly listeners = new Set<Listener>();

  readonly getItems = (): readonly ToastItem[] => this.items;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  show(tone: ToastTone, content: ToastContent): void {
    this.items = [...this.items, { id: this.nextId++, tone, content }];
    this.emit();
  }

  /** Takes back every toast that says `key`, once what it told is over. */
  withdraw(key: MessageKey): void {
    this.items = this.items.filter((item) => !("key" in item.content) || item.content.key !== key);
    this.emit();
  }

  dismiss(id: number): void {
    this.items = this.items.filter((item) => item.id !== id);
    this.emit();
  }

  private emit(): void {
    for (const listener of this.listeners) listener(this.items);
  }
}
