// SPDX-License-Identifier: GPL-3.0-or-later
// The page of the web edition: the main window as designed, its menu, the error
// box, the progress of a sweep and the windows opened from it. Every number text,
// message and file comes from the core in the Worker (web/worker.ts); this file only
// shows them and routes the user's input.

// First, so that the language is read before uPlot formats with it.
import { browserLanguage } from "./language";
import { withDataSources } from "./datasources";
import { ProgressDialog, showErrorBox } from "./dialogs";
import { download } from "./download";
import { byId } from "./elements";
import { FieldMenus, setAsTyped, setWater } from "./fieldmenus";
import { ResultsGrid } from "./grid";
import { PopupMenu, type MenuItem } from "./menu";
import { PlotWindow } from "./plot";
import { SolutionWindow } from "./solution";
import { CurveWindow } from "./curve";
import {
  answerKind,
  type AnsweredRequest,
  type CellBlock,
  type DataSourcesTexts,
  type EquationTexts,
  type Failure,
  type FromWorker,
  type PageTexts,
  type Reply,
  type ReplyOf,
  type Request,
  type SolutionTexts,
  type ScaleTexts,
  type SolutionInput,
  type Texts,
  type ToWorker,
} from "./protocol";
import { TextWindow } from "./textwindow";

// The designed tab order; Tab after the last goes back to the first.
const tabOrder = [
  "Ionic_Strength",
  "Radius",
  "Calculate",
  "ParamA",
  "ParamB",
  "StringGrid1",
  "Button1",
  "Imin",
  "Imax",
  "Iinterval",
  "zvalue",
  "activity_coeff",
];
// The progress of a sweep, a Save or a Copy shows after this long, as the desktop's does.
const progressDelayMilliseconds = 500;
// A core that has not started after this long will not: the page says so.
const startMilliseconds = 60_000;

interface AwaitedReply {
  answer: Reply["kind"];
  resolve: (reply: Reply) => void;
  reject: (error: Error) => void;
}

class Page {
  private worker: Worker;
  private aboutText: string[] = [];
  private referenceText: string[] = [];
  private dataSourcesTexts: DataSourcesTexts = { item: "", caption: "", text: "" };
  private running = false;
  // The requests awaiting their replies, by id, each with the kind of reply that
  // answers it.
  private awaited = new Map<number, AwaitedReply>();
  private lastId = 0;
  private grid: ResultsGrid;
  private plotWindow: PlotWindow | null = null;
  private solutionWindow: SolutionWindow | null = null;
  private curveWindow: CurveWindow | null = null;
  private scales: ScaleTexts[] = [];
  private equations: EquationTexts[] = [];
  private solutionTexts: SolutionTexts = {
    example: "",
    prompt: "",
    saltColumns: [],
    temperatureLabel: "",
    temperatureHelp: "",
    startTemperature: "",
    osmoticCoefficientLabel: "",
    waterActivityLabel: "",
    temperatureUnused: "",
    mineralsCaption: "",
    mineralColumns: [],
    solubilityItem: "",
    evaporationItem: "",
    evaporationCaption: "",
    scaleLabel: "",
    densityLabel: "",
  };
  private about: TextWindow | null = null;
  private references: TextWindow | null = null;
  private fieldNames: string[] = [];
  private separator = ".";
  private pageTexts: PageTexts | null = null;
  private progress = new ProgressDialog(progressDelayMilliseconds);
  private startTimer = 0;
  // The copy whose text the clipboard awaits.
  private copying: { resolve: (text: Blob) => void; reject: (error: Error) => void } | null = null;

  constructor(workerSource: string) {
    const url = URL.createObjectURL(new Blob([workerSource], { type: "text/javascript" }));
    this.worker = new Worker(url);
    this.worker.onmessage = (event: MessageEvent<FromWorker>) => this.receive(event.data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.workerFailed(event.message || "the Worker could not run");
    };
    this.grid = new ResultsGrid(byId("StringGrid1"), (request) =>
      this.request(request, (reply) => this.grid.receiveRows(reply.firstRow, reply.lastRow, reply.text)),
    );
    this.grid.onCopy = (block) => this.copyBlock(block);
    this.grid.onPlot = () => this.showPlot();
    this.grid.askPlotAvailable = (answer) => {
      if (this.running) {
        return;
      }
      this.request({ kind: "plotAvailable" }, (reply) => answer(reply.available));
    };
    this.wireControls();
    this.setRunning(true);
    this.startTimer = window.setTimeout(
      () => this.workerFailed(`it did not start within ${startMilliseconds / 1000} s`),
      startMilliseconds,
    );
    this.request({ kind: "start", localePoint: localeDecimalPoint() }, (reply) => this.started(reply));
  }

