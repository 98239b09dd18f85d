// SPDX-License-Identifier: GPL-3.0-or-later
// The messages between the page and its Worker, which holds the core.

// The field texts by field name (zvalue, ParamA, ...).
export type Texts = Record<string, string>;

export interface Failure {
  error: string; // the error box's text, empty after success
  field: string; // the field whose text could not be read, else empty
}

export interface IonItem {
  name: string;
  formula: string;
  charge: number;
  chargeText: string;
  sizeText: string;
  label: string; // the Ion menu's entry, "calcium (Ca²⁺)"
  sizeDetail: string; // its size on the right, "6.0" or "4.0 (4–4.5)"
}

// The Solution window's texts, all from the core.
export interface SolutionResult {
  heading: string;
  ionicStrength: string;
  osmoticCoefficient: string; // φ and a_w: Pitzer's equations only
  waterActivity: string;
  ions: string[][]; // formula, z, mol/L, size, b, γ, log₁₀ γ
  salts: string[][]; // salt, mean γ±
  notes: string[];
  text: string; // what Copy copies
  error: string;
}

// What the Solution window shows around its results, from the core.
export interface SolutionTexts {
  example: string; // the composition box's placeholder
  prompt: string; // the note while the box is empty
  saltColumns: string[];
  temperatureLabel: string; // the temperature box, which only Pitzer's equations read
  temperatureHelp: string;
  startTemperature: string;
  osmoticCoefficientLabel: string;
  waterActivityLabel: string;
}

// An equation the Solution window offers, with every text that names its unit.
export interface EquationTexts {
  name: string; // as --model takes it
  choice: string; // "Pitzer (mol/kg)"
  help: string; // the composition box's tooltip
  ionicStrengthLabel: string;
  ionColumns: string[];
  useNote: string; // what "Use this ionic strength" puts into the main window; empty for mol/L
  takesTemperature: boolean;
}

// The texts of the page's own services, its field menus, its progress and its
// plot, from the core.
export interface PageTexts {
  temperaturePrompt: string; // the Temperature dialog's
  startTemperature: string; // and its first text
  tooltips: Record<string, string>; // by field name
  ionMenuTitle: string;
  waterMenuTitle: string; // also the Temperature dialog's caption
  temperatureItem: string;
  fromSolutionItem: string;
  sweepCaption: string; // the progress dialog's, for each long command
  copyCaption: string;
  saveCaption: string;
  usualRangeLegend: string;
  plotTickDigits: number; // the most significant digits of the axes' numbers
  clipboardRefused: string;
  copyImageRefused: string;
}

// A and B of water at one temperature of the Water menu, as field texts, and the
// menu's entry for it.
export interface WaterItem {
  celsius: number;
  a: string;
  b: string;
  label: string; // "25 °C"
  detail: string; // "A 0.5092, B 0.3286", on the right
}

export interface AxisRange {
  low: number;
  high: number;
}

// What the plot draws around the curve (plotdata/plotframe).
export interface PlotFrame {
  x: AxisRange;
  y: AxisRange;
  shaded: boolean; // the ionic strengths beyond the usual range, in shading.from to .to
  shading: AxisRange;
}

// What the grid needs to know of the table without reading its cells.
export interface TableShape {
  rowCount: number;
  fixedRowCount: number;
}

// A block of cells in table rows: row 0 is the header row.
export interface CellBlock {
  firstColumn: number;
  lastColumn: number;
  firstRow: number;
  lastRow: number;
}

export type Request =
  | { kind: "start"; localePoint: string }
  | { kind: "calculate"; texts: Texts }
  | { kind: "sweep"; texts: Texts }
  | { kind: "cancel" }
  | { kind: "rows"; firstRow: number; lastRow: number } // both columns, to show
  | { kind: "copy"; block: CellBlock }
  | { kind: "save"; texts: Texts }
  | { kind: "plot"; texts: Texts; columns: number }
  | { kind: "water"; celsius: number; temperature?: undefined }
  | { kind: "water"; temperature: string; celsius?: undefined }
  | { kind: "plotAvailable" }
  | { kind: "solution"; composition: string; equation: string; temperature: string; texts: Texts }
  | { kind: "formulas"; word: string };

export type Reply =
  | {
      kind: "started";
      separator: string;
      texts: Texts;
      fieldNames: string[];
      ions: IonItem[];
      ionGroups: Array<{ charge: number; title: string }>; // the Ion menu's submenus in order
      ionNote: string; // the line under the Ion menu
      water: WaterItem[];
      equations: EquationTexts[];
      about: string[]; // the About window's lines
      references: string[]; // the References window's lines
      solutionTexts: SolutionTexts;
      pageTexts: PageTexts;
      table: TableShape;
    }
  | { kind: "done"; failure: Failure; texts: Texts; table: TableShape }
  | { kind: "progress"; done: number; total: number }
  | { kind: "rows"; text: string; firstRow: number; lastRow: number }
  | { kind: "copied"; parts: ArrayBuffer[]; error: string; cancelled: boolean } // the text's UTF-8 bytes in parts
  | { kind: "saved"; failure: Failure; file: Blob | null }
  | {
      kind: "plot";
      xy: Float64Array;
      rowsPlotted: number;
      frame: PlotFrame;
      title: string;
      curveName: string;
    }
  | { kind: "water"; a: string; b: string; error: string }
  | { kind: "plotAvailable"; available: boolean }
  | { kind: "solution"; result: SolutionResult }
  | { kind: "formulas"; formulas: string[] }
  // A request that failed outside the core's commands, with the error box's text.
  | { kind: "failed"; request: Request["kind"]; error: string };
