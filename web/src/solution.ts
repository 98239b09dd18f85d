// SPDX-License-Identifier: GPL-3.0-or-later
// The Solution window: a composition typed as a chemist writes it, its ionic strength,
// every ion's γ and each salt's mean γ± by the chosen equation, computed by the core
// (calc/chem/solution) as the user types, with the main window's A and B, or by Pitzer's
// equations in mol/kg at the window's temperature, with φ and a_w. Every text that
// names the unit of the results follows the chosen equation, as the core forms it;
// the composition is typed in mol/L of solution or mol/kg of water whatever the
// equation, converted through the density, which is shown. "Use this ionic strength"
// puts the ionic strength in mol/L into Ionic_Strength as if typed. The context menu
// opens the plot against concentration (./curve). With Pitzer's equations a table of
// minerals stands beside the ions and salts; it opens the solubility of the chosen
// mineral in this solution and the evaporation table (./mineralwindow), which follow
// the composition. Save… downloads what Copy takes.

import { PopupMenu, type MenuItem } from "./menu";
import { MineralTextWindow } from "./mineralwindow";
import type {
  EquationTexts,
  FormulaCompletion,
  MineralText,
  MineralWindowKind,
  ScaleTexts,
  SolutionInput,
  SolutionResult,
  SolutionTexts,
} from "./protocol";
import { FloatingWindow } from "./textwindow";

export interface SolutionHost {
  equations: EquationTexts[];
  // The core's formulas that complete the word that ends the text before the cursor.
  formulasFor(beforeCursor: string, equation: string, answer: (completion: FormulaCompletion) => void): void;
  texts: SolutionTexts;
  scales: ScaleTexts[];
  compute(input: SolutionInput, equation: string, answer: (result: SolutionResult) => void): void;
  plot(input: SolutionInput): void;
  // A window the minerals table opens, for the composition at the temperature.
  mineralText(
    which: MineralWindowKind,
    composition: string,
    temperature: string,
    mineral: string,
    answer: (result: MineralText) => void,
  ): void;
  copy(text: string): void;
  save(text: string): void;
  useIonicStrength(text: string): void;
}

export class SolutionWindow extends FloatingWindow {
  private readonly composition: HTMLInputElement;
  private readonly scale: HTMLSelectElement;
  private readonly equation: HTMLSelectElement;
  private readonly temperature: HTMLInputElement;
  private readonly ionicStrengthLabel: HTMLLabelElement;
  private readonly ionicStrength: HTMLInputElement;
  private readonly density: HTMLInputElement;
  private readonly osmoticCoefficient: HTMLInputElement;
  private readonly waterActivity: HTMLInputElement;
  private readonly ions: HTMLTableSectionElement;
  private readonly ionHeaders: HTMLTableCellElement[];
  private readonly salts: HTMLTableSectionElement;
  private readonly mineralsPane: HTMLElement;
  private readonly minerals: HTMLTableSectionElement;
  private readonly mineralNotes: HTMLElement;
  private readonly solubilityButton: HTMLButtonElement;
  private readonly evaporationButton: HTMLButtonElement;
  private readonly solubilityWindow: MineralTextWindow;
  private readonly evaporationWindow: MineralTextWindow;
  private chosenMineral = ""; // the row chosen in the minerals table
  private solubilityMineral = ""; // the mineral the solubility window shows
  // The temperature typed for Pitzer's equations, kept while the box says that the
  // other equations take A and B instead.
  private pitzerTemperature: string;
  private readonly notes: HTMLElement;
  private readonly useNote: HTMLElement;
  private readonly copyButton: HTMLButtonElement;
  private readonly useButton: HTMLButtonElement;
  private readonly completions: HTMLDataListElement;
  private text = "";
  private useText = ""; // the ionic strength in mol/L that Use puts into the main window
  private faultyTerm: [number, number] | null = null; // of the composition error shown
  private asked = 0;
  private computing = false;
  private askAgain: { selectsFaultyTerm: boolean } | null = null;
  private formulasAsked = 0;

