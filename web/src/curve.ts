// SPDX-License-Identifier: GPL-3.0-or-later
// The Solution window's plot against concentration, as the desktop's: each salt's
// mean activity coefficient on the molal scale against its molality, from 0 to a top
// factor times the typed concentrations, by one equation or every one, over the
// measured values the program ships; the Debye-Hückel family's y± converted to γ±
// by the core, the range beyond each of their usual ranges shaded; φ and a_w by
// Pitzer's equations on a second tab. The rows are the core's, formed in the Worker.

import uPlot from "uplot";
import type { CurveReply, EquationTexts, PageTexts, SolutionInput } from "./protocol";
import { labelled } from "./elements";
import { PopupMenu } from "./menu";
import { copyPng, savePng } from "./image";
import { FloatingWindow } from "./textwindow";

const chartWidth = 640;
const chartHeight = 340;
const every = "every";
const redrawPause = 250; // ms
// One colour per equation in the list's order, as the desktop's.
const colors = ["#1f4e9c", "#8c564b", "#2ca02c", "#d08c00", "#c0182a"];

export interface CurveHost {
  equations: EquationTexts[];
  texts: PageTexts;
  separator: string;
  compute(input: SolutionInput, equations: string[], top: string, answer: (reply: CurveReply) => void): void;
  report(message: string): void;
}

interface Drawn {
  label: string;
  color: string;
  points: boolean; // measured: points, no line
  xs: number[];
  ys: number[];
}

export class CurveWindow extends FloatingWindow {
  private input: SolutionInput | null = null;
  private readonly top: HTMLInputElement;
  private readonly equation: HTMLSelectElement;
  private readonly tabs: HTMLButtonElement[];
  private readonly areas: HTMLElement[];
  private readonly legend: HTMLElement;
  private readonly notes: HTMLElement;
  private readonly title: HTMLElement;
  private charts: uPlot[] = [];
  private shading: number[] = []; // where each shaded equation leaves its range
  private asked = 0;
  private pendingRedraw = 0;

