// SPDX-License-Identifier: GPL-3.0-or-later
// StringGrid1: the results table, drawn row by row only where it is seen, so that a
// table of any length scrolls as a small one does. The cells live in the Worker's
// table; the grid asks for the rows it shows and for the block it copies.
// A current cell, a block selected with the mouse or Shift and the arrow keys,
// Ctrl+A and Ctrl+C while the grid has the focus, and a context menu with Copy,
// Select All and Plot…, as the desktop's grid has.

import { PopupMenu } from "./menu";
import type { CellBlock, Request, TableShape } from "./protocol";

const rowPitch = 17; // 16-pixel rows and a 1-pixel line
// Browsers cap an element's height (Chromium near 3.3e7 pixels, Firefox near 1.8e7),
// so a taller table's scroll bar spans this height and stands for the rows in
// proportion. The grid itself keeps which row is shown first, so a key or the wheel
// moves by whole rows however long the table, and the last row can always be shown.
const tallestSpacer = 8_000_000;
// Rows are asked of the Worker in blocks of this many; only the blocks near the
// view are kept.
const fetchBlock = 512;
const keptBlocks = 16;

interface Cell {
  column: number;
  row: number; // in table rows: row 0 is the header row
}

export class ResultsGrid {
  onPlot: () => void = () => {};
  // Copy of the selected block, started within the user's key or click.
  onCopy: (block: CellBlock) => void = () => {};
  // Whether Plot… has any row to draw, asked of the core when the menu opens.
  askPlotAvailable: (answer: (available: boolean) => void) => void = (answer) => answer(false);
  private shape: TableShape = { rowCount: 5, fixedRowCount: 1 };
  // The blocks of rows asked for, by block number: their texts once they came.
  private blocks = new Map<number, Array<[string, string]> | null>();
  // Nothing is read before the core is ready.
  private beingWritten = true;
  private current: Cell = { column: 0, row: 1 };
  private anchor: Cell = { column: 0, row: 1 };
  private allSelected = false;
  // The first body row shown, and the scroll position that shows it.
  private top = 1;
  private shownScrollTop = 0;
  private wheelRows = 0;
  private readonly header: HTMLElement;
  // The grid scrolls itself, its header row standing at the top, so that the
  // element that has the keyboard focus is the one whose rows scroll.
  private readonly viewport: HTMLElement;
  private readonly spacer: HTMLElement;
  private readonly rowsLayer: HTMLElement;
  private dragging = false;

  constructor(
    private readonly element: HTMLElement,
    private readonly send: (request: Request & { kind: "rows" }) => void,
  ) {
    element.setAttribute("role", "grid");
    element.setAttribute("aria-colcount", "2");
    this.header = document.createElement("div");
    this.header.className = "grid-header";
    this.viewport = element;
    this.spacer = document.createElement("div");
    this.spacer.className = "grid-spacer";
    this.rowsLayer = document.createElement("div");
    this.rowsLayer.className = "grid-rows";
    this.rowsLayer.setAttribute("role", "rowgroup");
    element.append(this.header, this.spacer, this.rowsLayer);
    this.viewport.addEventListener("scroll", () => this.scrolled());
    this.viewport.addEventListener("wheel", (event) => this.wheel(event), { passive: false });
    element.addEventListener("keydown", (event) => this.key(event));
    element.addEventListener("mousedown", (event) => this.mouseDown(event));
    document.addEventListener("mousemove", (event) => this.mouseMove(event));
    document.addEventListener("mouseup", () => (this.dragging = false));
    element.addEventListener("contextmenu", (event) => {
      event.preventDefault();
      this.openMenu(event.clientX, event.clientY);
    });
    this.render();
  }

  // After a command: a changed table is read anew, from its first row.
  showTable(shape: TableShape, changed: boolean): void {
    this.shape = shape;
    this.element.setAttribute("aria-rowcount", String(shape.rowCount));
    if (changed) {
      this.blocks.clear();
      this.allSelected = false;
      const column = this.current.column;
      this.current = { column, row: this.firstBodyRow() };
      this.anchor = { ...this.current };
      this.showFrom(this.firstBodyRow());
    }
    this.clampCurrent();
    this.showFrom(this.top);
  }