  constructor(private readonly host: SolutionHost) {
    // Seawater by Pitzer's equations shows whole: seven ions, six salts, the notes and
    // the buttons, the minerals beside them scrolling within their table.
    super("SolutionWindow", "Solution", 1000, 690);
    this.client.classList.add("solution");
    const form = document.createElement("div");
    form.className = "solution-form";
    this.composition = this.addRow(form, "Composition:", document.createElement("input"), "composition");
    this.composition.placeholder = host.texts.example;
    this.composition.spellcheck = false;
    this.composition.autocomplete = "off";
    // The browser's own suggestion list, filled with the core's formulas that begin
    // as the word before the cursor does, each in place of that word.
    this.completions = document.createElement("datalist");
    this.completions.id = "compositionFormulas";
    this.composition.setAttribute("list", this.completions.id);
    form.append(this.completions);
    this.scale = this.addRow(form, host.texts.scaleLabel, document.createElement("select"), "scale");
    for (const { name, choice } of host.scales) {
      this.scale.add(new Option(choice, name));
    }
    this.equation = this.addRow(form, "Equation:", document.createElement("select"), "equation");
    for (const { name, choice } of host.equations) {
      this.equation.add(new Option(choice, name));
    }
    this.temperature = this.addRow(form, host.texts.temperatureLabel, document.createElement("input"), "temperature");
    this.pitzerTemperature = host.texts.startTemperature;
    this.temperature.value = this.pitzerTemperature;
    this.temperature.title = host.texts.temperatureHelp;
    this.ionicStrength = this.addRow(form, "", document.createElement("input"), "ionicStrength");
    this.ionicStrength.readOnly = true;
    this.ionicStrengthLabel = labelOf(this.ionicStrength);
    this.density = this.addRow(form, host.texts.densityLabel, document.createElement("input"), "density");
    this.density.readOnly = true;
    this.osmoticCoefficient = this.addRow(form, host.texts.osmoticCoefficientLabel, document.createElement("input"), "osmoticCoefficient");
    this.osmoticCoefficient.readOnly = true;
    this.waterActivity = this.addRow(form, host.texts.waterActivityLabel, document.createElement("input"), "waterActivity");
    this.waterActivity.readOnly = true;
    const tables = document.createElement("div");
    tables.className = "solution-tables";
    const ionsAndSalts = document.createElement("div");
    ionsAndSalts.className = "solution-column";
    this.mineralsPane = document.createElement("div");
    this.mineralsPane.className = "solution-column";
    this.mineralsPane.id = "mineralsPane";
    tables.append(ionsAndSalts, this.mineralsPane);
    this.client.append(tables);
    this.ions = this.addTable(ionsAndSalts, "ions", host.equations[0]?.ionColumns ?? []);
    this.ionHeaders = Array.from(this.ions.parentElement?.querySelectorAll("th") ?? []);
    this.salts = this.addTable(ionsAndSalts, "salts", host.texts.saltColumns);
    const mineralsCaption = document.createElement("div");
    mineralsCaption.textContent = host.texts.mineralsCaption;
    mineralsCaption.id = "mineralsCaption";
    this.mineralsPane.append(mineralsCaption);
    this.minerals = this.addTable(this.mineralsPane, "minerals", host.texts.mineralColumns);
    this.minerals.parentElement?.setAttribute("aria-labelledby", mineralsCaption.id);
    this.minerals.addEventListener("click", (event) => this.chooseMineralAt(event.target));
    this.mineralNotes = document.createElement("div");
    this.mineralNotes.id = "mineralNotes";
    this.mineralNotes.className = "notes";
    const mineralButtons = document.createElement("div");
    mineralButtons.className = "mineral-buttons";
    this.solubilityButton = button("solubilityButton", host.texts.solubilityItem, () => this.openSolubility());
    this.evaporationButton = button("evaporationButton", host.texts.evaporationItem, () => this.openEvaporation());
    mineralButtons.append(this.solubilityButton, this.evaporationButton);
    this.mineralsPane.append(this.mineralNotes, mineralButtons);
    const windowOf = (which: MineralWindowKind) =>
      new MineralTextWindow(
        which === "solubility" ? "SolubilityWindow" : "EvaporationWindow",
        (answer) =>
          host.mineralText(
            which,
            this.composition.value,
            this.pitzerTemperature,
            which === "solubility" ? this.solubilityMineral : "",
            answer,
          ),
        (text) => host.copy(text),
      );
    this.solubilityWindow = windowOf("solubility");
    this.evaporationWindow = windowOf("evaporation");
    this.notes = document.createElement("div");
    this.notes.id = "notes";
    this.notes.className = "notes";
    this.useNote = document.createElement("div");
    this.useNote.id = "useNote";
    this.useNote.className = "notes";
    const buttons = document.createElement("div");
    buttons.className = "solution-buttons";
    this.copyButton = button("copyButton", "Copy", () => host.copy(this.text));
    this.copyButton.title = "Copies the results as tab-separated text.";
    this.useButton = button("useButton", "Use this ionic strength", () => host.useIonicStrength(this.useText));
    buttons.append(this.copyButton, this.useButton);
    this.client.prepend(form);
    this.client.append(this.notes, this.useNote, buttons);
    this.composition.addEventListener("input", () => {
      this.offerFormulas();
      // A selection would take the next key typed: the term at fault is selected only
      // where the error came from elsewhere (the equation, the temperature, A or B).
      this.compute(false);
    });
    this.composition.addEventListener("keydown", (event) => {
      if (event.key === "Enter") {
        this.selectFaultyTerm();
      }
    });
    this.scale.addEventListener("change", () => this.equationChanged());
    this.equation.addEventListener("change", () => this.equationChanged());
    this.temperature.addEventListener("input", () => {
      this.pitzerTemperature = this.temperature.value;
      this.compute();
    });
    this.client.addEventListener("contextmenu", (event) => this.openContextMenu(event));
    this.equationChanged();
  }

