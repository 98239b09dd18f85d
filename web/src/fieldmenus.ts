// SPDX-License-Identifier: GPL-3.0-or-later
// The context menus of the ion and water fields, as the desktop's: zvalue and Radius
// offer Kielland's table of ions, ParamA and ParamB the A and B of water from 0 to
// 100 °C and the Temperature dialog, Ionic_Strength the Solution window. A choice
// sets both texts of its pair as typing them would; nothing is computed until a
// command runs. Every text, and the reading of a typed temperature, is the core's.

import { byId } from "./elements";
import { PopupMenu, type MenuItem } from "./menu";
import type { IonItem, PageTexts, WaterItem } from "./protocol";

// What the core gave at start for the menus.
export interface FieldMenuTexts {
  ions: IonItem[];
  ionGroups: Array<{ charge: number; title: string }>; // the Ion menu's submenus in order
  ionNote: string; // the line under the Ion menu
  water: WaterItem[];
  page: PageTexts;
}

// What the menus ask of the page: the core's A and B for a typed temperature (or
// its error box), and the Solution window.
export interface FieldMenuHost {
  readTemperature(temperature: string): void;
  showSolution(): void;
}

export class FieldMenus {
  // The Temperature dialog's text, kept from one opening to the next.
  private lastTemperature: string;

  constructor(
    private readonly texts: FieldMenuTexts,
    private readonly host: FieldMenuHost,
  ) {
    this.lastTemperature = texts.page.startTemperature;
    byId("TemperaturePrompt").textContent = texts.page.temperaturePrompt;
    byId("TemperatureCaption").textContent = texts.page.waterMenuTitle;
    for (const [id, tooltip] of Object.entries(texts.page.tooltips)) {
      byId(id).title = tooltip;
    }
    for (const id of ["zvalue", "Radius"]) {
      this.install(id, () => this.ionMenu());
    }
    for (const id of ["ParamA", "ParamB"]) {
      this.install(id, () => this.waterMenu());
    }
    this.install("Ionic_Strength", () => [
      { label: texts.page.fromSolutionItem, id: "fromSolution", action: () => host.showSolution() },
    ]);
  }

  private install(id: string, items: () => MenuItem[]): void {
    byId(id).addEventListener("contextmenu", (event) => {
      event.preventDefault();
      new PopupMenu(items(), "FieldMenu").openAt(event.clientX, event.clientY);
    });
  }

  private ionMenu(): MenuItem[] {
    const groups: MenuItem[] = this.texts.ionGroups.map(({ charge, title }) => ({
      label: title,
      items: this.texts.ions
        .filter((ion) => ion.charge === charge)
        .map((ion) => ({ label: ion.label, detail: ion.sizeDetail, action: () => this.chooseIon(ion) })),
    }));
    const note = { label: this.texts.ionNote, disabled: true };
    return [{ label: this.texts.page.ionMenuTitle, items: [...groups, { separator: true }, note] }];
  }

  private waterMenu(): MenuItem[] {
    const items: MenuItem[] = this.texts.water.map((water) => ({
      label: water.label,
      detail: water.detail,
      action: () => setWater(water.a, water.b),
    }));
    items.push({ separator: true }, { label: this.texts.page.temperatureItem, action: () => this.askTemperature() });
    return [{ label: this.texts.page.waterMenuTitle, items }];
  }

  private chooseIon(ion: IonItem): void {
    setAsTyped(byId("zvalue", HTMLInputElement), ion.chargeText);
    setAsTyped(byId("Radius", HTMLInputElement), ion.sizeText);
  }

  private askTemperature(): void {
    const dialog = byId("TemperatureDialog", HTMLDialogElement);
    const input = byId("TemperatureValue", HTMLInputElement);
    input.value = this.lastTemperature;
    dialog.returnValue = "";
    dialog.showModal();
    input.select();
    // The core reads the text as it reads a field's, and says what is wrong with it.
    dialog.onclose = () => {
      if (dialog.returnValue !== "ok") {
        return;
      }
      this.lastTemperature = input.value;
      this.host.readTemperature(input.value);
    };
  }
}

// A and B of water into their two fields, as typed.
export function setWater(a: string, b: string): void {
  setAsTyped(byId("ParamA", HTMLInputElement), a);
  setAsTyped(byId("ParamB", HTMLInputElement), b);
}

// Replaces the whole text as typing over a selection does, so that the browser's
// undo takes it back.
export function setAsTyped(edit: HTMLInputElement, text: string): void {
  edit.focus();
  edit.select();
  if (!document.execCommand("insertText", false, text)) {
    edit.value = text;
  }
  edit.setSelectionRange(0, 0);
}