  // The Worker itself failed, or its core never started: every awaited answer is
  // dropped and the error box says what happened. Before the core started the page
  // cannot run at all, and says what this browser lacks.
  private workerFailed(what: string): void {
    window.clearTimeout(this.startTimer);
    this.awaited.clear();
    this.progress.stop();
    this.copying?.reject(new Error(what));
    this.copying = null;
    if (!this.pageTexts) {
      this.setRunning(true);
      document.body.dataset.failed = "true";
      void showErrorBox(cannotStartText(what));
      return;
    }
    this.grid.setTableBeingWritten(false);
    this.setRunning(false);
    void showErrorBox(`${what}`);
  }

  // --- The Worker ---------------------------------------------------------------

  private receive({ id, reply }: FromWorker): void {
    if (reply.kind === "progress") {
      this.progress.show(reply.done, reply.total);
      return;
    }
    const awaited = this.awaited.get(id);
    if (!awaited) {
      // A request of a Worker that failed meanwhile, whose answers were dropped.
      return;
    }
    this.awaited.delete(id);
    if (reply.kind === "failed") {
      awaited.reject(new Error(reply.error));
    } else if (reply.kind !== awaited.answer) {
      awaited.reject(new Error(this.pageTexts?.wrongReply ?? `the answer to a request was ${reply.kind}`));
    } else {
      awaited.resolve(reply);
    }
  }

  // Sends `request` to the Worker; its reply, or an error with the error box's text
  // where the request failed or was answered by a reply of another kind.
  private call<R extends AnsweredRequest>(request: R): Promise<ReplyOf<R["kind"]>> {
    const id = ++this.lastId;
    return new Promise((resolve, reject) => {
      this.awaited.set(id, { answer: answerKind(request), resolve: resolve as (reply: Reply) => void, reject });
      this.worker.postMessage({ id, request } satisfies ToWorker);
    });
  }

  private request<R extends AnsweredRequest>(request: R, answer: (reply: ReplyOf<R["kind"]>) => void): void {
    this.call(request).then(answer, (error: Error) => this.requestFailed(request.kind, error.message));
  }

  // A request failed or had a reply of another kind: the page takes input again, and
  // the error box says what failed.
  private requestFailed(kind: Request["kind"], error: string): void {
    if (kind === "start") {
      this.workerFailed(error);
      return;
    }
    if (kind === "copy") {
      this.copied([], error, false);
      return;
    }
    if (kind !== "rows") {
      this.progress.stop();
      this.grid.setTableBeingWritten(false);
      this.setRunning(false);
    }
    void showErrorBox(error);
  }

  private started(reply: ReplyOf<"start">): void {
    window.clearTimeout(this.startTimer);
    this.fieldNames = reply.fieldNames;
    this.separator = reply.separator;
    this.pageTexts = reply.pageTexts;
    const { ions, ionGroups, ionNote, water, pageTexts: page } = reply;
    // The fields' menus and tooltips, which need the core's texts.
    new FieldMenus(
      { ions, ionGroups, ionNote, water, page },
      {
        readTemperature: (temperature) => this.chooseTemperature({ kind: "water", temperature }),
        showSolution: () => this.showSolution(),
      },
    );
    this.equations = reply.equations;
    this.aboutText = reply.about;
    this.referenceText = reply.references;
    this.dataSourcesTexts = reply.dataSources;
    this.solutionTexts = reply.solutionTexts;
    this.scales = reply.scales;
    this.showTexts(reply.texts);
    this.grid.setTableBeingWritten(false);
    this.grid.showTable(reply.table, true);
    this.setRunning(false);
    document.body.dataset.readyAt = performance.now().toFixed(0);
    document.body.dataset.ready = "true";
    const first = byId("Ionic_Strength", HTMLInputElement);
    first.focus();
    first.select();
  }