  // Every text that names the unit, and what the temperature box and Use do, follow
  // the equation chosen.
  private equationChanged(): void {
    const texts = this.host.equations.find(({ name }) => name === this.equation.value);
    if (texts === undefined) {
      return;
    }
    this.ionicStrengthLabel.textContent = texts.ionicStrengthLabel;
    texts.ionColumns.forEach((title, column) => {
      this.ionHeaders[column].textContent = title;
    });
    this.composition.title = this.host.scales.find(({ name }) => name === this.scale.value)?.help ?? texts.help;
    // The other equations take A and B from the main window, which may be of any
    // temperature: the box shows no number for them and says so.
    this.temperature.disabled = !texts.takesTemperature;
    this.temperature.value = texts.takesTemperature ? this.pitzerTemperature : "";
    this.temperature.placeholder = texts.takesTemperature ? "" : this.host.texts.temperatureUnused;
    this.mineralsPane.hidden = !texts.takesTemperature;
    for (const box of [this.osmoticCoefficient, this.waterActivity]) {
      box.hidden = !texts.takesTemperature;
      labelOf(box).hidden = !texts.takesTemperature;
    }
    this.useNote.textContent = texts.useNote;
    this.useNote.hidden = texts.useNote === "";
    this.useButton.title = texts.useNote;
    this.compute();
  }

  // The Debye-Hückel family reads no temperature of its own: its density is formed at
  // 25 °C, which the notes say.
  private input(): SolutionInput {
    const takesTemperature = this.host.equations.find(({ name }) => name === this.equation.value)?.takesTemperature;
    return {
      composition: this.composition.value,
      scale: this.scale.value,
      // The box is empty with the other equations; the plot's Pitzer curves read it.
      temperature: this.pitzerTemperature,
      temperatureGiven: takesTemperature === true,
    };
  }

  // A and B may have changed in the main window.
  override showInFront(): void {
    super.showInFront();
    this.compute();
    this.composition.focus();
  }

  // As the desktop's completer: the formulas the typed word begins, any case.
  private offerFormulas(): void {
    const text = this.composition.value;
    const cursor = this.composition.selectionEnd ?? text.length;
    const asked = ++this.formulasAsked;
    this.host.formulasFor(text.slice(0, cursor), this.equation.value, ({ wordStart, formulas }) => {
      if (asked === this.formulasAsked) {
        const options = formulas.map((formula) => new Option(formula, text.slice(0, wordStart) + formula + text.slice(cursor)));
        this.completions.replaceChildren(...options);
      }
    });
  }

