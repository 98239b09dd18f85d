// SPDX-License-Identifier: GPL-3.0-or-later
// Pop-up menus with submenus, for the File drop-down and the context menus of the
// fields and the grid: the mouse and the keys a desktop menu takes (arrows, Enter,
// Escape, an item's access key).

export interface MenuItem {
  label?: string;
  detail?: string; // shown on the right, as a desktop menu shows a shortcut
  id?: string;
  accessKey?: string;
  action?: () => void;
  items?: MenuItem[];
  separator?: boolean;
  disabled?: boolean;
}

let openRoot: PopupMenu | null = null;

export class PopupMenu {
  readonly element: HTMLElement;
  private child: PopupMenu | null = null;
  private returnFocus: HTMLElement | null;

  constructor(
    private readonly items: MenuItem[],
    id: string,
    private readonly owner: HTMLElement | null = null,
    private readonly parent: PopupMenu | null = null,
  ) {
    this.returnFocus = parent ? null : (document.activeElement as HTMLElement | null);
    this.element = document.createElement("div");
    this.element.className = "menu";
    this.element.id = id;
    this.element.setAttribute("role", "menu");
    for (const item of items) {
      this.element.append(this.itemElement(item));
    }
    this.element.addEventListener("keydown", (event) => this.key(event));
  }

  // At (x, y), or where it does not fit right of x and a submenu's opener gives
  // `leftOf`, ending there: a submenu opens on its parent's other side.
  openAt(x: number, y: number, focusFirst = true, leftOf?: number): void {
    if (!this.parent) {
      openRoot?.closeAll(false);
      openRoot = this;
      this.owner?.setAttribute("aria-expanded", "true");
    }
    document.body.append(this.element);
    // Kept inside the page, as a desktop keeps a menu on the screen.
    const width = this.element.offsetWidth;
    const height = this.element.offsetHeight;
    const flipped = leftOf !== undefined && x + width > window.innerWidth && leftOf - width >= 0;
    const left = flipped ? leftOf - width : Math.max(0, Math.min(x, window.innerWidth - width));
    const top = Math.max(0, Math.min(y, window.innerHeight - height));
    this.element.style.left = `${left + window.scrollX}px`;
    this.element.style.top = `${top + window.scrollY}px`;
    // A submenu the pointer opened leaves the keys where they are, with the item
    // under the pointer.
    if (focusFirst) {
      this.focusItem(0);
    }
  }

  closeAll(restoreFocus = true): void {
    let root: PopupMenu = this;
    while (root.parent) {
      root = root.parent;
    }
    root.closeTree();
    if (openRoot === root) {
      openRoot = null;
    }
    root.owner?.setAttribute("aria-expanded", "false");
    if (restoreFocus) {
      root.returnFocus?.focus();
    }
  }

  private innermost(): PopupMenu {
    let menu: PopupMenu = this;
    while (menu.child) {
      menu = menu.child;
    }
    return menu;
  }

  // Closes this submenu and those it opened, and gives the keys back to the item
  // that opened it.
  private closeSubmenu(): void {
    const parent = this.parent;
    if (!parent) {
      return;
    }
    this.closeTree();
    parent.child = null;
    const openers = parent.items.filter((item) => !item.separator);
    parent.entries()[openers.findIndex((item) => item.items === this.items)]?.focus();
  }

  private closeTree(): void {
    this.child?.closeTree();
    this.child = null;
    this.element.remove();
  }

  private itemElement(item: MenuItem): HTMLElement {
    if (item.separator) {
      const line = document.createElement("div");
      line.className = "separator";
      line.setAttribute("role", "separator");
      return line;
    }
    const element = document.createElement("div");
    element.className = "item";
    element.setAttribute("role", "menuitem");
    element.tabIndex = -1;
    if (item.id) {
      element.id = item.id;
    }
    const label = document.createElement("span");
    label.className = "label";
    label.textContent = item.label ?? "";
    element.append(label);
    const detail = document.createElement("span");
    detail.className = "detail";
    detail.textContent = item.items ? "▸" : (item.detail ?? "");
    element.append(detail);
    if (item.disabled) {
      element.setAttribute("aria-disabled", "true");
      return element;
    }
    if (item.items) {
      element.setAttribute("aria-haspopup", "menu");
      element.addEventListener("mouseenter", () => this.openChild(item, element, false));
      element.addEventListener("click", () => this.openChild(item, element, true));
    } else {
      element.addEventListener("mouseenter", () => {
        this.child?.closeTree();
        this.child = null;
        element.focus();
      });
      element.addEventListener("click", () => this.activate(item));
    }
    return element;
  }

  private openChild(item: MenuItem, element: HTMLElement, focusFirst: boolean): void {
    if (this.child && this.child.items === item.items) {
      if (focusFirst) {
        this.child.focusItem(0);
      }
      return;
    }
    this.child?.closeTree();
    element.focus();
    this.child = new PopupMenu(item.items ?? [], `${this.element.id}-sub`, null, this);
    const rect = element.getBoundingClientRect();
    this.child.openAt(rect.right - 2, rect.top - 3, focusFirst, rect.left + 2);
  }

  private activate(item: MenuItem): void {
    this.closeAll(true);
    item.action?.();
  }

  private entries(): HTMLElement[] {
    return [...this.element.querySelectorAll<HTMLElement>(":scope > .item")];
  }

  private focusItem(index: number): void {
    const entries = this.entries();
    if (entries.length > 0) {
      entries[(index + entries.length) % entries.length].focus();
    }
  }

  private key(event: KeyboardEvent): void {
    const entries = this.entries();
    const at = entries.indexOf(document.activeElement as HTMLElement);
    const itemAt = (index: number) => this.items.filter((item) => !item.separator)[index];
    event.stopPropagation();
    switch (event.key) {
      case "ArrowDown":
        this.focusItem(at + 1);
        break;
      case "ArrowUp":
        this.focusItem(at < 0 ? -1 : at - 1);
        break;
      case "Home":
        this.focusItem(0);
        break;
      case "End":
        this.focusItem(-1);
        break;
      case "ArrowRight":
      case "Enter":
      case " ": {
        const item = itemAt(at);
        if (!item || item.disabled) {
          break;
        }
        if (item.items) {
          this.openChild(item, entries[at], true);
        } else if (event.key !== "ArrowRight") {
          this.activate(item);
        }
        break;
      }
      case "ArrowLeft":
      case "Escape": {
        // The innermost menu open closes: a submenu opened by the pointer keeps the
        // keys with the item that opened it.
        const innermost = this.innermost();
        if (innermost.parent) {
          innermost.closeSubmenu();
        } else if (event.key === "Escape") {
          this.closeAll(true);
        }
        break;
      }
      case "Tab":
        this.closeAll(true);
        break;
      default: {
        const key = event.key.toLowerCase();
        const index = this.items.filter((item) => !item.separator).findIndex((item) => item.accessKey === key);
        if (index >= 0) {
          this.activate(itemAt(index));
        } else {
          return;
        }
      }
    }
    event.preventDefault();
  }
}

// A click outside every open menu closes them, as a desktop menu closes.
document.addEventListener(
  "mousedown",
  (event) => {
    if (openRoot && !(event.target as HTMLElement).closest(".menu")) {
      openRoot.closeAll(false);
    }
  },
  true,
);
window.addEventListener("blur", () => openRoot?.closeAll(false));
