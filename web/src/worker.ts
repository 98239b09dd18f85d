// SPDX-License-Identifier: GPL-3.0-or-later
// The page's Worker: it holds the core (the calculator state and its table) and runs
// each command the page sends, so that the page never waits on a computation. A
// sweep runs as slices of points between which the Worker reads its messages, so
// that Cancel ends it where it stands.

import type {
  CellBlock,
  EquationTexts,
  Failure,
  FormulaCompletion,
  MineralText,
  FromWorker,
  Reply,
  Request,
  SolutionResult,
  SolutionInput,
  CurveReply,
  SolutionTexts,
  TableShape,
  Texts,
  ToWorker,
  WaterItem,
} from "./protocol";

const scope = self as unknown as DedicatedWorkerGlobalScope;
let core: CoreModule;
let calculator: CoreCalculator;
let fieldNames: string[] = [];
let cancelRequested = false;
const queue: ToWorker[] = [];
let busy = false;
// The id of the request being served, which every message posted carries.
let serving = 0;

// A slice lasts about this long, so that Cancel is answered well within 0.2 s.
const sliceMilliseconds = 40;
// The rows of a curve against concentration, as the desktop's window draws it.
const curveSteps = 100;
// Where File › Save writes the results file: a device of the core's file system
// that hands the bytes on to a Blob in parts of this size, so that a file of
// gigabytes is never one buffer here (the browser keeps Blobs beyond its memory
// limit for them on its disk).
const resultsDevice = "/dev/results";
const savePartBytes = 8 << 20;

function post(reply: Reply, transfer: Transferable[] = []): void {
  scope.postMessage({ id: serving, reply } satisfies FromWorker, transfer);
}

function vectorToArray<T>(vector: CoreVector<T>): T[] {
  const items: T[] = [];
  for (let i = 0; i < vector.size(); ++i) {
    items.push(vector.get(i));
  }
  vector.delete();
  return items;
}

function setTexts(texts: Texts): void {
  for (const name of fieldNames) {
    if (name in texts) {
      calculator.setText(name, texts[name]);
    }
  }
}

function currentTexts(): Texts {
  const texts: Texts = {};
  for (const name of fieldNames) {
    texts[name] = calculator.text(name);
  }
  return texts;
}

function tableShape(): TableShape {
  return {
    rowCount: calculator.rowCount(),
    fixedRowCount: calculator.fixedRowCount(),
  };
}

function done(failure: Failure): void {
  post({ kind: "done", failure, texts: currentTexts(), table: tableShape() });
}

// Lets the Worker read the messages that came in meanwhile; Cancel ends the wait
// at once.
let wakeForCancel: (() => void) | null = null;
function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    wakeForCancel = resolve;
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

// Towards the slice that lasts sliceMilliseconds, at most doubling at a time, so
// that one quick slice on a machine busy with other work cannot make the next one
// long.
function nextSlice(slice: number, took: number, least: number, most: number): number {
  const scale = Math.min(2, sliceMilliseconds / Math.max(took, 0.5));
  return Math.max(least, Math.min(most, Math.round(slice * scale)));
}

async function sweep(texts: Texts): Promise<void> {
  setTexts(texts);
  cancelRequested = false;
  const start = calculator.beginSweep();
  if (start.outcome.error) {
    done(start.outcome);
    return;
  }
  const total = Math.max(start.points, 0);
  let first = 1;
  let slice = 2048;
  post({ kind: "progress", done: 0, total });
  while (first <= total) {
    const began = performance.now();
    const last = Math.min(first + slice, total + 1);
    const outcome = calculator.sweepSlice(first, last);
    if (outcome.error) {
      done(outcome);
      return;
    }
    first = last;
    // Where whole runs are proven free of failures, one slice may cover the whole
    // sweep; where every point takes the extended steps, a few thousand.
    slice = nextSlice(slice, performance.now() - began, 256, total);
    post({ kind: "progress", done: first - 1, total });
    await nextTask();
    if (cancelRequested) {
      // As the desktop's Cancel: the sweep ends at the point it reached, the rows
      // before it stand, and there is no error to report.
      break;
    }
  }
  done({ error: "", field: "" });
}

// The results file's bytes as the core writes them, and the Blob parts made of them.
const saving = { buffer: new Uint8Array(0), filled: 0, parts: [] as Blob[] };

