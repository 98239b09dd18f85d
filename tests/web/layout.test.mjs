// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a person sees it, in each engine: every menu, submenu, window and
// dialog opened by clicks and keys, and where its texts land measured (layout.mjs):
// no text drawn over another, none cut off or out of its item, every window on a
// 1280×800 screen with its buttons in sight. The menus are measured again at 200 %
// zoom. A screenshot of each is kept, to be looked at.

import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { engines, openBrowser } from "./browser.mjs";
import { placeFaults, textFaults } from "./layout.mjs";

const screenshots = process.env.IONETTA_SCREENSHOTS ?? "build-web/screenshots";
// The screen the windows must fit, in device pixels.
const screen = { width: 1280, height: 800 };
// The three labels of the designed equation, drawn over one another as the desktop's are.
const equationLabels = ["Label5", "Label4", "Label6"];
const seawater = "0.4860 NaCl 0.0547 MgCl2 0.0293 MgSO4 0.0107 CaSO4 0.0106 KCl 0.0024 NaHCO3";

// Measures what is open now as one layer of the page, and keeps its screenshot.
class Looker {
  constructor(page, prefix) {
    this.page = page;
    this.prefix = prefix;
    this.faults = [];
    this.shots = 0;
  }

  async look(what, selector, { place = true, designedOverlaps = [] } = {}) {
    await this.page.waitForSelector(selector);
    const zoom = this.page.browser.zoom;
    const found = [...(await this.page.evaluate(textFaults, selector, designedOverlaps))];
    // At a larger zoom a long list may be taller than the view, and scrolls as a
    // desktop menu taller than the screen does: its place is measured at 100 %.
    if (place && zoom === 1) {
      found.push(...(await this.page.evaluate(placeFaults, selector, screen.width / zoom, screen.height / zoom)));
    }
    this.faults.push(...found.map((fault) => `${what}: ${fault}`));
    const file = `${this.prefix}-${String(++this.shots).padStart(2, "0")}-${what.replaceAll("−", "-").replace(/[^A-Za-z0-9+-]+/g, "_")}.png`;
    await this.page.screenshot(join(screenshots, file));
  }
}

async function openFieldMenu(page, field) {
  await page.click(`#${field}`, { button: "right" });
  await page.waitForSelector("#FieldMenu");
}

// A click on the main window's caption-like text, away from every control.
async function clickAway(page) {
  await page.click("#Label11");
  await page.waitFor(() => document.querySelector(".menu") === null);
}

async function itemTexts(page, selector) {
  return page.evaluate(
    (css) => [...document.querySelectorAll(css)].filter((item) => item.getAttribute("aria-haspopup") === "menu").map((item) => item.textContent),
    selector,
  );
}

// Every menu and submenu of the page, measured.
async function lookAtMenus(page, looker) {
  await page.click("#File1");
  await looker.look("File menu", "#File1Menu");
  await page.press("Escape");

  await page.click("#StringGrid1 .grid-cell.current", { button: "right" });
  await looker.look("grid menu", "#gridMenu");
  await page.press("Escape");

  // The ion lists by keys: where the view is narrow a list covers the charges beside
  // it, and the keys reach each charge all the same.
  for (const field of ["zvalue", "Radius"]) {
    await openFieldMenu(page, field);
    await looker.look(`${field} menu`, "#FieldMenu");
    await page.press("ArrowRight");
    await page.waitFor(() => document.activeElement?.closest(".menu")?.id === "FieldMenu-sub");
    await looker.look(`${field} ion charges`, "#FieldMenu-sub");
    const groups = await itemTexts(page, "#FieldMenu-sub .item");
    for (const [index, group] of groups.entries()) {
      assert.equal(await page.evaluate(() => document.activeElement.textContent), group);
      await page.press("ArrowRight");
      await page.waitFor(() => document.activeElement?.closest(".menu")?.id === "FieldMenu-sub-sub");
      await looker.look(`${field} ions ${group.replace("▸", "")}`, "#FieldMenu-sub-sub");
      await page.press("Escape");
      if (index + 1 < groups.length) {
        await page.press("ArrowDown");
      }
    }
    await clickAway(page);
  }

  for (const field of ["ParamA", "ParamB"]) {
    await openFieldMenu(page, field);
    await looker.look(`${field} menu`, "#FieldMenu");
    await page.hover("#FieldMenu .item");
    await looker.look(`${field} water`, "#FieldMenu-sub");
    await clickAway(page);
  }

  await openFieldMenu(page, "Ionic_Strength");
  await looker.look("Ionic_Strength menu", "#FieldMenu");
  await clickAway(page);

  await page.click("#StringGrid1 .grid-cell.current", { button: "right" });
  await page.waitForSelector("#plotAction");
  await page.click("#plotAction");
  await page.waitForSelector("#PlotWindow[open] canvas");
  await page.click("#chartView", { button: "right" });
  await looker.look("plot menu", "#PlotMenu");
  await page.press("Escape");
  await page.press("Escape");
  await page.waitFor(() => !document.querySelector("#PlotWindow").open);
}

