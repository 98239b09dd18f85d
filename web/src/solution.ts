// SPDX-License-Identifier: GPL-3.0-or-later
// The Solution window: a composition typed as a chemist writes it, its ionic strength,
// every ion's γ and each salt's mean γ± by the chosen equation, computed by the core
// (calc/chem/solution) as the user types, with the main window's A and B, or by Pitzer's
// equations in mol/kg at the window's temperature, with φ and a_w. Every text that
// names the unit of the results follows the chosen equation, as the core forms it;
// the composition is typed in mol/L of solution or mol/kg of water whatever the
// equation, converted through the density, which is shown. "Use this ionic strength"
// puts the ionic strength in mol/L into Ionic_Strength as if typed. The context menu
// opens the plot against concentration (./curve).

import type {
  EquationTexts,
  FormulaCompletion,
  ScaleTexts,
  SolutionInput,
  SolutionResult,
  SolutionTexts,
} from "./protocol";
import { labelled } from "./elements";
import { PopupMenu } from "./menu";
import { FloatingWindow } from "./textwindow";

export interface SolutionHost {
  equations: EquationTexts[];
  // The core's formulas that complete the word that ends the text before the cursor.
  formulasFor(beforeCursor: string, answer: (completion: FormulaCompletion) => void): void;
  texts: SolutionTexts;
  scales: ScaleTexts[];
  compute(input: SolutionInput, equation: string, answer: (result: SolutionResult) => void): void;
  plot(input: SolutionInput): void;
  copy(text: string): void;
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
  private readonly notes: HTMLElement;
  private readonly useNote: HTMLElement;
  private readonly copyButton: HTMLButtonElement;
  private readonly useButton: HTMLButtonElement;
  private readonly completions: HTMLDataListElement;
  private text = "";
  private useText = ""; // the ionic strength in mol/L that Use puts into the main window
  private faultyTerm: [number, number] | null = null; // of the composition error shown
  private asked = 0;
  private formulasAsked = 0;

  constructor(private readonly host: SolutionHost) {
    super("SolutionWindow", "Solution", 520, 600);
    this.client.classList.add("solution");
    const form = document.createElement("div");
    form.className = "solution-form";
    this.composition = labelled(form, "Composition:", document.createElement("input"), "composition");
    this.composition.placeholder = host.texts.example;
    this.composition.spellcheck = false;
    this.composition.autocomplete = "off";
    // The browser's own suggestion list, filled with the core's formulas that begin
    // as the word before the cursor does, each in place of that word.
    this.completions = document.createElement("datalist");
    this.completions.id = "compositionFormulas";
    this.composition.setAttribute("list", this.completions.id);
    form.append(this.completions);
    this.scale = labelled(form, host.texts.scaleLabel, document.createElement("select"), "scale");
    for (const { name, choice } of host.scales) {
      this.scale.add(new Option(choice, name));
    }
    this.equation = labelled(form, "Equation:", document.createElement("select"), "equation");
    for (const { name, choice } of host.equations) {
      this.equation.add(new Option(choice, name));
    }
    this.temperature = labelled(form, host.texts.temperatureLabel, document.createElement("input"), "temperature");
    this.temperature.value = host.texts.startTemperature;
    this.temperature.title = host.texts.temperatureHelp;
    this.ionicStrength = labelled(form, "", document.createElement("input"), "ionicStrength");
    this.ionicStrength.readOnly = true;
    this.ionicStrengthLabel = labelOf(this.ionicStrength);
    this.density = labelled(form, host.texts.densityLabel, document.createElement("input"), "density");
    this.density.readOnly = true;
    this.osmoticCoefficient = labelled(form, host.texts.osmoticCoefficientLabel, document.createElement("input"), "osmoticCoefficient");
    this.osmoticCoefficient.readOnly = true;
    this.waterActivity = labelled(form, host.texts.waterActivityLabel, document.createElement("input"), "waterActivity");
    this.waterActivity.readOnly = true;
    this.ions = this.addTable("ions", host.equations[0]?.ionColumns ?? []);
    this.ionHeaders = Array.from(this.ions.parentElement?.querySelectorAll("th") ?? []);
    this.salts = this.addTable("salts", host.texts.saltColumns);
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
    // The text boxes keep the browser's own menu, with Copy and Paste.
    this.client.addEventListener("contextmenu", (event) => {
      if (event.target instanceof HTMLInputElement) {
        return;
      }
      event.preventDefault();
      new PopupMenu(
        [{ label: "Plot against concentration…", id: "plotAction", accessKey: "p", action: () => host.plot(this.input()) }],
        "SolutionMenu",
        this.client,
      ).openAt(event.clientX, event.clientY);
    });
    this.temperature.addEventListener("input", () => this.compute());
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
    this.temperature.disabled = !texts.takesTemperature;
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
      temperature: this.temperature.value,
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
    this.host.formulasFor(text.slice(0, cursor), ({ wordStart, formulas }) => {
      if (asked === this.formulasAsked) {
        const options = formulas.map((formula) => new Option(formula, text.slice(0, wordStart) + formula + text.slice(cursor)));
        this.completions.replaceChildren(...options);
      }
    });
  }

  private compute(selectsFaultyTerm = true): void {
    const asked = ++this.asked;
    this.show({
      heading: "",
      ionicStrength: "",
      density: "",
      osmoticCoefficient: "",
      waterActivity: "",
      ions: [],
      salts: [],
      notes: [],
      text: "",
      prompt: "",
      error: "",
      errorStart: -1,
      errorLength: 0,
      useIonicStrength: "",
      useNote: this.useNote.textContent ?? "",
    });
    this.host.compute(this.input(), this.equation.value, (result) => {
      if (asked === this.asked) {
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

  private selectFaultyTerm(): void {
    if (this.faultyTerm !== null) {
      this.composition.setSelectionRange(...this.faultyTerm);
    }
  }

  private addTable(id: string, headers: string[]): HTMLTableSectionElement {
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
    this.client.append(view);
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

function fillRows(body: HTMLTableSectionElement, rows: string[][]): void {
  body.replaceChildren();
  for (const texts of rows) {
    const row = body.insertRow();
    texts.forEach((text, column) => {
      const cell = row.insertCell();
      cell.textContent = text;
      cell.className = column === 0 ? "text" : "number";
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
