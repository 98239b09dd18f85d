// SPDX-License-Identifier: GPL-3.0-or-later
// The messages between the page and its Worker, which holds the core.

// The field texts by field name (zvalue, ParamA, ...).
export type Texts = Record<string, string>;

// A record of the core's (web/src/core.d.ts) as it crosses to the page: its vectors
// as arrays.
type Listed<T> = { [K in keyof T]: T[K] extends CoreVector<infer U> ? U[] : T[K] };

export type Failure = CoreOutcome;
export type IonItem = CoreIonEntry;

// The Solution window's texts, all from the core.
export interface SolutionResult {
  heading: string;
  ionicStrength: string;
  density: string; // kg/L; empty where none was formed
  osmoticCoefficient: string; // φ and a_w: Pitzer's equations only
  waterActivity: string;
  ions: string[][]; // under the equation's ionColumns
  salts: string[][]; // under saltColumns
  notes: string[];
  // Pitzer's equations: the minerals under mineralColumns, the first
  // supersaturatedMinerals above 0, the most supersaturated's name ("" for none).
  minerals: string[][];
  supersaturatedMinerals: number;
  mostSupersaturated: string;
  mineralNotes: string[];
  text: string; // what Copy copies
  prompt: string; // in place of the notes while the composition holds no term
  error: string;
  // The term the error names, in UTF-16 units of the composition; -1 for none.
  errorStart: number;
  errorLength: number;
  // What Use this ionic strength puts into the main window (mol/L), and its note.
  useIonicStrength: string;
  useNote: string;
}

// The composition and its reading, as the Solution window has them.
export interface SolutionInput {
  composition: string;
  scale: string; // "molar", "molal"
  temperature: string;
  temperatureGiven: boolean;
}

// One equation's curve against concentration (calc/chem/solutioncurve), per salt
// its molality and molal γ± (NaN where a row has no density); φ and a_w for Pitzer's.
export interface CurveOfEquation {
  equation: string;
  title: string;
  molar: boolean; // y± converted to γ±
  usualRangeEnd: number; // of I, in the equation's unit
  unit: string;
  salts: string[];
  ionicStrengths: number[];
  molalities: number[][];
  molalMeanGammas: number[][];
  osmoticCoefficients: number[];
  waterActivities: number[];
}

export interface CurveReply {
  error: string;
  curves: CurveOfEquation[];
  measured: { source: string; citation: string; molalities: number[]; meanGammas: number[] }[];
}

// The formulas that complete the word ending the text before the cursor, and where
// that word starts, in UTF-16 units.
export interface FormulaCompletion {
  wordStart: number;
  formulas: string[];
}

export type SolutionTexts = Listed<CoreSolutionTexts>;
// A window the minerals table opens: its caption, and the text or the error.
export type MineralText = CoreMineralText;
export type MineralWindowKind = "solubility" | "evaporation";
export type EquationTexts = Listed<CoreEquationTexts>;
export type ScaleTexts = CoreScaleTexts;
export type PageTexts = CorePageTexts;
// The window of the data files' sources and their notices.
export type DataSourcesTexts = CoreDataSourcesTexts;

// A and B of water at one temperature of the Water menu, as field texts, and the
// menu's entry for it.
export interface WaterItem {
  celsius: number;
  a: string;
  b: string;
  label: string; // "25 °C"
  detail: string; // "A 0.5092, B 0.3286", on the right
}

export type AxisRange = CoreAxisRange;
// What the plot draws around the curve (plotdata/plotframe).
export type PlotFrame = CorePlotFrame;

// What the grid needs to know of the table without reading its cells.
export interface TableShape {
  rowCount: number;
  fixedRowCount: number;
}

export type CellBlock = CoreCellBlock;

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
  | { kind: "solution"; input: SolutionInput; equation: string; texts: Texts }
  // Every equation named, from 0 to `top` times the concentrations.
  | { kind: "curve"; input: SolutionInput; equations: string[]; top: string; texts: Texts }
  // word: the composition up to the cursor, whose last word the core finds.
  | { kind: "formulas"; word: string; equation: string }
  | {
      kind: "mineralText";
      which: MineralWindowKind;
      composition: string;
      temperature: string;
      mineral: string; // the solubility's; "" for the evaporation table
    };

export type Reply =
  | {
      kind: "started";
      separator: string;
      texts: Texts;
      fieldNames: string[];
      ions: IonItem[];
      ionGroups: CoreChargeGroup[]; // the Ion menu's submenus in order
      ionNote: string; // the line under the Ion menu
      water: WaterItem[];
      equations: EquationTexts[];
      scales: ScaleTexts[]; // the Solution window's, its default first
      about: string[]; // the About window's lines
      references: string[]; // the References window's lines
      dataSources: DataSourcesTexts;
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
  | { kind: "curve"; result: CurveReply }
  | { kind: "formulas"; formulas: FormulaCompletion }
  | { kind: "mineralText"; result: MineralText }
  // A request that failed outside the core's commands, with the error box's text.
  | { kind: "failed"; request: Request["kind"]; error: string };

// The reply that answers each request; Cancel has none.
const answers = {
  start: "started",
  calculate: "done",
  sweep: "done",
  rows: "rows",
  copy: "copied",
  save: "saved",
  plot: "plot",
  water: "water",
  plotAvailable: "plotAvailable",
  solution: "solution",
  curve: "curve",
  formulas: "formulas",
  mineralText: "mineralText",
} as const satisfies Record<Exclude<Request["kind"], "cancel">, Reply["kind"]>;

export type AnsweredRequest = Exclude<Request, { kind: "cancel" }>;
export type ReplyOf<K extends AnsweredRequest["kind"]> = Extract<Reply, { kind: (typeof answers)[K] }>;

export function answerKind(request: AnsweredRequest): Reply["kind"] {
  return answers[request.kind];
}

// What crosses to the Worker: each request with an id of its own, which every
// message the Worker sends while serving it carries (its progress, its reply or its
// failure). Cancel goes with id 0 and acts on whatever runs.
export interface ToWorker {
  id: number;
  request: Request;
}

export interface FromWorker {
  id: number;
  reply: Reply;
}
