// SPDX-License-Identifier: GPL-3.0-or-later
// The windows opened from the main window: a frame with a caption that the user can
// drag and close (closing only hides it, so showing it again brings back the same
// window), and the About and References windows' editable text box, Memo1.

let cascade = 0;
let frontmost = 10;

export class FloatingWindow {
  readonly dialog: HTMLDialogElement;
  readonly client: HTMLElement;
  private placed = false;

  constructor(id: string, caption: string, width: number, height: number) {
    this.dialog = document.createElement("dialog");
    this.dialog.className = "window";
    this.dialog.id = id;
    this.dialog.setAttribute("aria-label", caption);
    const bar = document.createElement("div");
    bar.className = "caption";
    const title = document.createElement("span");
    title.textContent = caption;
    const close = document.createElement("button");
    close.className = "close";
    close.type = "button";
    close.tabIndex = -1;
    close.setAttribute("aria-label", "Close");
    close.textContent = "×";
    close.addEventListener("click", () => this.dialog.close());
    bar.append(title, close);
    this.client = document.createElement("div");
    this.client.className = "client";
    this.client.style.width = `${width}px`;
    this.client.style.height = `${height}px`;
    this.dialog.append(bar, this.client);
    // Escape closes the window, as it does a dialog.
    this.dialog.addEventListener("keydown", (event) => {
      if (event.key === "Escape") {
        event.preventDefault();
        this.dialog.close();
      }
    });
    this.dialog.addEventListener("mousedown", () => this.raise());
    dragBy(bar, this.dialog);
    document.body.append(this.dialog);
    // The system's cascading placement of a new window.
    cascade = (cascade + 1) % 8;
    this.dialog.style.left = `${40 + cascade * 24 + window.scrollX}px`;
    this.dialog.style.top = `${40 + cascade * 24 + window.scrollY}px`;
  }

  // Where a window opened from another goes the first time, in place of the cascade.
  placeFirstAt(left: number, top: number): void {
    if (!this.placed) {
      this.dialog.style.left = `${left}px`;
      this.dialog.style.top = `${top}px`;
    }
  }

  showInFront(): void {
    if (!this.dialog.open) {
      this.dialog.show();
      if (!this.placed) {
        this.keepInView();
        this.placed = true;
      }
    }
    this.raise();
  }

  // A new window's cascaded place moved up and left as far as it takes to show the
  // whole window in the view, as the system keeps a new window on the screen.
  private keepInView(): void {
    const box = this.dialog.getBoundingClientRect();
    const left = Math.max(0, Math.min(box.left, window.innerWidth - box.width));
    const top = Math.max(0, Math.min(box.top, window.innerHeight - box.height));
    this.dialog.style.left = `${left + window.scrollX}px`;
    this.dialog.style.top = `${top + window.scrollY}px`;
  }

  // In front of the others by its stacking order: moving the element itself would
  // lose the click that a mouse press inside it starts.
  private raise(): void {
    this.dialog.style.zIndex = String(++frontmost);
  }
}

export class TextWindow extends FloatingWindow {
  readonly memo: HTMLTextAreaElement;
  private shown = false;
  // Where the text was scrolled to: a closed window has no layout to keep it in.
  private scrolledTo = { top: 0, left: 0 };

  constructor(id: string, caption: string, width: number, height: number, lines: string[]) {
    super(id, caption, width, height);
    this.memo = document.createElement("textarea");
    this.memo.className = "Memo1";
    this.memo.id = `${id}-Memo1`;
    this.memo.wrap = "off";
    this.memo.spellcheck = false;
    this.memo.value = lines.join("\n");
    // Only while shown: a box that stops being laid out may report its scrolling
    // undone as it goes.
    this.memo.addEventListener("scroll", () => {
      if (this.dialog.open) {
        this.scrolledTo = { top: this.memo.scrollTop, left: this.memo.scrollLeft };
      }
    });
    this.client.append(this.memo);
  }

  // In front with the keyboard focus in the text box: the first time at the text's
  // top with nothing selected, again where it was left, as a hidden window keeps its
  // place.
  override showInFront(): void {
    super.showInFront();
    const { top, left } = this.scrolledTo;
    if (!this.shown) {
      this.memo.setSelectionRange(0, 0);
      this.shown = true;
    }
    const restore = () => {
      this.memo.scrollTop = top;
      this.memo.scrollLeft = left;
    };
    this.memo.focus({ preventScroll: true });
    restore();
    // Firefox brings the caret into view once the focus has moved, before the next
    // frame is drawn: the place is set again then.
    requestAnimationFrame(restore);
  }
}

function dragBy(handle: HTMLElement, moved: HTMLElement): void {
  handle.addEventListener("mousedown", (down) => {
    if ((down.target as HTMLElement).closest("button")) {
      return;
    }
    const startLeft = moved.offsetLeft;
    const startTop = moved.offsetTop;
    const move = (event: MouseEvent) => {
      moved.style.left = `${startLeft + event.clientX - down.clientX}px`;
      moved.style.top = `${Math.max(0, startTop + event.clientY - down.clientY)}px`;
    };
    const up = () => {
      document.removeEventListener("mousemove", move);
      document.removeEventListener("mouseup", up);
    };
    document.addEventListener("mousemove", move);
    document.addEventListener("mouseup", up);
    down.preventDefault();
  });
}