  // --- Field texts ----------------------------------------------------------------

  private texts(): Texts {
    const texts: Texts = {};
    for (const id of this.fieldNames) {
      texts[id] = byId(id, HTMLInputElement).value;
    }
    return texts;
  }

  private showTexts(texts: Texts): void {
    for (const id of this.fieldNames) {
      const edit = byId(id, HTMLInputElement);
      if (id in texts && edit.value !== texts[id]) {
        edit.value = texts[id];
        edit.setSelectionRange(0, 0);
      }
    }
  }

  // While a command runs the two buttons take no click, as the desktop's modal
  // progress takes none.
  private setRunning(running: boolean): void {
    this.running = running;
    for (const id of ["Calculate", "Button1"]) {
      byId(id, HTMLButtonElement).disabled = running;
    }
    document.body.dataset.running = running ? "true" : "false";
  }

  // --- Commands ---------------------------------------------------------------------

  private runCommand(request: Request & { kind: "calculate" | "sweep" }, withProgress: boolean): void {
    if (this.running) {
      return;
    }
    const focused = document.activeElement as HTMLElement | null;
    this.setRunning(true);
    if (withProgress) {
      this.grid.setTableBeingWritten(true);
      this.progress.start(this.pageTexts?.sweepCaption ?? "");
    }
    this.request(request, (reply) => {
      this.progress.stop();
      this.showTexts(reply.texts);
      this.grid.setTableBeingWritten(false);
      this.grid.showTable(reply.table, withProgress);
      if (withProgress) {
        this.plotWindow?.tableChanged();
      }
      this.setRunning(false);
      focused?.focus();
      void this.report(reply.failure);
    });
  }

  private CalculateClick(): void {
    this.runCommand({ kind: "calculate", texts: this.texts() }, false);
  }

  private Button1Click(): void {
    this.runCommand({ kind: "sweep", texts: this.texts() }, true);
  }

  private Save1Click(): void {
    if (this.running) {
      return;
    }
    const focused = document.activeElement as HTMLElement | null;
    this.setRunning(true);
    this.progress.start(this.pageTexts?.saveCaption ?? "");
    this.request({ kind: "save", texts: this.texts() }, (reply) => {
      this.progress.stop();
      this.setRunning(false);
      focused?.focus();
      if (reply.failure.error || !reply.file) {
        void this.report(reply.failure);
        return;
      }
      download(reply.file, "results.txt");
    });
  }

  // Ends the page's calculator: the Worker stops, and the tab closes where the
  // browser lets a page close it.
  private Exit1Click(): void {
    this.worker.terminate();
    window.close();
    document.body.replaceChildren();
    const note = document.createElement("p");
    note.id = "Ended";
    note.textContent = "ionetta has ended. This page may be closed.";
    document.body.append(note);
  }

  private About1Click(): void {
    this.about ??= new TextWindow("Form2", "About", 517, 318, this.aboutText);
    this.about.showInFront();
  }

  private References1Click(): void {
    this.references ??= withDataSources(
      new TextWindow("Form3", "References", 635, 299, this.referenceText),
      this.dataSourcesTexts,
    );
    this.references.showInFront();
  }

  // Copy: the clipboard's write starts here, within the user's click or key, with
  // a text the Worker forms meanwhile; so the browser counts the write as the user's
  // however long the Worker takes. Where the browser still refuses, the error box
  // says so; where the core refuses (a block too long for a clipboard), the core's
  // message is shown instead.
  private copyBlock(block: CellBlock): void {
    if (this.running || this.copying || !this.pageTexts) {
      return;
    }
    const refused = this.pageTexts.clipboardRefused;
    const focused = document.activeElement as HTMLElement | null;
    let reportedByCore = false;
    const text = new Promise<Blob>((resolve, reject) => {
      this.copying = {
        resolve,
        reject: (error) => {
          reportedByCore = true;
          reject(error);
        },
      };
    });
    this.setRunning(true);
    this.progress.start(this.pageTexts.copyCaption);
    this.request({ kind: "copy", block }, (reply) => this.copied(reply.parts, reply.error, reply.cancelled));
    const finished = () => {
      this.progress.stop();
      this.setRunning(false);
      focused?.focus();
    };
    writeClipboard(text).then(finished, (error: unknown) => {
      finished();
      if (!reportedByCore && !(error instanceof CopyCancelled)) {
        void showErrorBox(refused);
      }
    });
  }

