// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the web edition in one engine (Chromium, or the first that
// IONETTA_ENGINES names), under an X server, not tests: the page's opening;
// Compute Multi-Values of 10^6, 10^7 and 10^8 points from the click to the table
// shown; Ctrl+End to the last of the 10^8 rows and the browser's memory then;
// File › Save, the plot and Copy of the 10^7-point table; File › Save of the
// 10^8-point table.
// Run after scripts/web:
//   xvfb-run -a node tests/web/bench.mjs

import { readdirSync, readFileSync } from "node:fs";

import { clearClipboard, clipboardText, engines, openBrowser } from "./browser.mjs";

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
  await page.typeInto("Imin", "0");
  await page.typeInto("Imax", imax);
  await page.typeInto("Iinterval", interval);
  const started = Date.now();
  await page.click("#Button1");
  await page.waitUntilIdle(0);
  await page.waitFor(() => document.querySelector('#StringGrid1 [aria-rowindex="2"] .grid-cell')?.textContent === "0");
  return Date.now() - started;
}

async function save(page) {
  page.browser.clearDownloads();
  const started = Date.now();
  await page.click("#File1");
  await page.waitForSelector("#Save1");
  await page.click("#Save1");
  const bytes = (await page.browser.downloaded("results.txt", page, 3_600_000)).length;
  const took = Date.now() - started;
  page.browser.clearDownloads();
  return `${took} ms, ${bytes} bytes`;
}

async function plot(page) {
  const started = Date.now();
  await page.click("#StringGrid1", { button: "right" });
  await page.waitForSelector("#plotAction:not(.disabled)");
  await page.click("#plotAction");
  await page.waitFor(() => /rows\)$/.test(document.querySelector("#PlotCurveName")?.textContent ?? ""));
  const took = Date.now() - started;
  const name = await page.text("#PlotCurveName");
  await page.press("Escape");
  return `${took} ms (${name})`;
}

const engine = engines[0];
const browser = await openBrowser(engine);
try {
  let started = Date.now();
  const page = await browser.openPage();
  const sinceNavigation = await page.evaluate(() => Number(document.body.dataset.readyAt));
  console.log(`${engine}: page open and the core ready: ${sinceNavigation.toFixed(0)} ms after navigation (${Date.now() - started} ms with the tab's opening)`);
  console.log(`browser's memory at the start: ${browserMegabytes(browser)} MB`);
  console.log(`sweep of 10^6 points: ${await sweep(page, "1", "0.000001")} ms`);
  console.log(`sweep of 10^7 points: ${await sweep(page, "10", "0.000001")} ms`);
  console.log(`sweep of 10^8 points: ${await sweep(page, "1", "0.00000001")} ms`);
  started = Date.now();
  await page.click('#StringGrid1 [aria-rowindex="2"] .grid-cell');
  await page.control("End");
  await page.waitFor(() => (document.querySelector('#StringGrid1 [aria-rowindex="100000002"] .grid-cell')?.textContent ?? "") !== "");
  console.log(`Ctrl+End to the last of the 10^8 rows, its texts shown: ${Date.now() - started} ms`);
  console.log(`browser's memory after the 10^8-point sweep: ${browserMegabytes(browser)} MB`);

  await sweep(page, "10", "0.000001");
  console.log(`File › Save of the 10^7-point table: ${await save(page)}`);
  console.log(`Plot… of the 10^7-point table: ${await plot(page)}`);
  started = Date.now();
  await page.click('#StringGrid1 [aria-rowindex="2"] .grid-cell');
  clearClipboard();
  await page.control("a");
  await page.control("c");
  await page.waitUntilIdle(0);
  const copied = clipboardText()?.length ?? 0;
  console.log(`Select All and Copy of the 10^7-point table: ${Date.now() - started} ms, ${copied} characters on the clipboard`);

  await sweep(page, "1", "0.00000001");
  console.log(`File › Save of the 10^8-point table: ${await save(page)}`);
  console.log(`browser's memory after that save: ${browserMegabytes(browser)} MB`);
} finally {
  await browser.close();
}
