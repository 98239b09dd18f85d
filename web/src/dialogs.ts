// SPDX-License-Identifier: GPL-3.0-or-later
// The page's error box and the progress of a sweep, a Save or a Copy, as the
// desktop's modal boxes show them.

import { byId } from "./elements";

// The desktop's error box: caption "ionetta", the message and one OK button.
export function showErrorBox(text: string): Promise<void> {
  const dialog = byId("ErrorBox", HTMLDialogElement);
  byId("ErrorText").textContent = text;
  dialog.showModal();
  byId("ErrorOk", HTMLButtonElement).focus();
  return new Promise((resolve) => {
    dialog.addEventListener("close", () => resolve(), { once: true });
  });
}

// The progress box of a long command, with its Cancel; it shows only once the
// command has taken `delayMilliseconds`, as the desktop's does.
export class ProgressDialog {
  private timer = 0;
  private update: ((done: number, total: number) => void) | null = null;

  constructor(private readonly delayMilliseconds: number) {}

  start(caption: string): void {
    const dialog = byId("SweepProgress", HTMLDialogElement);
    const bar = byId("SweepProgressBar", HTMLProgressElement);
    byId("SweepProgressCaption").textContent = caption;
    bar.value = 0;
    this.update = (done, total) => {
      bar.max = Math.max(total, 1);
      bar.value = done;
    };
    this.timer = window.setTimeout(() => {
      dialog.showModal();
      byId("SweepCancel", HTMLButtonElement).focus();
    }, this.delayMilliseconds);
  }

  show(done: number, total: number): void {
    this.update?.(done, total);
  }

  stop(): void {
    window.clearTimeout(this.timer);
    this.update = null;
    const dialog = byId("SweepProgress", HTMLDialogElement);
    if (dialog.open) {
      dialog.close();
    }
  }
}
