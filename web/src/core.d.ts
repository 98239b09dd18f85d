// SPDX-License-Identifier: GPL-3.0-or-later
// The binding of web/core.cpp as the Worker sees it: the module's factory, which the
// build places before the Worker's own code. Each record the binding registers is the
// interface of its name with "Core" before it; web/check-core-types.mjs fails the build
// where the two disagree.

interface CoreVector<T> {
  size(): number;
  get(index: number): T;
  delete(): void;
}

interface CoreOutcome {
  error: string; // the error box's text, empty after success
  field: string; // the field whose text could not be read, else empty
}

// A block of cells in table rows: row 0 is the header row.
interface CoreCellBlock {
  firstColumn: number;
  lastColumn: number;
  firstRow: number;
  lastRow: number;
}

interface CoreSweepStart {
  outcome: CoreOutcome;
  points: number;
}

interface CoreSaveStep {
  outcome: CoreOutcome;
  rows: number;
}

interface CoreIonEntry {
  name: string;
  formula: string;
  charge: number;
  chargeText: string;
  sizeText: string;
  label: string; // the Ion menu's entry, "calcium (Ca²⁺)"
  sizeDetail: string; // its size on the right, "6.0" or "4.0 (4–4.5)"
}

// A charge's submenu of the Ion menu.
interface CoreChargeGroup {
  charge: number;
  title: string;
}

// What the Solution window shows around its results.
interface CoreSolutionTexts {
  example: string; // the composition box's placeholder
  prompt: string; // the note while the box is empty
  saltColumns: CoreVector<string>;
  temperatureLabel: string; // the temperature box, which only Pitzer's equations read
  temperatureHelp: string;
  startTemperature: string;
  osmoticCoefficientLabel: string;
  waterActivityLabel: string;
  temperatureUnused: string; // what the box says with the equations that take A and B
  mineralsCaption: string;
  mineralColumns: CoreVector<string>;
  solubilityItem: string; // the minerals table's menu items and buttons
  evaporationItem: string;
  evaporationCaption: string;
  scaleLabel: string; // beside the scale the composition is typed on
  densityLabel: string;
}

// An equation the Solution window offers, with every text that names its unit.
interface CoreEquationTexts {
  name: string; // as --model takes it
  choice: string; // "Pitzer (mol/kg)"
  help: string; // the composition box's tooltip
  ionicStrengthLabel: string;
  ionColumns: CoreVector<string>;
  useNote: string; // what "Use this ionic strength" puts into the main window; empty for mol/L
  takesTemperature: boolean;
}

interface CoreWaterTexts {
  a: string;
  b: string;
  error: string;
  label: string; // the Water menu's entry: "25 °C"
  detail: string; // "A 0.5092, B 0.3286", on the right
}

// The window of the data files' sources and their notices.
interface CoreDataSourcesTexts {
  item: string;
  caption: string;
  text: string;
}

// The edit boxes' tooltips, by the fields' names.
interface CoreFieldTooltips {
  zvalue: string;
  ParamA: string;
  ParamB: string;
  Radius: string;
  Ionic_Strength: string;
}

// The texts of the page's own services, its field menus, its progress and its plot.
interface CorePageTexts {
  temperaturePrompt: string; // the Temperature dialog's
  startTemperature: string; // and its first text
  tooltips: CoreFieldTooltips;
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
  wrongReply: string; // the Worker answered a request with a reply of another kind
}

interface CoreAxisRange {
  low: number;
  high: number;
}

// What the plot draws around the curve (plotdata/plotframe).
interface CorePlotFrame {
  x: CoreAxisRange;
  y: CoreAxisRange;
  shaded: boolean; // the ionic strengths beyond the usual range, in shading.low to .high
  shading: CoreAxisRange;
}

interface CorePlotData {
  xy: CoreVector<number>;
  rowsPlotted: number;
  frame: CorePlotFrame;
  title: string;
  curveName: string;
}

// A solution's texts, every cell as the windows show it (calc/chem/solutiontext).
interface CoreSolutionCells {
  heading: string;
  ionicStrength: string;
  density: string; // kg/L, five decimals; empty where none was formed
  osmoticCoefficient: string; // empty but for Pitzer's equations
  waterActivity: string;
  ions: CoreVector<CoreVector<string>>; // rows of cells in the order of the ion columns
  salts: CoreVector<CoreVector<string>>;
  notes: CoreVector<string>;
  composition: string; // as typed
  // Pitzer's equations: the minerals, highest SI first, the first
  // supersaturatedMinerals of them above 0; the most supersaturated's name or "".
  minerals: CoreVector<CoreVector<string>>;
  supersaturatedMinerals: number;
  mostSupersaturated: string;
  mineralNotes: CoreVector<string>;
}

// A window the minerals table opens: the text the command line prints, or the error.
interface CoreMineralText {
  caption: string;
  text: string;
  error: string;
}