  constructor(private readonly host: CurveHost) {
    // The chart and the window's own margins, the form, the tabs, the title and a few
    // lines of legend and notes.
    super("CurveWindow", "Plot against concentration", chartWidth + 20, chartHeight + 260);
    this.client.classList.add("plot", "curve-window");
    const form = document.createElement("div");
    form.className = "solution-form";
    this.top = labelled(form, "Up to (× the typed concentrations):", document.createElement("input"), "top");
    this.top.value = "2";
    this.top.title = "The curve runs from 0 to this factor times the typed concentrations.";
    this.equation = labelled(form, "Equation:", document.createElement("select"), "curveEquation");
    this.equation.add(new Option("Every equation", every));
    for (const { name, choice } of host.equations) {
      this.equation.add(new Option(choice, name));
    }
    const tabBar = document.createElement("div");
    tabBar.className = "curve-tabs";
    tabBar.setAttribute("role", "tablist");
    this.tabs = ["γ±", "φ and a_w"].map((caption, index) => {
      const tab = document.createElement("button");
      tab.type = "button";
      tab.setAttribute("role", "tab");
      tab.id = index === 0 ? "gammaTab" : "osmoticTab";
      tab.textContent = caption;
      tab.addEventListener("click", () => this.showTab(index));
      tabBar.append(tab);
      return tab;
    });
    this.title = document.createElement("div");
    this.title.className = "plot-title";
    this.title.id = "CurveTitle";
    this.areas = ["gammaChart", "osmoticChart"].map((id) => {
      const area = document.createElement("div");
      area.id = id;
      area.tabIndex = 0;
      area.addEventListener("contextmenu", (event) => {
        event.preventDefault();
        this.openMenu(area, event.clientX, event.clientY);
      });
      area.addEventListener("keydown", (event) => {
        if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === "c") {
          event.preventDefault();
          void this.copyImage();
        }
      });
      return area;
    });
    this.legend = document.createElement("div");
    this.legend.className = "plot-legend curve-legend";
    this.legend.id = "CurveLegend";
    this.notes = document.createElement("div");
    this.notes.className = "notes";
    this.notes.id = "curveNotes";
    this.client.append(form, tabBar, this.title, ...this.areas, this.legend, this.notes);
    // Drawn anew as the top is typed, as the Solution window computes, once the keys pause.
    this.top.addEventListener("input", () => {
      window.clearTimeout(this.pendingRedraw);
      this.pendingRedraw = window.setTimeout(() => this.redraw(), redrawPause);
    });
    this.equation.addEventListener("change", () => this.redraw());
    this.showTab(0);
  }

  showFor(input: SolutionInput): void {
    this.input = input;
    super.showInFront();
    this.redraw();
    this.top.focus();
  }

  private showTab(index: number): void {
    this.tabs.forEach((tab, at) => tab.setAttribute("aria-selected", String(at === index)));
    this.areas.forEach((area, at) => (area.hidden = at !== index));
  }

  private openMenu(area: HTMLElement, x: number, y: number): void {
    new PopupMenu(
      [
        { label: "Save Image…", id: "saveImageAction", accessKey: "s", action: () => this.saveImage() },
        { label: "Copy Image", id: "copyImageAction", accessKey: "c", detail: "Ctrl+C", action: () => void this.copyImage() },
      ],
      "CurveMenu",
      area,
    ).openAt(x, y);
  }

  private shownChart(): uPlot | undefined {
    return this.charts[this.areas.findIndex((area) => !area.hidden)];
  }

  private image(): HTMLCanvasElement {
    const chart = this.shownChart()?.ctx.canvas;
    const image = document.createElement("canvas");
    image.width = chart?.width ?? chartWidth;
    image.height = chart?.height ?? chartHeight;
    const context = image.getContext("2d");
    if (context) {
      context.fillStyle = "white";
      context.fillRect(0, 0, image.width, image.height);
      if (chart) {
        context.drawImage(chart, 0, 0);
      }
    }
    return image;
  }

  private saveImage(): void {
    savePng(this.image(), "ionetta-curve.png", (message) => this.host.report(message));
  }

  private copyImage(): Promise<void> {
    return copyPng(this.image(), this.host.texts.copyImageRefused, (message) => this.host.report(message));
  }

  private redraw(): void {
    if (this.input === null) {
      return;
    }
    const chosen = this.equation.value;
    const equations = this.host.equations.map(({ name }) => name).filter((name) => chosen === every || chosen === name);
    const asked = ++this.asked;
    this.host.compute(this.input, equations, this.top.value, (reply) => {
      if (asked === this.asked) {
        this.draw(reply);
      }
    });
  }

  private draw(reply: CurveReply): void {
    for (const chart of this.charts) {
      chart.destroy();
    }
    this.charts = [];
    this.legend.replaceChildren();
    this.notes.classList.toggle("error", reply.error !== "");
    if (reply.error !== "") {
      this.notes.textContent = reply.error;
      return;
    }
    const input = this.input;
    const scaleWords = input?.scale === "molal" ? "mol/kg of water" : "mol/L of solution";
    this.title.textContent = `${input?.composition ?? ""} (typed in ${scaleWords}), γ± against molality`;
    const drawn: Drawn[] = [];
    const notes: string[] = [];
    this.shading = [];
    const shadedRanges: string[] = [];
    for (const curve of reply.curves) {
      const color = colors[this.host.equations.findIndex(({ name }) => name === curve.equation)] ?? "black";
      curve.salts.forEach((salt, index) => {
        const pairs = curve.molalities[index]
          .map((m, row) => [m, curve.molalMeanGammas[index][row]])
          .filter(([m, y]) => Number.isFinite(m) && Number.isFinite(y));
        const label = (curve.salts.length > 1 ? `${salt}, ` : "") + curve.title + (curve.molar ? " (y± as γ±)" : "");
        drawn.push({ label, color, points: false, xs: pairs.map(([m]) => m), ys: pairs.map(([, y]) => y) });
      });
      const leaves = curve.ionicStrengths.findIndex((i) => i > curve.usualRangeEnd);
      if (curve.molar && leaves >= 0 && Number.isFinite(curve.molalities[0][leaves])) {
        this.shading.push(curve.molalities[0][leaves]);
        const end = String(curve.usualRangeEnd).replace(".", this.host.separator);
        shadedRanges.push(`${curve.title} I > ${end} ${curve.unit}`);
      }
    }
    const xHigh = Math.max(0, ...drawn.flatMap(({ xs }) => xs));
    let measuredHigh = 0;
    reply.measured.forEach((series, index) => {
      const kept = series.molalities.map((m, at) => [m, series.meanGammas[at]]).filter(([m]) => m <= xHigh);
      measuredHigh = Math.max(measuredHigh, ...kept.map(([, y]) => y));
      drawn.push({
        label: `${series.source}, measured at 25 °C`,
        color: index === 0 ? "black" : "white",
        points: true,
        xs: kept.map(([m]) => m),
        ys: kept.map(([, y]) => y),
      });
      notes.push(series.citation);
    });
    if (shadedRanges.length > 0) {
      notes.unshift(`Shaded beyond the usual range: ${shadedRanges.join("; ")}.`);
    }
    this.notes.textContent = notes.join("\n");
    const yHigh = measuredHigh > 0 ? 1.3 * measuredHigh : Math.max(1, ...drawn.flatMap(({ ys }) => ys));
    const gammaLabel = "Mean activity coefficient γ± (molal scale)";
    this.charts.push(this.chart(this.areas[0], drawn, "Molality m (mol/kg of water)", gammaLabel, [0, xHigh], [0, yHigh], true));
    // The measured values first, so that a mixture's long list of curves scrolls below them.
    const measuredFirst = [...drawn.filter(({ points }) => points), ...drawn.filter(({ points }) => !points)];
    for (const { label, color, points } of measuredFirst) {
      const entry = document.createElement("span");
      entry.className = points ? "measured" : "curve";
      entry.style.setProperty("--color", color);
      entry.textContent = label;
      this.legend.append(entry);
    }

    const pitzer = reply.curves.find(({ molar }) => !molar);
    this.tabs[1].disabled = pitzer === undefined;
    if (pitzer === undefined) {
      this.showTab(0);
      return;
    }
    const m = pitzer.molalities[0];
    const osmotic: Drawn[] = [
      { label: "osmotic coefficient φ", color: colors[4], points: false, xs: m, ys: pitzer.osmoticCoefficients },
      { label: "water activity a_w", color: colors[0], points: false, xs: m, ys: pitzer.waterActivities },
    ];
    const all = [...pitzer.osmoticCoefficients, ...pitzer.waterActivities];
    const xLabel = `Molality of ${pitzer.salts[0]} (mol/kg of water)`;
    const yRange: [number, number] = [Math.min(...all) * 0.95, Math.max(...all) * 1.05];
    this.charts.push(this.chart(this.areas[1], osmotic, xLabel, "φ, a_w", [0, Math.max(...m)], yRange, false));
  }

  // Every series on one x: the union of their abscissae, each series empty elsewhere.
  private chart(
    area: HTMLElement,
    drawn: Drawn[],
    xLabel: string,
    yLabel: string,
    x: [number, number],
    y: [number, number],
    shaded: boolean,
  ): uPlot {
    const xs = Array.from(new Set(drawn.flatMap((series) => series.xs))).sort((a, b) => a - b);
    const at = new Map(xs.map((value, index) => [value, index]));
    const columns = drawn.map((series) => {
      const column: (number | null)[] = new Array<number | null>(xs.length).fill(null);
      series.xs.forEach((value, index) => (column[at.get(value) ?? 0] = series.ys[index]));
      return column;
    });
    // What each series draws, by its legend's name, for whoever reads the page's
    // elements rather than its pixels (a screen reader's user, a test).
    area.dataset.series = JSON.stringify(drawn.map(({ label, xs, ys }) => ({ label, xs, ys })));
    const numbers = new Intl.NumberFormat("en-US", {
      maximumSignificantDigits: this.host.texts.plotTickDigits,
      useGrouping: false,
    });
    const ticks = (_: uPlot, values: number[]) => values.map((value) => numbers.format(value).replace(".", this.host.separator));
    return new uPlot(
      {
        width: chartWidth,
        height: chartHeight,
        legend: { show: false },
        cursor: { show: false },
        scales: { x: { time: false, range: x }, y: { range: y } },
        axes: [
          { label: xLabel, values: ticks },
          { label: yLabel, values: ticks, size: 60 },
        ],
        series: [
          {},
          ...drawn.map((series) =>
            series.points
              ? {
                  label: series.label,
                  stroke: "black",
                  paths: () => null,
                  points: { show: true, size: 7, width: 1, stroke: "black", fill: series.color },
                }
              : { label: series.label, stroke: series.color, width: 1.8, spanGaps: true, points: { show: false } },
          ),
        ],
        hooks: shaded ? { drawClear: [(chart) => this.shade(chart, x[1])] } : {},
      },
      [xs, ...columns] as uPlot.AlignedData,
      area,
    );
  }

  // Grey as on the plot against ionic strength, the shades adding up where several
  // equations have left their ranges.
  private shade(chart: uPlot, to: number): void {
    const context = chart.ctx;
    context.save();
    context.fillStyle = "rgba(128, 128, 128, 0.13)";
    const right = chart.valToPos(to, "x", true);
    for (const from of this.shading) {
      const left = chart.valToPos(from, "x", true);
      context.fillRect(left, chart.bbox.top, right - left, chart.bbox.height);
    }
    context.restore();
  }
}
