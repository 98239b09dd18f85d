// SPDX-License-Identifier: GPL-3.0-or-later
// The plot window: γ against the ionic strength of the table's rows, with the range
// beyond the equation's usual use shaded, drawn with uPlot. The series is the
// core's reading of the table (plotdata/plotseries), decimated to the screen's
// columns; its frame, title and legend follow the core's plot rules (plotdata/plotframe).

import uPlot from "uplot";
import type { PageTexts, Reply } from "./protocol";
import { PopupMenu } from "./menu";
import { copyPng, savePng } from "./image";
import { FloatingWindow } from "./textwindow";

type PlotReply = Reply & { kind: "plot" };

const chartWidth = 640;
const chartHeight = 420;

export class PlotWindow extends FloatingWindow {
  private chart: uPlot | null = null;
  private stale = true;
  private readonly title: HTMLElement;
  private readonly area: HTMLElement;
  private readonly curveName: HTMLElement;
  private readonly shadingName: HTMLElement;
  private shading = { from: 0, to: 0, shown: false };

  constructor(
    private readonly read: (columns: number, answer: (reply: PlotReply) => void) => void,
    private readonly report: (message: string) => void,
    private readonly separator: string,
    private readonly texts: PageTexts,
  ) {
    super("PlotWindow", "Activity coefficient against ionic strength", chartWidth, chartHeight + 56);
    this.client.classList.add("plot");
    this.title = document.createElement("div");
    this.title.className = "plot-title";
    this.title.id = "PlotTitle";
    this.area = document.createElement("div");
    this.area.id = "chartView";
    const legend = document.createElement("div");
    legend.className = "plot-legend";
    this.curveName = document.createElement("span");
    this.curveName.className = "curve";
    this.curveName.id = "PlotCurveName";
    this.shadingName = document.createElement("span");
    this.shadingName.className = "shading";
    this.shadingName.textContent = texts.usualRangeLegend;
    legend.append(this.curveName, this.shadingName);
    this.client.append(this.title, this.area, legend);
    this.area.tabIndex = 0;
    this.area.addEventListener("contextmenu", (event) => {
      event.preventDefault();
      this.openMenu(event.clientX, event.clientY);
    });
    this.area.addEventListener("keydown", (event) => this.key(event));
  }

  // The desktop plot's context menu: Save Image… and Copy Image (Ctrl+C).
  private openMenu(x: number, y: number): void {
    new PopupMenu(
      [
        { label: "Save Image…", id: "saveImageAction", accessKey: "s", action: () => this.saveImage() },
        { label: "Copy Image", id: "copyImageAction", accessKey: "c", detail: "Ctrl+C", action: () => void this.copyImage() },
      ],
      "PlotMenu",
      this.area,
    ).openAt(x, y);
  }

  private key(event: KeyboardEvent): void {
    if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === "c") {
      event.preventDefault();
      void this.copyImage();
    } else if (event.key === "ContextMenu" || (event.shiftKey && event.key === "F10")) {
      event.preventDefault();
      const box = this.area.getBoundingClientRect();
      this.openMenu(box.left + 8, box.top + 8);
    }
  }

  private saveImage(): void {
    savePng(this.image(), "ionetta-plot.png", (message) => this.report(message));
  }

  private copyImage(): Promise<void> {
    return copyPng(this.image(), this.texts.copyImageRefused, (message) => this.report(message));
  }

  // The plot as shown: its title above the chart, on white, at the screen's pixel ratio.
  private image(): HTMLCanvasElement {
    const chart = this.chart?.ctx.canvas;
    const ratio = devicePixelRatio;
    const titleHeight = Math.round(28 * ratio);
    const image = document.createElement("canvas");
    image.width = chart?.width ?? Math.round(chartWidth * ratio);
    image.height = (chart?.height ?? Math.round(chartHeight * ratio)) + titleHeight;
    const context = image.getContext("2d");
    if (context) {
      context.fillStyle = "white";
      context.fillRect(0, 0, image.width, image.height);
      context.fillStyle = "black";
      context.font = `${Math.round(13 * ratio)}px sans-serif`;
      context.textAlign = "center";
      context.textBaseline = "middle";
      context.fillText(this.title.textContent ?? "", image.width / 2, titleHeight / 2);
      if (chart) {
        context.drawImage(chart, 0, titleHeight);
      }
    }
    return image;
  }

  override showInFront(): void {
    super.showInFront();
    if (this.stale) {
      this.refresh();
    }
    this.area.focus();
  }

  // A command has changed the table: the plot follows at once while shown.
  tableChanged(): void {
    this.stale = true;
    if (this.dialog.open) {
      this.refresh();
    }
  }

  private refresh(): void {
    this.stale = false;
    const columns = Math.max(1024, Math.ceil(screen.width * devicePixelRatio));
    this.read(columns, (reply) => this.draw(reply));
  }

  private draw(reply: PlotReply): void {
    this.title.textContent = reply.title;
    this.curveName.textContent = reply.curveName;
    const count = reply.xy.length / 2;
    const xs = new Float64Array(count);
    const ys = new Float64Array(count);
    for (let i = 0; i < count; ++i) {
      xs[i] = reply.xy[2 * i];
      ys[i] = reply.xy[2 * i + 1];
    }
    const { x, y, shaded, shading } = reply.frame;
    this.shading = { from: shading.low, to: shading.high, shown: shaded };
    this.shadingName.hidden = !shaded;
    // The ticks' numbers with the page's separator, whatever the browser's language.
    const numbers = new Intl.NumberFormat("en-US", {
      maximumSignificantDigits: this.texts.plotTickDigits,
      useGrouping: false,
    });
    const ticks = (_: uPlot, values: number[]) =>
      values.map((value) => numbers.format(value).replace(".", this.separator));
    this.chart?.destroy();
    this.chart = new uPlot(
      {
        width: chartWidth,
        height: chartHeight,
        legend: { show: false },
        cursor: { show: false },
        scales: {
          x: { time: false, range: [x.low, x.high] },
          y: { range: [y.low, y.high] },
        },
        axes: [
          { label: "Ionic strength (mol/L)", values: ticks },
          { label: "Activity coefficient γ", values: ticks, size: 60 },
        ],
        series: [{}, { stroke: "rgb(0, 0, 192)", width: 1.5, points: { show: false } }],
        hooks: { drawClear: [(chart) => this.shade(chart)] },
      },
      [Array.from(xs), Array.from(ys)],
      this.area,
    );
  }

  private shade(chart: uPlot): void {
    if (!this.shading.shown) {
      return;
    }
    const left = chart.valToPos(this.shading.from, "x", true);
    const right = chart.valToPos(this.shading.to, "x", true);
    const context = chart.ctx;
    context.save();
    context.fillStyle = "rgba(128, 128, 128, 0.19)";
    context.fillRect(left, chart.bbox.top, right - left, chart.bbox.height);
    context.restore();
  }
}
