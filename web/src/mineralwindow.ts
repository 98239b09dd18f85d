// SPDX-License-Identifier: GPL-3.0-or-later
// The windows the Solution window's minerals table opens: the solubility of the chosen
// mineral in its composition, and the composition's evaporation table, each the text
// the command line prints (calc/solutioncommand), formed afresh as the composition
// changes. Copy takes it as it stands: tab-separated lines.

import type { MineralText } from "./protocol";
import { FloatingWindow } from "./textwindow";

const typingPause = 300; // ms

export class MineralTextWindow extends FloatingWindow {
  private readonly error: HTMLElement;
  private readonly text: HTMLPreElement;
  private readonly copyButton: HTMLButtonElement;
  private readonly caption: HTMLElement;
  private copied = "";
  private pending: number | undefined;
  // One text asked for at a time: a change while it is formed asks again once it comes.
  private inFlight = false;
  private changedMeanwhile = false;

  // `ask` forms the window's text; `copy` puts a text on the clipboard.
  constructor(
    id: string,
    private readonly ask: (answer: (result: MineralText) => void) => void,
    copy: (text: string) => void,
  ) {
    super(id, "", 980, 440);
    this.caption = this.dialog.querySelector(".caption span") as HTMLElement;
    this.client.classList.add("mineral-text");
    this.error = document.createElement("div");
    this.error.className = "notes error";
    this.error.hidden = true;
    this.text = document.createElement("pre");
    this.text.className = "mineral-text-view";
    this.text.tabIndex = 0;
    const buttons = document.createElement("div");
    buttons.className = "solution-buttons";
    this.copyButton = document.createElement("button");
    this.copyButton.type = "button";
    this.copyButton.className = "copyButton";
    this.copyButton.textContent = "Copy";
    this.copyButton.title = "Copies the text as tab-separated lines.";
    this.copyButton.addEventListener("click", () => copy(this.copied));
    buttons.append(this.copyButton);
    this.client.append(this.error, this.text, buttons);
  }

  override showInFront(): void {
    super.showInFront();
    this.askNow();
    this.text.focus({ preventScroll: true });
  }

  // Forms the text afresh while the window is shown, once the typing pauses: an
  // evaporation table takes thousands of solutions, and the Worker answers in turn, so
  // one asked at each key would keep the Solution window waiting behind them.
  refresh(): void {
    if (!this.dialog.open) {
      return;
    }
    window.clearTimeout(this.pending);
    this.pending = window.setTimeout(() => this.askNow(), typingPause);
  }

  private askNow(): void {
    window.clearTimeout(this.pending);
    if (this.inFlight) {
      this.changedMeanwhile = true;
      return;
    }
    this.inFlight = true;
    this.ask((result) => {
      this.inFlight = false;
      if (this.changedMeanwhile) {
        this.changedMeanwhile = false;
        this.askNow();
        return;
      }
      this.caption.textContent = result.caption;
      this.dialog.setAttribute("aria-label", result.caption);
      this.copied = result.error === "" ? result.text : "";
      this.text.textContent = this.copied;
      this.error.textContent = result.error;
      this.error.hidden = result.error === "";
      this.copyButton.disabled = this.copied === "";
    });
  }
}