function keepSavedPart(): void {
  if (saving.filled > 0) {
    saving.parts.push(new Blob([saving.buffer.subarray(0, saving.filled)]));
    saving.filled = 0;
  }
}

function makeResultsDevice(): void {
  const device = core.FS.makedev(64, 0);
  core.FS.registerDevice(device, {
    write(_stream, buffer, offset, length) {
      let bytes = new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length);
      while (bytes.length > 0) {
        const room = saving.buffer.length - saving.filled;
        saving.buffer.set(bytes.subarray(0, room), saving.filled);
        saving.filled += Math.min(room, bytes.length);
        bytes = bytes.subarray(room);
        if (saving.filled === saving.buffer.length) {
          keepSavedPart();
        }
      }
      return length;
    },
  });
  core.FS.mkdev(resultsDevice, device);
}

// File › Save in slices of rows, with its progress; a cancelled Save hands over
// no file.
async function save(texts: Texts): Promise<void> {
  setTexts(texts);
  cancelRequested = false;
  saving.buffer = new Uint8Array(savePartBytes);
  const total = calculator.rowCount();
  let failure = calculator.beginSave(resultsDevice);
  let rows = 0;
  let slice = 4096;
  post({ kind: "progress", done: 0, total });
  while (!failure.error && rows < total && !cancelRequested) {
    const began = performance.now();
    const step = calculator.saveRows(slice);
    failure = step.outcome;
    rows = step.rows;
    slice = nextSlice(slice, performance.now() - began, 1024, 1 << 24);
    post({ kind: "progress", done: rows, total });
    await nextTask();
  }
  const ended = calculator.endSave();
  failure = failure.error ? failure : ended;
  keepSavedPart();
  const whole = !failure.error && !cancelRequested;
  const file = whole ? new Blob(saving.parts, { type: "text/plain;charset=utf-8" }) : null;
  saving.parts = [];
  saving.buffer = new Uint8Array(0);
  post({ kind: "saved", failure, file });
}

// Copy: the block's text from the core one part at a time, so that the core never
// holds more than a part; the parts go to the page as they are, which has the
// browser decode them into one text. A long copy shows its progress and ends at
// Cancel.
async function copy(block: CellBlock): Promise<void> {
  cancelRequested = false;
  calculator.beginCopy(block);
  const total = Math.max(0, block.lastRow - block.firstRow + 1);
  const parts: ArrayBuffer[] = [];
  let yielded = performance.now();
  post({ kind: "progress", done: 0, total });
  for (;;) {
    const error = calculator.copyPart();
    if (error) {
      post({ kind: "copied", parts: [], error, cancelled: false });
      return;
    }
    const part = calculator.copiedPart();
    if (part.length === 0) {
      break;
    }
    parts.push(part.slice().buffer);
    if (performance.now() - yielded >= sliceMilliseconds) {
      post({ kind: "progress", done: calculator.copiedRows(), total });
      await nextTask();
      yielded = performance.now();
      if (cancelRequested) {
        post({ kind: "copied", parts: [], error: "", cancelled: true });
        return;
      }
    }
  }
  post({ kind: "copied", parts, error: "", cancelled: false }, parts);
}

function plot(texts: Texts, columns: number): void {
  setTexts(texts);
  const data = calculator.plot(columns);
  const count = data.xy.size();
  const xy = new Float64Array(count);
  for (let i = 0; i < count; ++i) {
    xy[i] = data.xy.get(i);
  }
  data.xy.delete();
  post(
    {
      kind: "plot",
      xy,
      rowsPlotted: data.rowsPlotted,
      frame: data.frame,
      title: data.title,
      curveName: data.curveName,
    },
    [xy.buffer],
  );
}

function solutionTexts(separator: string): SolutionTexts {
  const texts = core.solutionTexts(separator);
  return { ...texts, saltColumns: vectorToArray(texts.saltColumns), mineralColumns: vectorToArray(texts.mineralColumns) };
}

// The Water menu's temperatures, as the core tabulates them.
function waterTable(separator: string): WaterItem[] {
  const items: WaterItem[] = [];
  for (const celsius of vectorToArray(core.waterTemperatures())) {
    const texts = core.waterTexts(celsius, separator);
    items.push({ celsius, a: texts.a, b: texts.b, label: texts.label, detail: texts.detail });
  }
  return items;
}