  private compute(selectsFaultyTerm = true): void {
    const asked = ++this.asked;
    this.solubilityWindow.refresh();
    this.evaporationWindow.refresh();
    this.show({
      heading: "",
      ionicStrength: "",
      density: "",
      osmoticCoefficient: "",
      waterActivity: "",
      ions: [],
      salts: [],
      notes: [],
      minerals: [],
      supersaturatedMinerals: 0,
      mostSupersaturated: "",
      mineralNotes: [],
      text: "",
      prompt: "",
      error: "",
      errorStart: -1,
      errorLength: 0,
      useIonicStrength: "",
      useNote: this.useNote.textContent ?? "",
    });
    this.ask(asked, selectsFaultyTerm);
  }

  // One solution asked of the Worker at a time: a change while one is formed asks
  // again when it comes, so that keys typed fast queue no superseded solutions (with
  // Pitzer's equations each forms every mineral's SI) ahead of the windows' requests.
  private ask(asked: number, selectsFaultyTerm: boolean): void {
    if (this.computing) {
      this.askAgain = { selectsFaultyTerm };
      return;
    }
    this.computing = true;
    this.host.compute(this.input(), this.equation.value, (result) => {
      this.computing = false;
      const again = this.askAgain;
      this.askAgain = null;
      if (again !== null) {
        this.ask(this.asked, again.selectsFaultyTerm);
      } else if (asked === this.asked) {
        this.show(result, selectsFaultyTerm);
      }
    });
  }

  private show(result: SolutionResult, selectsFaultyTerm = false): void {
    this.ionicStrength.value = result.ionicStrength;
    this.density.value = result.density;
    this.useText = result.useIonicStrength;
    if (result.ionicStrength !== "") {
      this.useNote.textContent = result.useNote;
      this.useNote.hidden = result.useNote === "";
      this.useButton.title = result.useNote;
    }
    this.osmoticCoefficient.value = result.osmoticCoefficient;
    this.waterActivity.value = result.waterActivity;
    fillRows(this.ions, result.ions);
    fillRows(this.salts, result.salts);
    this.showMinerals(result);
    this.notes.classList.toggle("error", result.error !== "");
    this.notes.textContent = result.error || result.prompt || [result.heading, ...result.notes].join("\n");
    this.text = result.text;
    const computed = result.error === "" && result.ionicStrength !== "";
    this.copyButton.disabled = !computed;
    this.useButton.disabled = !computed;
    this.faultyTerm = result.errorStart < 0 ? null : [result.errorStart, result.errorStart + result.errorLength];
    if (selectsFaultyTerm) {
      this.selectFaultyTerm();
    }
  }

  private showMinerals(result: SolutionResult): void {
    fillRows(this.minerals, result.minerals, 2);
    Array.from(this.minerals.rows).forEach((row, index) => {
      if (index < result.supersaturatedMinerals) {
        row.classList.add("supersaturated");
        row.title = "supersaturated";
      }
    });
    const names = result.minerals.map(([name]) => name);
    this.chooseMineral(names.includes(this.chosenMineral) ? this.chosenMineral : (names[0] ?? ""));
    const most = result.mostSupersaturated === "" ? [] : [`Most supersaturated: ${result.mostSupersaturated}`];
    this.mineralNotes.textContent = [...most, ...result.mineralNotes].join("\n");
    this.mineralNotes.hidden = this.mineralNotes.textContent === "";
    this.solubilityButton.disabled = names.length === 0;
    this.evaporationButton.disabled = names.length === 0;
  }

  private chooseMineralAt(target: EventTarget | null): void {
    const row = target instanceof Element ? target.closest("tr") : null;
    if (row !== null && row.parentElement === this.minerals) {
      this.chooseMineral(row.cells[0]?.textContent ?? "");
    }
  }

  private chooseMineral(name: string): void {
    this.chosenMineral = name;
    for (const row of Array.from(this.minerals.rows)) {
      const chosen = row.cells[0]?.textContent === name;
      row.classList.toggle("chosen", chosen);
      row.setAttribute("aria-selected", String(chosen));
    }
  }

