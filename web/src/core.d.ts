// SPDX-License-Identifier: GPL-3.0-or-later
// The binding of web/core.cpp as the Worker sees it: the module's factory, which the
// build places before the Worker's own code.

interface CoreVector<T> {
  size(): number;
  get(index: number): T;
  delete(): void;
}

interface Outcome {
  error: string;
  field: string;
}

interface IonEntry {
  name: string;
  formula: string;
  charge: number;
  chargeText: string;
  sizeText: string;
  label: string;
  sizeDetail: string;
}

interface CoreCalculator {
  separator(): string;
  text(field: string): string;
  setText(field: string, text: string): void;
  calculate(): Outcome;
  beginSweep(): { outcome: Outcome; points: number };
  sweepSlice(first: number, last: number): Outcome;
  rowCount(): number;
  fixedRowCount(): number;
  rowLines(firstRow: number, lastRow: number): string;
  beginCopy(block: { firstColumn: number; lastColumn: number; firstRow: number; lastRow: number }): void;
  copyPart(): string;
  copiedPart(): Uint8Array;
  copiedRows(): number;
  beginSave(path: string): Outcome;
  saveRows(count: number): { outcome: Outcome; rows: number };
  endSave(): Outcome;
  hasPlotPoint(): boolean;
  plot(columns: number): {
    xy: CoreVector<number>;
    rowsPlotted: number;
    xMin: number;
    xMax: number;
    yMin: number;
    yMax: number;
  };
}

interface CoreSolution {
  heading: string;
  ionicStrength: string;
  osmoticCoefficient: string; // empty but for Pitzer's equations
  waterActivity: string;
  ions: CoreVector<CoreVector<string>>; // rows of cells in the order of the ion columns
  salts: CoreVector<CoreVector<string>>;
  notes: CoreVector<string>;
}

interface CoreModule {
  solution(
    composition: string,
    equation: string,
    a: string,
    b: string,
    temperature: string,
    separator: string,
  ): {
    solution: CoreSolution;
    text: string;
    prompt: string;
    error: string;
    errorStart: number; // in bytes of UTF-8; -1 for none
    errorLength: number;
  };
  equations(): CoreVector<{
    name: string;
    choice: string;
    help: string;
    ionicStrengthLabel: string;
    ionColumns: CoreVector<string>;
    useNote: string;
    takesTemperature: boolean;
  }>;
  formulasFor(beforeCursor: string, separator: string): { wordStart: number; formulas: CoreVector<string> };
  solutionTexts(separator: string): {
    example: string;
    prompt: string;
    saltColumns: CoreVector<string>;
    temperatureLabel: string;
    temperatureHelp: string;
    startTemperature: string;
    osmoticCoefficientLabel: string;
    waterActivityLabel: string;
  };
  Calculator: new (separator: string) => CoreCalculator;
  separatorFor(localePoint: string): string;
  fieldNames(): CoreVector<string>;
  ions(separator: string): CoreVector<IonEntry>;
  ionMenuGroups(): CoreVector<{ charge: number; title: string }>;
  ionMenuNote(separator: string): string;
  waterTemperatures(): CoreVector<number>;
  aboutLines(): CoreVector<string>;
  referenceLines(): CoreVector<string>;
  pitzerNoticeLines(): CoreVector<string>;
  waterTexts(celsius: number, separator: string): { a: string; b: string; error: string };
  waterTextsAt(temperature: string, separator: string): { a: string; b: string; error: string };
  pageTexts(separator: string): import("./protocol").PageTexts;
  pageFailureText(what: string): string;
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