function equationList(): EquationTexts[] {
  return vectorToArray(core.equations()).map((texts) => ({ ...texts, ionColumns: vectorToArray(texts.ionColumns) }));
}

// The core counts offsets into a text in bytes of its UTF-8, the page in UTF-16
// units: the one conversion, for the term of an error and the word being completed.
// A lone surrogate crosses the binding as U+FFFD, three bytes.
function utf16Offset(text: string, utf8Offset: number): number {
  let bytes = 0;
  let units = 0;
  for (const character of text) {
    if (bytes >= utf8Offset) {
      break;
    }
    const point = character.codePointAt(0) ?? 0;
    bytes += point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    units += character.length;
  }
  return units;
}

function solution(input: SolutionInput, equation: string, texts: Texts): SolutionResult {
  const { composition, scale, temperature, temperatureGiven } = input;
  const found = core.solutionOnScale(
    composition,
    equation,
    scale,
    texts.ParamA,
    texts.ParamB,
    temperature,
    temperatureGiven,
    calculator.separator(),
  );
  const result = found.solution;
  const errorStart = found.errorStart < 0 ? -1 : utf16Offset(composition, found.errorStart);
  return {
    heading: result.heading,
    ionicStrength: result.ionicStrength,
    density: result.density,
    osmoticCoefficient: result.osmoticCoefficient,
    waterActivity: result.waterActivity,
    ions: vectorToArray(result.ions).map((row) => vectorToArray(row)),
    salts: vectorToArray(result.salts).map((row) => vectorToArray(row)),
    notes: vectorToArray(result.notes),
    minerals: vectorToArray(result.minerals).map((row) => vectorToArray(row)),
    supersaturatedMinerals: result.supersaturatedMinerals,
    mostSupersaturated: result.mostSupersaturated,
    mineralNotes: vectorToArray(result.mineralNotes),
    text: found.text,
    prompt: found.prompt,
    error: found.error,
    errorStart,
    errorLength: errorStart < 0 ? 0 : utf16Offset(composition, found.errorStart + found.errorLength) - errorStart,
    useIonicStrength: found.useIonicStrength,
    useNote: found.useNote,
  };
}

// Each equation's curve, one core call per equation, the rows formed here in the Worker.
function curve(input: SolutionInput, equations: string[], top: string, texts: Texts): CurveReply {
  const reply: CurveReply = { error: "", curves: [], measured: [] };
  const known = equationList();
  for (const equation of equations) {
    const data = core.solutionCurve(
      input.composition,
      equation,
      input.scale,
      texts.ParamA,
      texts.ParamB,
      input.temperature,
      input.temperatureGiven,
      top,
      curveSteps,
      calculator.separator(),
    );
    // What the plot does not draw: the equation's own scale, the density and the text.
    for (const unused of [data.factors, data.densities, data.concentrations, data.meanGammas]) {
      unused.delete();
    }
    if (data.error !== "") {
      for (const vector of [data.salts, data.ionicStrengths, data.molalities, data.molalMeanGammas]) {
        vector.delete();
      }
      for (const vector of [data.osmoticCoefficients, data.waterActivities, data.measured]) {
        vector.delete();
      }
      return { error: data.error, curves: [], measured: [] };
    }
    const named = known.find(({ name }) => name === equation);
    reply.curves.push({
      equation,
      title: named?.choice ?? equation,
      molar: data.unit !== "mol/kg",
      usualRangeEnd: data.usualRangeEnd,
      unit: data.unit,
      salts: vectorToArray(data.salts),
      ionicStrengths: vectorToArray(data.ionicStrengths),
      molalities: vectorToArray(data.molalities).map((salt) => vectorToArray(salt)),
      molalMeanGammas: vectorToArray(data.molalMeanGammas).map((salt) => vectorToArray(salt)),
      osmoticCoefficients: vectorToArray(data.osmoticCoefficients),
      waterActivities: vectorToArray(data.waterActivities),
    });
    const measured = vectorToArray(data.measured).map((series) => ({
      source: series.source,
      citation: series.citation,
      molalities: vectorToArray(series.molalities),
      meanGammas: vectorToArray(series.meanGammas),
    }));
    if (reply.measured.length === 0) {
      reply.measured = measured;
    }
  }
  return reply;
}