  private openSolubility(): void {
    this.solubilityMineral = this.chosenMineral;
    this.openBelowTheForm(this.solubilityWindow, 24);
  }

  private openEvaporation(): void {
    this.openBelowTheForm(this.evaporationWindow, 48);
  }

  // The first time below the composition and the fields, which stay in sight to be
  // typed in while the window follows them.
  private openBelowTheForm(opened: MineralTextWindow, indent: number): void {
    const form = this.client.querySelector(".solution-form") as HTMLElement;
    const below = form.getBoundingClientRect().bottom - this.dialog.getBoundingClientRect().top;
    opened.placeFirstAt(this.dialog.offsetLeft + indent, this.dialog.offsetTop + below);
    opened.showInFront();
  }

  private openContextMenu(event: MouseEvent): void {
    // The composition box keeps the browser's own menu, with its Paste.
    if (event.target instanceof HTMLInputElement && !event.target.readOnly) {
      return;
    }
    event.preventDefault();
    this.chooseMineralAt(event.target);
    const computed = !this.copyButton.disabled;
    const items: MenuItem[] = [
      { label: "Copy", accessKey: "C", id: "solutionCopyItem", disabled: !computed, action: () => this.host.copy(this.text) },
      { label: "Save…", accessKey: "S", id: "solutionSaveItem", disabled: !computed, action: () => this.host.save(this.text) },
    ];
    if (!this.mineralsPane.hidden) {
      const noMinerals = this.solubilityButton.disabled;
      items.push(
        { separator: true },
        { label: this.host.texts.solubilityItem, id: "solubilityItem", disabled: noMinerals, action: () => this.openSolubility() },
        { label: this.host.texts.evaporationItem, id: "evaporationItem", disabled: noMinerals, action: () => this.openEvaporation() },
      );
    }
    items.push(
      { separator: true },
      { label: "Plot against concentration…", id: "plotAction", accessKey: "p", action: () => this.host.plot(this.input()) },
    );
    new PopupMenu(items, "SolutionMenu", this.client).openAt(event.clientX, event.clientY);
  }

  private selectFaultyTerm(): void {
    if (this.faultyTerm !== null) {
      this.composition.setSelectionRange(...this.faultyTerm);
    }
  }

  private addRow<T extends HTMLElement>(form: HTMLElement, caption: string, control: T, id: string): T {
    const label = document.createElement("label");
    label.textContent = caption;
    label.htmlFor = id;
    control.id = id;
    form.append(label, control);
    return control;
  }

  private addTable(parent: HTMLElement, id: string, headers: string[]): HTMLTableSectionElement {
    const table = document.createElement("table");
    table.id = id;
    table.className = "solution-table";
    const head = table.createTHead().insertRow();
    for (const header of headers) {
      const cell = document.createElement("th");
      cell.textContent = header;
      head.append(cell);
    }
    const body = table.createTBody();
    // The table scrolls in a view of its own, so that the window keeps its notes and
    // buttons in sight.
    const view = document.createElement("div");
    view.className = "solution-table-view";
    view.append(table);
    parent.append(view);
    return body;
  }
}

function labelOf(control: HTMLElement): HTMLLabelElement {
  const label = control.previousElementSibling;
  if (!(label instanceof HTMLLabelElement)) {
    throw new Error(`no label before ${control.id}`);
  }
  return label;
}

// Names and formulas (the first `wordColumns`) read from the left, numbers from the right.
function fillRows(body: HTMLTableSectionElement, rows: string[][], wordColumns = 1): void {
  body.replaceChildren();
  for (const texts of rows) {
    const row = body.insertRow();
    texts.forEach((text, column) => {
      const cell = row.insertCell();
      cell.textContent = text;
      cell.className = column < wordColumns ? "text" : "number";
    });
  }
}

function button(id: string, caption: string, action: () => void): HTMLButtonElement {
  const element = document.createElement("button");
  element.type = "button";
  element.id = id;
  element.textContent = caption;
  element.addEventListener("click", action);
  return element;
}
