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
  ions: string[][]; // under the equation's ionColumns
  salts: string[][]; // under saltColumns
  notes: string[];
  text: string; // what Copy copies
  prompt: string; // in place of the notes while the composition holds no term
  error: string;
  // The term the error names, in UTF-16 units of the composition; -1 for none.
  errorStart: number;
  errorLength: number;
}

// The formulas that complete the word ending the text before the cursor, and where
// that word starts, in UTF-16 units.
export interface FormulaCompletion {
  wordStart: number;
  formulas: string[];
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

// The texts of the page's own services and of its plot, from the core.
export interface PageTexts {
  temperaturePrompt: string; // the Temperature dialog's
  startTemperature: string; // and its first text
  usualRangeEnd: number; // the plot's shading starts here, in mol/L
  usualRangeLegend: string;
  clipboardRefused: string;
  copyImageRefused: string;
}

// A and B of water at one temperature of the Water menu, as field texts.
export interface WaterItem {
  celsius: number;
  a: string;
  b: string;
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
  // word: the composition up to the cursor, whose last word the core finds.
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
      xMin: number;
      xMax: number;
      yMin: number;
      yMax: number;
      texts: Texts;
    }
  | { kind: "water"; a: string; b: string; error: string }
  | { kind: "plotAvailable"; available: boolean }
  | { kind: "solution"; result: SolutionResult }
  | { kind: "formulas"; formulas: FormulaCompletion }
  // A request that failed outside the core's commands, with the error box's text.
  | { kind: "failed"; request: Request["kind"]; error: string };