// Every window and dialog of the page, measured.
async function lookAtWindows(page, looker) {
  await page.click("#ParamB", { button: "right" });
  await page.hover("#FieldMenu .item");
  await page.waitForSelector("#FieldMenu-sub");
  await page.clickText("#FieldMenu-sub .item", "Temperature…");
  await looker.look("Temperature dialog", "#TemperatureDialog[open]");
  await page.press("Escape");
  await page.waitFor(() => !document.querySelector("#TemperatureDialog").open);

  await openFieldMenu(page, "Ionic_Strength");
  await page.click("#fromSolution");
  await page.waitForSelector("#SolutionWindow[open]");
  await page.typeInto("composition", seawater);
  // Pitzer's equations, the list's last entry, chosen by keys.
  await page.click('label[for="equation"]');
  await page.waitFor(() => document.activeElement?.id === "equation");
  await page.press("End");
  await page.waitFor(() => document.querySelector("#equation").selectedOptions[0].text.startsWith("Pitzer"));
  await page.waitFor(() => document.querySelector("#osmoticCoefficient").value !== "" && document.querySelectorAll("#salts tbody tr").length === 6);
  await looker.look("Solution window, seawater by Pitzer", "#SolutionWindow");
  // It opens big enough for seawater: neither the ions' nor the salts' table needs to
  // scroll; the minerals may, within their table.
  const scrolling = await page.evaluate(() =>
    [...document.querySelectorAll("#SolutionWindow .solution-table-view")]
      .filter((view) => view.firstElementChild.id !== "minerals" && view.scrollHeight > view.clientHeight + 1)
      .map((view) => `the table ${view.firstElementChild.id} scrolls: ${view.scrollHeight} in ${view.clientHeight}`),
  );
  looker.faults.push(...scrolling.map((fault) => `Solution window, seawater by Pitzer: ${fault}`));
  // The minerals table's menu, and the two windows it opens.
  await page.click("#minerals tbody tr:nth-child(2) td", { button: "right" });
  await looker.look("Solution window's menu", "#SolutionMenu", { place: false });
  await page.click("#solubilityItem");
  await page.waitFor(() => document.querySelector("#SolubilityWindow .mineral-text-view")?.textContent.startsWith("mineral\tAnhydrite"));
  await looker.look("solubility of anhydrite in seawater", "#SolubilityWindow");
  await page.press("Escape");
  await page.waitFor(() => !document.querySelector("#SolubilityWindow").open);
  await page.click("#evaporationButton");
  await page.waitFor(() => document.querySelector("#EvaporationWindow .mineral-text-view")?.textContent.includes("Halite"));
  await looker.look("evaporation of seawater", "#EvaporationWindow");
  await page.press("Escape");
  await page.waitFor(() => !document.querySelector("#EvaporationWindow").open);
  await page.click("#notes", { button: "right" });
  await page.waitForSelector("#plotAction");
  await page.click("#plotAction");
  await page.waitForSelector("#CurveWindow[open] #gammaChart canvas");
  await page.waitFor(() => document.querySelector("#CurveLegend").childElementCount > 0);
  await looker.look("plot against concentration, seawater by every equation", "#CurveWindow");
  await page.click("#CurveWindow .close");
  await page.click("#SolutionWindow .close");

  await page.click("#StringGrid1 .grid-cell.current", { button: "right" });
  await page.waitForSelector("#plotAction");
  await page.click("#plotAction");
  await page.waitForSelector("#PlotWindow[open] canvas");
  await page.waitFor(() => document.querySelector("#PlotCurveName").textContent !== "");
  await looker.look("plot window", "#PlotWindow");
  await page.press("Escape");

  await page.click("#About1");
  await looker.look("About window", "#Form2[open]");
  await page.press("Escape");
  await page.click("#References1");
  await looker.look("References window", "#Form3[open]");
  await page.press("Escape");

  await page.typeInto("Radius", "4,0x");
  await page.click("#Calculate");
  await looker.look("error box", "#ErrorBox[open]");
  await page.press("Enter");
  await page.waitFor(() => !document.querySelector("#ErrorBox").open);
  await page.typeInto("Radius", "4.0");
}

for (const engine of engines) {
  for (const zoom of [1, 2]) {
    describe(`the page as a person sees it in ${engine} at ${zoom * 100} % zoom`, () => {
      let browser;
      let page;

      before(async () => {
        mkdirSync(screenshots, { recursive: true });
        browser = await openBrowser(engine, "en", { zoom });
        page = await browser.openPage();
        await page.setViewport(screen.width / zoom, screen.height / zoom);
        // A table, so that the grid's menu offers the plot.
        await page.command(() => page.click("#Button1"));
        await page.waitFor(() => document.querySelector('#StringGrid1 [aria-rowindex="3"] .grid-cell')?.textContent === "0.001");
      });

      after(async () => {
        await browser?.close();
      });

      if (zoom === 1) {
        test("the view is the screen's 1280×800", async () => {
          assert.deepEqual(await page.evaluate(() => [innerWidth, innerHeight]), [screen.width, screen.height]);
        });
      }

      test("no text of the main window or of its menus covers another or is cut off", async () => {
        const looker = new Looker(page, `${engine}-${zoom * 100}`);
        await looker.look("main window", "#Form1", { place: false, designedOverlaps: equationLabels });
        await lookAtMenus(page, looker);
        assert.deepEqual(looker.faults, []);
      });

      if (zoom === 1) {
        test("every window and dialog fits the screen with its texts whole and its buttons in sight", async () => {
          const looker = new Looker(page, `${engine}-window`);
          await lookAtWindows(page, looker);
          assert.deepEqual(looker.faults, []);
        });
      }
    });
  }
}