function formulasFor(beforeCursor: string, equation: string): FormulaCompletion {
  const completion = core.formulasFor(beforeCursor, equation, calculator.separator());
  return { wordStart: utf16Offset(beforeCursor, completion.wordStart), formulas: vectorToArray(completion.formulas) };
}

function mineralText(request: Extract<Request, { kind: "mineralText" }>): MineralText {
  const { composition, temperature, mineral } = request;
  return request.which === "solubility"
    ? core.solubilityInSolution(composition, temperature, mineral, calculator.separator())
    : core.evaporationOfSolution(composition, temperature, calculator.separator());
}

async function handle(request: Request): Promise<void> {
  switch (request.kind) {
    case "start": {
      core = await createIonettaCore();
      const separator = core.separatorFor(request.localePoint);
      calculator = new core.Calculator(separator);
      makeResultsDevice();
      fieldNames = vectorToArray(core.fieldNames());
      post({
        kind: "started",
        separator,
        texts: currentTexts(),
        fieldNames,
        ions: vectorToArray(core.ions(separator)),
        ionGroups: vectorToArray(core.ionMenuGroups()),
        ionNote: core.ionMenuNote(separator),
        water: waterTable(separator),
        equations: equationList(),
        scales: vectorToArray(core.concentrationScales()),
        about: vectorToArray(core.aboutLines()),
        references: vectorToArray(core.referenceLines()),
        dataSources: core.dataSources(),
        solutionTexts: solutionTexts(separator),
        pageTexts: core.pageTexts(separator),
        table: tableShape(),
      });
      return;
    }
    case "calculate":
      setTexts(request.texts);
      done(calculator.calculate());
      return;
    case "sweep":
      await sweep(request.texts);
      return;
    case "rows":
      post({
        kind: "rows",
        text: calculator.rowLines(request.firstRow, request.lastRow),
        firstRow: request.firstRow,
        lastRow: request.lastRow,
      });
      return;
    case "copy":
      await copy(request.block);
      return;
    case "save":
      await save(request.texts);
      return;
    case "plot":
      plot(request.texts, request.columns);
      return;
    case "water": {
      const separator = calculator.separator();
      const texts =
        request.temperature === undefined
          ? core.waterTexts(request.celsius, separator)
          : core.waterTextsAt(request.temperature, separator);
      post({ kind: "water", a: texts.a, b: texts.b, error: texts.error });
      return;
    }
    case "plotAvailable":
      // Asked for only when the grid's menu opens: after a cancelled sweep of
      // millions of rows the answer reads up to the last of them.
      post({ kind: "plotAvailable", available: calculator.hasPlotPoint() });
      return;
    case "solution":
      post({ kind: "solution", result: solution(request.input, request.equation, request.texts) });
      return;
    case "curve":
      post({ kind: "curve", result: curve(request.input, request.equations, request.top, request.texts) });
      return;
    case "formulas":
      post({ kind: "formulas", formulas: formulasFor(request.word, request.equation) });
      return;
    case "mineralText":
      post({ kind: "mineralText", result: mineralText(request) });
      return;
    case "cancel":
      return;
  }
}

// One command at a time, in the order sent; Cancel alone acts at once. A request
// that fails outside the core's own commands (the core failing to start, a binding
// that throws) is answered by the failure in its place, and the next is served.
async function drain(): Promise<void> {
  if (busy) {
    return;
  }
  busy = true;
  while (queue.length > 0) {
    const { id, request } = queue.shift()!;
    serving = id;
    try {
      await handle(request);
    } catch (error) {
      post({ kind: "failed", request: request.kind, error: failureText(error) });
    }
  }
  busy = false;
}

function failureText(error: unknown): string {
  const what = error instanceof Error ? `${error.name}: ${error.message}` : String(error);
  try {
    return core.pageFailureText(what);
  } catch {
    // The core is what failed: the page says what the browser lacks.
    return what;
  }
}

scope.onmessage = (event: MessageEvent<ToWorker>) => {
  if (event.data.request.kind === "cancel") {
    cancelRequested = true;
    wakeForCancel?.();
    return;
  }
  queue.push(event.data);
  void drain();
};