  private copied(parts: ArrayBuffer[], error: string, cancelled: boolean): void {
    const copying = this.copying;
    this.copying = null;
    if (error) {
      copying?.reject(new Error(error));
      void showErrorBox(error);
    } else if (cancelled) {
      copying?.reject(new CopyCancelled());
    } else {
      copying?.resolve(new Blob(parts, { type: "text/plain" }));
    }
  }

  private showPlot(): void {
    if (this.running || !this.pageTexts) {
      return;
    }
    this.plotWindow ??= new PlotWindow(
      (columns, answer) => {
        this.request({ kind: "plot", texts: this.texts(), columns }, answer);
      },
      (message) => void showErrorBox(message),
      this.separator,
      this.pageTexts,
    );
    this.plotWindow.showInFront();
  }

  private showSolution(): void {
    this.solutionWindow ??= new SolutionWindow({
      equations: this.equations,
      formulasFor: (word, equation, answer) =>
        this.request({ kind: "formulas", word, equation }, (reply) => answer(reply.formulas)),
      texts: this.solutionTexts,
      scales: this.scales,
      compute: (input, equation, answer) =>
        this.request({ kind: "solution", input, equation, texts: this.texts() }, (reply) => answer(reply.result)),
      plot: (input) => this.showCurve(input),
      mineralText: (which, composition, temperature, mineral, answer) =>
        this.request({ kind: "mineralText", which, composition, temperature, mineral }, (reply) => answer(reply.result)),
      copy: (text) => this.copySolution(text),
      save: (text) => download(new Blob([text], { type: "text/tab-separated-values" }), "solution.tsv"),
      useIonicStrength: (text) => setAsTyped(byId("Ionic_Strength", HTMLInputElement), text),
    });
    this.solutionWindow.showInFront();
  }

  private showCurve(input: SolutionInput): void {
    if (!this.pageTexts) {
      return;
    }
    this.curveWindow ??= new CurveWindow({
      equations: this.equations,
      texts: this.pageTexts,
      separator: this.separator,
      compute: (curveInput, equations, top, answer) =>
        this.request({ kind: "curve", input: curveInput, equations, top, texts: this.texts() }, (reply) =>
          answer(reply.result),
        ),
      report: (message) => void showErrorBox(message),
    });
    this.curveWindow.showFor(input);
  }

  private copySolution(text: string): void {
    const refused = this.pageTexts?.clipboardRefused ?? "";
    writeClipboard(Promise.resolve(new Blob([text], { type: "text/plain" }))).catch(() => void showErrorBox(refused));
  }

  // --- The error box --------------------------------------------------------------------

  private async report(failure: Failure): Promise<void> {
    if (!failure.error) {
      return;
    }
    await showErrorBox(failure.error);
    if (failure.field) {
      const edit = byId(failure.field, HTMLInputElement);
      edit.focus();
      edit.select();
    }
  }

  private cancelSweep(): void {
    this.worker.postMessage({ id: 0, request: { kind: "cancel" } } satisfies ToWorker);
  }

  // --- A temperature typed in the Water menu's dialog -----------------------------------

  private chooseTemperature(request: Request & { kind: "water" }): void {
    if (this.running) {
      return;
    }
    this.request(request, (reply) => {
      if (reply.kind !== "water") {
        return;
      }
      if (reply.error) {
        void showErrorBox(reply.error);
        return;
      }
      setWater(reply.a, reply.b);
    });
  }

  // --- Wiring -----------------------------------------------------------------------------

  private wireControls(): void {
    byId("Calculate").addEventListener("click", () => this.CalculateClick());
    byId("Button1").addEventListener("click", () => this.Button1Click());
    byId("SweepCancel").addEventListener("click", () => this.cancelSweep());
    byId("SweepProgress").addEventListener("cancel", (event) => {
      event.preventDefault();
      this.cancelSweep();
    });
    this.wireMenuBar();
    this.wireTabOrder();
    // An edit box entered by keyboard has its whole text selected.
    for (const edit of document.querySelectorAll<HTMLInputElement>("#ClientArea input.edit")) {
      let byMouse = false;
      edit.addEventListener("mousedown", () => (byMouse = true));
      edit.addEventListener("focus", () => {
        if (!byMouse) {
          edit.select();
        }
        byMouse = false;
      });
    }
  }

