// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the web edition in headless Chromium, not tests: the page's opening;
// Compute Multi-Values of 10^6, 10^7 and 10^8 points from the click to the table
// shown; Ctrl+End to the last of the 10^8 rows and the browser's memory then;
// File › Save, the plot and Copy of the 10^7-point table; File › Save of the
// 10^8-point table.
// Run after scripts/web:
//   node tests/web/bench.mjs

import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { openBrowser, openPage, typeInto, waitUntilIdle } from "./browser.mjs";

// The memory of the browser and every process it started, in MB: the sum of their
// proportional set sizes, so that shared pages count once.
function browserMegabytes(browser) {
  const children = new Map();
  for (const name of readdirSync("/proc").filter((entry) => /^\d+$/.test(entry))) {
    try {
      const parent = Number(readFileSync(`/proc/${name}/stat`, "utf8").split(") ")[1].split(" ")[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(name)]);
    } catch {
      // The process ended meanwhile.
    }
  }
  let kilobytes = 0;
  const visit = (pid) => {
    try {
      kilobytes += Number(/Pss:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"))?.[1] ?? 0);
    } catch {
      return;
    }
    for (const child of children.get(pid) ?? []) {
      visit(child);
    }
  };
  visit(browser.process().pid);
  return (kilobytes / 1024).toFixed(0);
}

async function sweep(page, imax, interval) {
  await typeInto(page, "Imin", "0");
  await typeInto(page, "Imax", imax);
  await typeInto(page, "Iinterval", interval);
  const started = Date.now();
  await page.click("#Button1");
  await waitUntilIdle(page, 0);
  await page.waitForFunction(() => document.querySelector('#StringGrid1 [aria-rowindex="2"] .grid-cell')?.textContent === "0");
  return Date.now() - started;
}

async function save(page, folder) {
  const started = Date.now();
  await page.click("#File1");
  await page.waitForSelector("#Save1");
  await page.click("#Save1");
  const file = join(folder, "results.txt");
  while (!existsSync(file) || readdirSync(folder).some((name) => name.endsWith(".crdownload"))) {
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  const took = Date.now() - started;
  const bytes = statSync(file).size;
  rmSync(file);
  return `${took} ms, ${bytes} bytes`;
}

async function plot(page) {
  const started = Date.now();
  await page.click("#StringGrid1", { button: "right" });
  await page.waitForSelector("#plotAction:not(.disabled)");
  await page.click("#plotAction");
  await page.waitForFunction(() => /rows\)$/.test(document.querySelector("#PlotCurveName")?.textContent ?? ""));
  const took = Date.now() - started;
  const name = await page.$eval("#PlotCurveName", (element) => element.textContent);
  await page.keyboard.press("Escape");
  return `${took} ms (${name})`;
}

const browser = await openBrowser();
const downloads = mkdtempSync(join(tmpdir(), "ionetta-downloads-"));
try {
  let started = Date.now();
  const { page } = await openPage(browser);
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  const sinceNavigation = await page.evaluate(() => Number(document.body.dataset.readyAt));
  console.log(`page open and the core ready: ${sinceNavigation.toFixed(0)} ms after navigation (${Date.now() - started} ms with the tab's opening)`);
  console.log(`browser's memory at the start: ${browserMegabytes(browser)} MB`);
  console.log(`sweep of 10^6 points: ${await sweep(page, "1", "0.000001")} ms`);
  console.log(`sweep of 10^7 points: ${await sweep(page, "10", "0.000001")} ms`);
  console.log(`sweep of 10^8 points: ${await sweep(page, "1", "0.00000001")} ms`);
  started = Date.now();
  await page.focus("#StringGrid1");
  await page.keyboard.down("Control");
  await page.keyboard.press("End");
  await page.keyboard.up("Control");
  await page.waitForFunction(() => document.querySelector('#StringGrid1 [aria-rowindex="100000002"] .grid-cell')?.textContent !== "");
  console.log(`Ctrl+End to the last of the 10^8 rows, its texts shown: ${Date.now() - started} ms`);
  await session.send("Performance.enable");
  const { metrics } = await session.send("Performance.getMetrics");
  const heap = metrics.find((metric) => metric.name === "JSHeapUsedSize");
  console.log(`browser's memory after the 10^8-point sweep: ${browserMegabytes(browser)} MB; the page's JavaScript heap ${(heap.value / 1048576).toFixed(1)} MB`);

  await sweep(page, "10", "0.000001");
  console.log(`File › Save of the 10^7-point table: ${await save(page, downloads)}`);
  console.log(`Plot… of the 10^7-point table: ${await plot(page)}`);
  started = Date.now();
  await page.focus("#StringGrid1");
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.press("c");
  await page.keyboard.up("Control");
  await page.waitForFunction(() => window.copiedTexts.length > 0, { timeout: 0 });
  const copied = await page.evaluate(() => window.copiedTexts.pop().length);
  console.log(`Select All and Copy of the 10^7-point table: ${Date.now() - started} ms, ${copied} characters`);

  await sweep(page, "1", "0.00000001");
  console.log(`File › Save of the 10^8-point table: ${await save(page, downloads)}`);
  console.log(`browser's memory after that save: ${browserMegabytes(browser)} MB`);
} finally {
  await browser.close();
  rmSync(downloads, { recursive: true, force: true });
}