  // While a sweep writes the table the grid neither reads nor redraws it.
  setTableBeingWritten(written: boolean): void {
    this.beingWritten = written;
  }

  receiveRows(firstRow: number, lastRow: number, text: string): void {
    const block = Math.floor(firstRow / fetchBlock);
    if (!this.blocks.has(block)) {
      return;
    }
    const lines = text.split("\n");
    const rows: Array<[string, string]> = [];
    for (let row = firstRow; row <= lastRow; ++row) {
      const [first = "", second = ""] = (lines[row - firstRow] ?? "").split("\t");
      rows.push([first, second]);
    }
    this.blocks.set(block, rows);
    this.render();
  }

  // The block Copy takes, in table rows: Select All's includes the header row.
  selectedBlock(): CellBlock {
    if (this.allSelected) {
      return { firstColumn: 0, lastColumn: 1, firstRow: 0, lastRow: this.shape.rowCount - 1 };
    }
    return {
      firstColumn: Math.min(this.anchor.column, this.current.column),
      lastColumn: Math.max(this.anchor.column, this.current.column),
      firstRow: Math.min(this.anchor.row, this.current.row),
      lastRow: Math.max(this.anchor.row, this.current.row),
    };
  }

  selectAll(): void {
    if (this.bodyRows() === 0 && this.shape.fixedRowCount === 0) {
      return;
    }
    this.allSelected = true;
    this.render();
  }

  copy(): void {
    if (this.beingWritten) {
      return;
    }
    this.onCopy(this.selectedBlock());
  }

  // --- Geometry ---------------------------------------------------------------------

  private firstBodyRow(): number {
    return Math.min(this.shape.fixedRowCount, this.shape.rowCount - 1);
  }

  private bodyRows(): number {
    return this.shape.rowCount - this.shape.fixedRowCount;
  }

  private visibleRows(): number {
    return Math.max(1, Math.floor(this.viewHeight() / rowPitch));
  }

  // The body rows below the view when the first one is shown.
  private hiddenRows(): number {
    return Math.max(0, this.bodyRows() - this.visibleRows());
  }

  // The height the body rows are shown in, below the header row.
  private viewHeight(): number {
    return Math.max(0, this.viewport.clientHeight - this.header.offsetHeight);
  }

  private spacerHeight(): number {
    return Math.min(this.bodyRows() * rowPitch, tallestSpacer);
  }

  private scrollable(): number {
    return Math.max(0, this.spacerHeight() - this.viewHeight());
  }

  // The scroll bar moved by the user: the first row shown from its position.
  private scrolled(): void {
    const scrollTop = this.viewport.scrollTop;
    if (Math.abs(scrollTop - this.shownScrollTop) >= 1) {
      const fraction = this.scrollable() > 0 ? Math.min(1, scrollTop / this.scrollable()) : 0;
      this.top = this.firstBodyRow() + Math.round(fraction * this.hiddenRows());
      this.shownScrollTop = scrollTop;
    }
    this.render();
  }

  // Shows `row` as the first body row (or as near as the table's end allows), with
  // the scroll bar where it stands for it.
  private showFrom(row: number): void {
    const hidden = this.hiddenRows();
    this.top = Math.max(this.firstBodyRow(), Math.min(row, this.firstBodyRow() + hidden));
    this.spacer.style.height = `${this.spacerHeight()}px`;
    const fraction = hidden > 0 ? (this.top - this.firstBodyRow()) / hidden : 0;
    this.viewport.scrollTop = fraction * this.scrollable();
    this.shownScrollTop = this.viewport.scrollTop;
    this.render();
  }

  private scrollToRow(row: number): void {
    const visible = this.visibleRows();
    if (row < this.top) {
      this.showFrom(row);
    } else if (row >= this.top + visible) {
      this.showFrom(row - visible + 1);
    }
  }