  private wireMenuBar(): void {
    const fileMenu = (): MenuItem[] => [
      { label: "Save", id: "Save1", accessKey: "s", action: () => this.Save1Click() },
      { label: "Exit", id: "Exit1", accessKey: "e", action: () => this.Exit1Click() },
    ];
    const file = byId("File1");
    const openFile = () => {
      const rect = file.getBoundingClientRect();
      new PopupMenu(fileMenu(), "File1Menu", file).openAt(rect.left, rect.bottom, true);
    };
    file.addEventListener("click", openFile);
    byId("About1").addEventListener("click", () => this.About1Click());
    byId("References1").addEventListener("click", () => this.References1Click());
    // The access keys of the menu bar, as the desktop's Alt+F, Alt+A and Alt+R.
    document.addEventListener("keydown", (event) => {
      if (!event.altKey || event.ctrlKey || event.metaKey || document.querySelector("dialog[open]:modal")) {
        return;
      }
      const key = event.key.toLowerCase();
      const actions: Record<string, () => void> = {
        f: openFile,
        a: () => this.About1Click(),
        r: () => this.References1Click(),
      };
      if (key in actions) {
        event.preventDefault();
        actions[key]();
      }
    });
  }

  private wireTabOrder(): void {
    tabOrder.forEach((id, index) => {
      byId(id).tabIndex = index + 1;
    });
    const first = byId(tabOrder[0]);
    const last = byId(tabOrder[tabOrder.length - 1]);
    last.addEventListener("keydown", (event) => {
      if (event.key === "Tab" && !event.shiftKey) {
        event.preventDefault();
        first.focus();
      }
    });
    first.addEventListener("keydown", (event) => {
      if (event.key === "Tab" && event.shiftKey) {
        event.preventDefault();
        last.focus();
      }
    });
  }
}

// --- Helpers ------------------------------------------------------------------------------

// The decimal point the user's language writes, which the core's one rule turns
// into the separator. A language the browser cannot format for (WebKit names the
// C locale "C") has none, and the core's rule then gives the full stop.
function localeDecimalPoint(): string {
  try {
    const parts = new Intl.NumberFormat(browserLanguage).formatToParts(1.5);
    return parts.find((part) => part.type === "decimal")?.value ?? "";
  } catch {
    return "";
  }
}

// The page cannot run without its core: what this browser lacks of what the core
// needs, found by asking it. These are the page's own words, as the core that would
// give them is what could not start.
function cannotStartText(what: string): string {
  const lacking: string[] = [];
  if (typeof Worker === "undefined") {
    lacking.push("Web Workers");
  }
  if (typeof WebAssembly === "undefined") {
    lacking.push("WebAssembly");
  } else if (!WebAssembly.validate(exceptionHandlingModule)) {
    lacking.push("WebAssembly exception handling");
  }
  const lacks = lacking.length > 0 ? ` It lacks ${lacking.join(" and ")}.` : "";
  return `This browser cannot run ionetta: its calculator did not start (${what}).${lacks}`;
}

// The smallest WebAssembly module with a try block: a browser that validates it
// has the exception handling the core is built with.
const exceptionHandlingModule = new Uint8Array([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x04, 0x01, 0x60, 0x00, 0x00, 0x03, 0x02, 0x01, 0x00, 0x0a,
  0x08, 0x01, 0x06, 0x00, 0x06, 0x40, 0x19, 0x0b, 0x0b,
]);

class CopyCancelled extends Error {}

// Text on the clipboard, handed over as a promise so that the write begins within
// the user's gesture; a browser without ClipboardItem takes the text once formed.
async function writeClipboard(text: Promise<Blob>): Promise<void> {
  if (typeof ClipboardItem !== "undefined" && navigator.clipboard?.write) {
    await navigator.clipboard.write([new ClipboardItem({ "text/plain": text })]);
    return;
  }
  await navigator.clipboard.writeText(await (await text).text());
}

const source = byId("worker-source", HTMLScriptElement).textContent ?? "";
new Page(source);