interface CoreSolutionResult {
  solution: CoreSolutionCells;
  text: string; // what Copy copies
  prompt: string; // while the composition holds no term
  error: string;
  errorStart: number; // in bytes of UTF-8; -1 for none
  errorLength: number;
  useIonicStrength: string; // what Use this ionic strength puts into the main window (mol/L)
  useNote: string;
}

// A scale the Solution window offers beside the composition.
interface CoreScaleTexts {
  name: string; // "molar", "molal", as solutionOnScale takes it
  choice: string; // "mol/L of solution"
  help: string; // the composition's help on this scale
}

// Measured mean activity coefficients to draw as points beside a curve.
interface CoreMeasuredTexts {
  salt: string;
  source: string; // for the legend
  citation: string;
  molalities: CoreVector<number>;
  meanGammas: CoreVector<number>;
}

// A composition along its concentration axis, one entry per factor; NaN where a
// row has no such number.
interface CoreCurveData {
  error: string;
  salts: CoreVector<string>;
  unit: string; // of the ionic strength and the salts' concentrations
  usualRangeEnd: number;
  factors: CoreVector<number>;
  ionicStrengths: CoreVector<number>;
  osmoticCoefficients: CoreVector<number>;
  waterActivities: CoreVector<number>;
  densities: CoreVector<number>;
  concentrations: CoreVector<CoreVector<number>>; // per salt, on the equation's scale
  meanGammas: CoreVector<CoreVector<number>>;
  molalities: CoreVector<CoreVector<number>>; // per salt, what the measurements are drawn against
  molalMeanGammas: CoreVector<CoreVector<number>>;
  measured: CoreVector<CoreMeasuredTexts>;
  text: string; // as ionetta-cli curve prints it
}

// The formulas that complete the word ending the text before the cursor, and where
// that word starts, in bytes of UTF-8.
interface CoreFormulaCompletion {
  wordStart: number;
  formulas: CoreVector<string>;
}

interface CoreCalculator {
  separator(): string;
  text(field: string): string;
  setText(field: string, text: string): void;
  calculate(): CoreOutcome;
  beginSweep(): CoreSweepStart;
  sweepSlice(first: number, last: number): CoreOutcome;
  rowCount(): number;
  fixedRowCount(): number;
  rowLines(firstRow: number, lastRow: number): string;
  beginCopy(block: CoreCellBlock): void;
  copyPart(): string;
  copiedPart(): Uint8Array;
  copiedRows(): number;
  beginSave(path: string): CoreOutcome;
  saveRows(count: number): CoreSaveStep;
  endSave(): CoreOutcome;
  hasPlotPoint(): boolean;
  plot(columns: number): CorePlotData;
}

interface CoreModule {
  Calculator: new (separator: string) => CoreCalculator;
  separatorFor(localePoint: string): string;
  fieldNames(): CoreVector<string>;
  ions(separator: string): CoreVector<CoreIonEntry>;
  ionMenuGroups(): CoreVector<CoreChargeGroup>;
  ionMenuNote(separator: string): string;
  waterTemperatures(): CoreVector<number>;
  aboutLines(): CoreVector<string>;
  referenceLines(): CoreVector<string>;
  dataSources(): CoreDataSourcesTexts;
  solution(
    composition: string,
    equation: string,
    a: string,
    b: string,
    temperature: string,
    separator: string,
  ): CoreSolutionResult;
  solutionOnScale(
    composition: string,
    equation: string,
    scale: string,
    a: string,
    b: string,
    temperature: string,
    temperatureGiven: boolean,
    separator: string,
  ): CoreSolutionResult;
  concentrationScales(): CoreVector<CoreScaleTexts>;
  solutionCurve(
    composition: string,
    equation: string,
    scale: string,
    a: string,
    b: string,
    temperature: string,
    temperatureGiven: boolean,
    top: string,
    steps: number,
    separator: string,
  ): CoreCurveData;
  equations(): CoreVector<CoreEquationTexts>;
  formulasFor(beforeCursor: string, equation: string, separator: string): CoreFormulaCompletion;
  solubilityInSolution(composition: string, temperature: string, mineral: string, separator: string): CoreMineralText;
  evaporationOfSolution(composition: string, temperature: string, separator: string): CoreMineralText;
  solutionTexts(separator: string): CoreSolutionTexts;
  waterTexts(celsius: number, separator: string): CoreWaterTexts;
  waterTextsAt(temperature: string, separator: string): CoreWaterTexts;
  pageTexts(separator: string): CorePageTexts;
  pageFailureText(what: string): string;
  // The file system's calls that File › Save's device takes, from emscripten itself.
  FS: {
    makedev(major: number, minor: number): number;
    registerDevice(
      device: number,
      operations: { write(stream: unknown, buffer: Int8Array, offset: number, length: number): number },
    ): void;
    mkdev(path: string, device: number): void;
  };
}

declare function createIonettaCore(): Promise<CoreModule>;