  // The wheel moves the rows as far as it would scroll a short table, by whole rows.
  private wheel(event: WheelEvent): void {
    if (event.deltaY === 0 || event.ctrlKey) {
      return;
    }
    const perUnit = [1 / rowPitch, 1, this.visibleRows()][event.deltaMode] ?? 1;
    this.wheelRows += event.deltaY * perUnit;
    const rows = Math.trunc(this.wheelRows);
    this.wheelRows -= rows;
    const top = this.top;
    this.showFrom(top + rows);
    if (this.top !== top || rows === 0) {
      event.preventDefault();
    }
  }

  // --- Drawing -------------------------------------------------------------------------

  private render(): void {
    this.spacer.style.height = `${this.spacerHeight()}px`;
    // The rows lie over the view, clipped to it, so that they never lengthen what
    // the scroll bar spans.
    this.rowsLayer.style.transform = `translateY(${this.viewport.scrollTop + this.header.offsetHeight}px)`;
    this.rowsLayer.style.height = `${this.viewHeight()}px`;
    const first = this.top;
    const last = Math.min(this.shape.rowCount - 1, first + this.visibleRows());
    this.fetch(first, last);
    this.header.replaceChildren(...(this.shape.fixedRowCount > 0 ? [this.rowElement(0, true)] : []));
    const rows: HTMLElement[] = [];
    for (let row = first; row <= last; ++row) {
      rows.push(this.rowElement(row, false));
    }
    this.rowsLayer.replaceChildren(...rows);
  }

  private rowElement(row: number, fixed: boolean): HTMLElement {
    const element = document.createElement("div");
    element.className = fixed ? "grid-row fixed" : "grid-row";
    element.setAttribute("role", "row");
    element.setAttribute("aria-rowindex", String(row + 1));
    const texts = this.blocks.get(Math.floor(row / fetchBlock))?.[row % fetchBlock];
    for (let column = 0; column < 2; ++column) {
      const cell = document.createElement("div");
      cell.className = "grid-cell";
      cell.setAttribute("role", fixed ? "columnheader" : "gridcell");
      cell.dataset.row = String(row);
      cell.dataset.column = String(column);
      cell.textContent = texts ? texts[column] : "";
      if (this.isSelected(column, row)) {
        cell.classList.add("selected");
        cell.setAttribute("aria-selected", "true");
      }
      if (!fixed && column === this.current.column && row === this.current.row) {
        cell.classList.add("current");
      }
      element.append(cell);
    }
    return element;
  }

  private isSelected(column: number, row: number): boolean {
    if (this.allSelected) {
      return true;
    }
    if (row < this.shape.fixedRowCount) {
      return false;
    }
    const block = this.selectedBlock();
    return column >= block.firstColumn && column <= block.lastColumn && row >= block.firstRow && row <= block.lastRow;
  }

  // Asks for the blocks of rows first to last (and the header's) not asked for yet;
  // blocks far from the view are forgotten, so that scrolling through a table of
  // any length keeps only a few of its rows here.
  private fetch(first: number, last: number): void {
    if (this.beingWritten) {
      return;
    }
    const wanted = new Set([0]);
    for (let block = Math.floor(first / fetchBlock); block <= Math.floor(last / fetchBlock); ++block) {
      wanted.add(block);
    }
    if (this.blocks.size + wanted.size > keptBlocks) {
      for (const block of this.blocks.keys()) {
        if (!wanted.has(block)) {
          this.blocks.delete(block);
        }
      }
    }
    for (const block of wanted) {
      if (this.blocks.has(block)) {
        continue;
      }
      const firstRow = block * fetchBlock;
      const lastRow = Math.min(this.shape.rowCount - 1, firstRow + fetchBlock - 1);
      if (firstRow <= lastRow) {
        this.blocks.set(block, null);
        this.send({ kind: "rows", firstRow, lastRow });
      }
    }
  }

  // --- Input ----------------------------------------------------------------------------

