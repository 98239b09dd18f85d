// SPDX-License-Identifier: GPL-3.0-or-later
// The data files' sources and their notices, in a window of their own that the
// References window's context menu opens, as on the desktop; the References window
// itself keeps its two references.

import { PopupMenu } from "./menu";
import type { DataSourcesTexts } from "./protocol";
import { FloatingWindow, type TextWindow } from "./textwindow";

// Read-only, so that the notices reach the reader as their authors wrote them.
// Closing it only hides it; shown again, it is where it was scrolled to.
class DataSourcesWindow extends FloatingWindow {
  private readonly text: HTMLTextAreaElement;

  constructor(texts: DataSourcesTexts) {
    super("DataSources", texts.caption, 640, 520);
    this.text = document.createElement("textarea");
    this.text.className = "Memo1";
    this.text.id = "DataSourcesText";
    this.text.readOnly = true;
    this.text.wrap = "off";
    this.text.spellcheck = false;
    this.text.setAttribute("aria-label", texts.caption);
    this.text.value = texts.text;
    // The caret at the top, where setting the text leaves it at the end, so that the
    // reader's keys start from the first line.
    this.text.setSelectionRange(0, 0);
    this.client.append(this.text);
  }

  override showInFront(): void {
    super.showInFront();
    this.text.focus({ preventScroll: true });
  }
}

// Gives the References window's text its context menu, whose one item opens the
// data sources; returns the window.
export function withDataSources(references: TextWindow, texts: DataSourcesTexts): TextWindow {
  let window: DataSourcesWindow | null = null;
  const open = () => {
    window ??= new DataSourcesWindow(texts);
    window.showInFront();
  };
  references.memo.addEventListener("contextmenu", (event) => {
    event.preventDefault();
    new PopupMenu([{ label: texts.item, id: "dataSources", action: open }], "Memo1Menu").openAt(event.clientX, event.clientY);
  });
  return references;
}
