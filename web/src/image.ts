// SPDX-License-Identifier: GPL-3.0-or-later
// The plots' Save Image… and Copy Image: a canvas as a PNG, downloaded or put on the
// clipboard where the browser lets the page write images there.

import { download } from "./download";

// The browser puts the image where the user has it put downloads, or asks.
export function savePng(canvas: HTMLCanvasElement, name: string, report: (message: string) => void): void {
  canvas.toBlob((blob) => {
    if (!blob) {
      report(`The image could not be written to ${name}: the browser made no image.`);
      return;
    }
    download(blob, name);
  }, "image/png");
}

// `refused` is the core's message for a browser that takes no image on its clipboard.
export async function copyPng(canvas: HTMLCanvasElement, refused: string, report: (message: string) => void): Promise<void> {
  const png = new Promise<Blob>((resolve, reject) =>
    canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error("no image"))), "image/png"),
  );
  try {
    if (typeof ClipboardItem === "undefined" || !navigator.clipboard?.write) {
      throw new Error("no clipboard for images");
    }
    await navigator.clipboard.write([new ClipboardItem({ "image/png": png })]);
  } catch {
    report(refused);
  }
}