  private clampCurrent(): void {
    const last = this.shape.rowCount - 1;
    const clamp = (cell: Cell) => ({ column: cell.column, row: Math.max(this.firstBodyRow(), Math.min(cell.row, last)) });
    this.current = clamp(this.current);
    this.anchor = clamp(this.anchor);
  }

  private moveTo(cell: Cell, extend: boolean): void {
    this.allSelected = false;
    this.current = cell;
    this.clampCurrent();
    if (!extend) {
      this.anchor = { ...this.current };
    }
    this.scrollToRow(this.current.row);
    this.render();
  }

  private key(event: KeyboardEvent): void {
    const control = event.ctrlKey || event.metaKey;
    const key = event.key;
    if (control && (key === "a" || key === "A")) {
      event.preventDefault();
      this.selectAll();
      return;
    }
    if (control && (key === "c" || key === "C" || key === "Insert")) {
      event.preventDefault();
      this.copy();
      return;
    }
    if (key === "ContextMenu" || (event.shiftKey && key === "F10")) {
      event.preventDefault();
      const rect = this.element.getBoundingClientRect();
      this.openMenu(rect.left + 20, rect.top + 20);
      return;
    }
    const page = this.visibleRows() - 1;
    const moves: Record<string, () => Cell> = {
      ArrowUp: () => ({ column: this.current.column, row: this.current.row - 1 }),
      ArrowDown: () => ({ column: this.current.column, row: this.current.row + 1 }),
      ArrowLeft: () => ({ column: Math.max(0, this.current.column - 1), row: this.current.row }),
      ArrowRight: () => ({ column: Math.min(1, this.current.column + 1), row: this.current.row }),
      PageUp: () => ({ column: this.current.column, row: this.current.row - page }),
      PageDown: () => ({ column: this.current.column, row: this.current.row + page }),
      Home: () => (control ? { column: 0, row: 0 } : { column: 0, row: this.current.row }),
      End: () => (control ? { column: 1, row: this.shape.rowCount } : { column: 1, row: this.current.row }),
    };
    if (key in moves) {
      event.preventDefault();
      this.moveTo(moves[key](), event.shiftKey);
    }
  }

  private cellAt(target: EventTarget | null): Cell | null {
    const cell = (target as HTMLElement | null)?.closest?.(".grid-cell") as HTMLElement | null;
    if (!cell || cell.getAttribute("role") !== "gridcell") {
      return null;
    }
    return { column: Number(cell.dataset.column), row: Number(cell.dataset.row) };
  }

  private mouseDown(event: MouseEvent): void {
    const cell = this.cellAt(event.target);
    if (!cell) {
      return;
    }
    // The grid takes the focus itself: the redraw below replaces the clicked cell,
    // and a browser that moves the focus after this handler (Firefox, WebKit) would
    // find no cell there and leave the focus on the page.
    event.preventDefault();
    this.element.focus();
    if (event.button === 2 && this.isSelected(cell.column, cell.row)) {
      return;
    }
    this.moveTo(cell, event.shiftKey);
    this.dragging = event.button === 0;
  }

  private mouseMove(event: MouseEvent): void {
    if (!this.dragging) {
      return;
    }
    const cell = this.cellAt(document.elementFromPoint(event.clientX, event.clientY));
    if (cell) {
      this.moveTo(cell, true);
    }
  }

  private openMenu(x: number, y: number): void {
    this.element.focus();
    if (this.beingWritten) {
      return;
    }
    this.askPlotAvailable((available) => this.showMenu(x, y, available));
  }

  private showMenu(x: number, y: number, plotAvailable: boolean): void {
    new PopupMenu(
      [
        { label: "Copy", id: "copyAction", accessKey: "c", detail: "Ctrl+C", action: () => this.copy() },
        { label: "Select All", id: "selectAllAction", accessKey: "a", detail: "Ctrl+A", action: () => this.selectAll() },
        { separator: true },
        { label: "Plot…", id: "plotAction", accessKey: "p", disabled: !plotAvailable, action: () => this.onPlot() },
      ],
      "gridMenu",
    ).openAt(x, y);
  }
}
