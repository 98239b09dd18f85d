// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition in a real browser (Debian's Chromium, headless), used as a person
// uses it: texts typed into the fields, buttons clicked, menus chosen, files saved.
// Its texts and files are compared with ionetta-cli's, which runs the same core
// natively.

import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { errorBoxText, fieldText, openBrowser, openPage, typeInto, waitUntilIdle } from "./browser.mjs";

const cli = process.env.IONETTA_CLI ?? "build/cli/ionetta-cli";
const screenshots = process.env.IONETTA_SCREENSHOTS ?? "build-web/screenshots";

// ionetta-cli's options and the fields they stand for.
const optionFields = {
  "--z": "zvalue",
  "--A": "ParamA",
  "--B": "ParamB",
  "--radius": "Radius",
  "--ionic-strength": "Ionic_Strength",
  "--imin": "Imin",
  "--imax": "Imax",
  "--interval": "Iinterval",
};

// The hard cases of the byte comparison of the portable arithmetic.
const hardCases = [
  "sweep",
  "--interval 0.0001 sweep",
  "--imin 0 --imax 0.0000001 --interval 0.000000001 sweep",
  "--imin 1e-300 --imax 1e-299 --interval 1e-301 sweep",
  "--z 3 --imin 0 --imax 50 --interval 0.37 sweep",
  "--imin 0 --imax 1 --interval 0 sweep",
  "--imin 0 --imax 0 --interval 0 sweep",
  "--imin 0 --imax 1e300 --interval 1e-300 sweep",
  "--imin 0.5 --imax x --interval 0.1 sweep",
  "--ionic-strength 0.1 calculate",
  "--z 2 --ionic-strength 0.05 calculate",
  "--ionic-strength 0 calculate",
  "--ionic-strength -0.1 calculate",
  "--ionic-strength 1e-320 calculate",
  "--ionic-strength 4.9406564584124654e-324 calculate",
  "--ionic-strength 1.7976931348623157e308 calculate",
  "--ionic-strength 1e309 calculate",
  "--ionic-strength 1e4932 calculate",
  "--ionic-strength 1e-4950 calculate",
  "--ionic-strength 0.1E499 calculate",
  "--ionic-strength 1E500 calculate",
  "--ionic-strength 1E501 calculate",
  "--ionic-strength 0.000000000000000000000000000000000000000000000000001e50 calculate",
  "--ionic-strength 123456789012345678901234567890e-30 calculate",
  "--A 320 --B 0 --ionic-strength 1 calculate",
  "--A 1000 --B 0 --ionic-strength 1 calculate",
  "--A -1000 --B 0 --ionic-strength 1 calculate",
  "--A 1e300 --z 1e10 --B 0 --ionic-strength 1 calculate",
  "--B -0.25 --radius 4 --ionic-strength 1 calculate",
  "--A 0 --B -0.25 --radius 4 --ionic-strength 1 calculate",
  "--z 0 --B -0.25 --radius 4 --ionic-strength 1 calculate",
  "--A 0.5092 --ionic-strength 0.00000000001 calculate",
  "--ionic-strength abc calculate",
  "--z ' 2 ' --ionic-strength 0.05 calculate",
];

function parseCase(text) {
  const words = text.match(/'[^']*'|\S+/g).map((word) => word.replace(/^'(.*)'$/, "$1"));
  const command = words.pop();
  const fields = {};
  for (let i = 0; i < words.length; i += 2) {
    fields[optionFields[words[i]]] = words[i + 1];
  }
  return { words, command, fields };
}

// ionetta-cli's answer: its output, or its error message without the program's
// name and the option it names, as the window's error box shows it.
function cliAnswer(words, command, extra = []) {
  const run = spawnSync(cli, [...words, ...extra, command], { encoding: "latin1" });
  if (run.status === 0) {
    return { output: Buffer.from(run.stdout, "latin1"), error: null };
  }
  const message = run.stderr.trim().replace(/^ionetta-cli: (--[a-z-]+: )?/, "");
  return { output: null, error: Buffer.from(message, "latin1").toString("utf8") };
}

async function setFields(page, fields) {
  for (const [id, text] of Object.entries(fields)) {
    await typeInto(page, id, text);
  }
}

async function click(page, id) {
  await page.click(`#${id}`);
  await waitUntilIdle(page);
}

async function closeErrorBox(page) {
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => !document.querySelector("#ErrorBox").open);
}

// File › Save, and the bytes the browser saved.
async function save(page, folder) {
  for (const name of readdirSync(folder)) {
    rmSync(join(folder, name));
  }
  await page.click("#File1");
  await page.waitForSelector("#Save1");
  await page.click("#Save1");
  const file = join(folder, "results.txt");
  for (let waited = 0; waited < 30_000; waited += 50) {
    if (existsSync(file) && !readdirSync(folder).some((name) => name.endsWith(".crdownload"))) {
      return readFileSync(file);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error("no results.txt was saved");
}

async function allowDownloads(page, folder) {
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
}

// The requests that would leave the machine: anything but the page's own file and
// the blob: and data: addresses it makes itself.
function networkRequests(requests) {
  return requests.filter((url) => !/^(file|blob|data):/.test(url));
}

describe("the web edition in Chromium", () => {
  let browser;
  let opened;
  let downloads;

  before(async () => {
    browser = await openBrowser("en-US");
    opened = await openPage(browser);
    downloads = mkdtempSync(join(tmpdir(), "ionetta-downloads-"));
    await allowDownloads(opened.page, downloads);
  });

  after(async () => {
    await browser?.close();
    if (downloads) {
      rmSync(downloads, { recursive: true, force: true });
    }
  });

  test("opens with the start-up texts, the focus in Ionic_Strength and the core ready", async () => {
    const { page } = opened;
    const expected = {
      zvalue: "1",
      ParamA: "0.5092",
      ParamB: "0.3286",
      Radius: "4.0",
      Ionic_Strength: "0.1",
      Imin: "0.000",
      Imax: "1",
      Iinterval: "0.001",
      activity_coeff: "0",
    };
    for (const [id, text] of Object.entries(expected)) {
      assert.equal(await fieldText(page, id), text, id);
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), "Ionic_Strength");
    assert.equal(await page.$eval("#Calculate", (button) => button.disabled), false);
    mkdirSync(screenshots, { recursive: true });
    await page.screenshot({ path: join(screenshots, "page-start.png") });
  });

  test("Tab goes through the controls in the designed order and back to the first", async () => {
    const { page } = opened;
    await page.focus("#Ionic_Strength");
    const order = [];
    for (let i = 0; i < 12; ++i) {
      await page.keyboard.press("Tab");
      order.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(order, [
      "Radius", "Calculate", "ParamA", "ParamB", "StringGrid1", "Button1",
      "Imin", "Imax", "Iinterval", "zvalue", "activity_coeff", "Ionic_Strength",
    ]);
    // Enter on a focused button presses it.
    await page.focus("#Calculate");
    await page.keyboard.press("Enter");
    await waitUntilIdle(page);
    assert.equal(await fieldText(page, "activity_coeff"), "0.7696");
  });

  test("each hard case gives ionetta-cli's text, error message and results file", async () => {
    const { page } = opened;
    for (const text of hardCases) {
      const { words, command, fields } = parseCase(text);
      await page.reload();
      await page.waitForSelector("body[data-ready=true]");
      await setFields(page, fields);
      await click(page, command === "calculate" ? "Calculate" : "Button1");
      const expected = cliAnswer(words, command);
      const error = await errorBoxText(page);
      assert.equal(error, expected.error, text);
      if (error !== null) {
        await closeErrorBox(page);
        continue;
      }
      if (command === "calculate") {
        assert.equal(`${await fieldText(page, "activity_coeff")}\n`, expected.output.toString("utf8"), text);
      } else {
        assert.ok((await save(page, downloads)).equals(expected.output), `${text}: the saved file`);
      }
    }
  });

  test("a text that is no number: the error box, Enter closes it, the field is selected", async () => {
    const { page } = opened;
    await typeInto(page, "Radius", "4,0x");
    await page.click("#Calculate");
    await page.waitForSelector("#ErrorBox[open]");
    const box = await page.$eval("#ErrorBox", (dialog) => ({
      role: dialog.getAttribute("role"),
      caption: dialog.querySelector(".caption").textContent,
      buttons: [...dialog.querySelectorAll("button")].map((button) => button.textContent),
      modal: dialog.matches(":modal"),
    }));
    assert.deepEqual(box, { role: "alertdialog", caption: "ionetta", buttons: ["OK"], modal: true });
    assert.equal(await errorBoxText(page), "'4,0x' is not a valid number.");
    await closeErrorBox(page);
    await page.waitForFunction(() => document.activeElement.id === "Radius");
    const focus = await page.evaluate(() => {
      const edit = document.activeElement;
      return [edit.id, edit.selectionStart, edit.selectionEnd];
    });
    assert.deepEqual(focus, ["Radius", 0, 4]);
    await typeInto(page, "Radius", "4.0");
  });

  test("the default sweep fills 1002 rows and Ctrl+A, Ctrl+C copy the whole table", async () => {
    const { page } = opened;
    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    await click(page, "Button1");
    assert.equal(await page.$eval("#StringGrid1", (grid) => grid.getAttribute("aria-rowcount")), "1002");
    await page.waitForFunction(() => document.querySelector('#StringGrid1 [aria-rowindex="3"] .grid-cell')?.textContent === "0.001");
    await page.focus("#StringGrid1");
    await page.keyboard.down("Control");
    await page.keyboard.press("a");
    await page.keyboard.press("c");
    await page.keyboard.up("Control");
    await page.waitForFunction(() => window.copiedTexts.length > 0);
    const copied = await page.evaluate(() => window.copiedTexts.pop());
    const file = cliAnswer([], "sweep").output.toString("utf8");
    const table = file.split("\r\n").slice(7).join("\n");
    assert.equal(copied, table);
    await page.screenshot({ path: join(screenshots, "page-sweep.png") });
  });

  test("Plot… opens the plot of the table and Escape closes it", async () => {
    const { page } = opened;
    await page.click("#StringGrid1", { button: "right" });
    await page.waitForSelector("#plotAction");
    await page.click("#plotAction");
    await page.waitForSelector("#PlotWindow[open] canvas");
    await page.waitForFunction(() => document.querySelector("#PlotCurveName").textContent !== "");
    assert.equal(await page.$eval("#PlotCurveName", (name) => name.textContent), "γ (1001 rows)");
    assert.equal(await page.$eval("#PlotTitle", (title) => title.textContent), "z = 1,  A = 0.5092,  B = 0.3286,  10⁸×å = 4.0");
    await page.screenshot({ path: join(screenshots, "page-plot.png") });
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => !document.querySelector("#PlotWindow").open);
  });

  test("the plot's Save Image… downloads a PNG and Copy Image puts one on the clipboard, or says why not", async () => {
    const { page } = opened;
    for (const name of readdirSync(downloads)) {
      rmSync(join(downloads, name));
    }
    await page.click("#StringGrid1", { button: "right" });
    await page.waitForSelector("#plotAction");
    await page.click("#plotAction");
    await page.waitForSelector("#PlotWindow[open] canvas");
    await page.click("#chartView", { button: "right" });
    await page.waitForSelector("#saveImageAction");
    assert.deepEqual(await page.$$eval("#PlotMenu .item .label", (labels) => labels.map((label) => label.textContent)), [
      "Save Image…",
      "Copy Image",
    ]);
    await page.click("#saveImageAction");
    const file = join(downloads, "ionetta-plot.png");
    for (let waited = 0; waited < 30_000 && !existsSync(file); waited += 50) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const png = readFileSync(file);
    assert.ok(png.subarray(0, 8).equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10])), "a PNG file");
    assert.ok(png.readUInt32BE(16) >= 640 && png.readUInt32BE(20) >= 420, "the whole plot");

    // Ctrl+C on the plot: the image as PNG through the clipboard's interface.
    await page.evaluate(() => {
      window.copiedImages = [];
      navigator.clipboard.write = async (items) => {
        for (const item of items) {
          const blob = await item.getType("image/png");
          window.copiedImages.push([...new Uint8Array(await blob.arrayBuffer()).subarray(0, 4)]);
        }
      };
    });
    await page.focus("#chartView");
    await page.keyboard.down("Control");
    await page.keyboard.press("c");
    await page.keyboard.up("Control");
    await page.waitForFunction(() => window.copiedImages.length > 0);
    assert.deepEqual(await page.evaluate(() => window.copiedImages.pop()), [137, 80, 78, 71]);

    // A browser that keeps images off the clipboard: the box says so, and the page goes on.
    await page.evaluate(() => {
      navigator.clipboard.write = async () => {
        throw new DOMException("Write permission denied.", "NotAllowedError");
      };
    });
    await page.click("#chartView", { button: "right" });
    await page.waitForSelector("#copyImageAction");
    await page.click("#copyImageAction");
    await page.waitForFunction(() => document.querySelector("#ErrorBox").open);
    assert.equal(
      await errorBoxText(page),
      "The image could not be copied: this browser does not let the page put images on the clipboard. Use Save Image… instead.",
    );
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => !document.querySelector("#ErrorBox").open);
    await page.focus("#chartView");
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => !document.querySelector("#PlotWindow").open);
  });

  test("the composition box offers the core's formulas for the word being typed", async () => {
    const { page } = opened;
    await page.click("#Ionic_Strength", { button: "right" });
    await page.waitForSelector("#fromSolution");
    await page.click("#fromSolution");
    await page.waitForSelector("#SolutionWindow[open]");
    await page.click("#composition", { clickCount: 3 });
    await page.keyboard.press("Backspace");
    await page.type("#composition", "0.01 cacl");
    const offered = await page.$$eval("#compositionFormulas option", (options) =>
      options.map((option) => [option.label, option.value]),
    );
    assert.ok(offered.some(([formula]) => formula === "CaCl2"), JSON.stringify(offered));
    for (const [formula, value] of offered) {
      assert.ok(formula.toLowerCase().startsWith("cacl"), formula);
      assert.equal(value, `0.01 ${formula}`);
    }
    // Choosing CaCl2 puts it in place of the word; the core computes it as ionetta-cli does.
    await page.$eval("#composition", (box) => {
      box.value = "0.01 CaCl2";
      box.dispatchEvent(new InputEvent("input", { bubbles: true }));
    });
    await page.waitForFunction(() => document.querySelector("#ionicStrength").value !== "");
    const expected = execFileSync(cli, ["solution", "0.01", "CaCl2"], { encoding: "utf8" });
    assert.ok(expected.includes(await fieldText(page, "ionicStrength")), expected);
    // A number is no formula's beginning: nothing is offered while one is typed.
    await page.type("#composition", " + 0.0");
    assert.equal(await page.$$eval("#compositionFormulas option", (options) => options.length), 0);
    await page.click("#composition", { clickCount: 3 });
    await page.keyboard.press("Backspace");
    await page.click("#SolutionWindow .close");
  });

  test("the ion and water menus set their two fields as ionetta-cli reads them", async () => {
    const { page } = opened;
    await page.click("#zvalue", { button: "right" });
    await page.hover("#FieldMenu .item");
    await page.waitForSelector("#FieldMenu-sub");
    const groups = await page.$$("#FieldMenu-sub .item");
    await groups[1].hover(); // z = +2
    await page.waitForSelector("#FieldMenu-sub-sub");
    const calcium = await page.evaluateHandle(() =>
      [...document.querySelectorAll("#FieldMenu-sub-sub .item")].find((item) => item.textContent.startsWith("calcium")),
    );
    await calcium.click();
    assert.equal(await fieldText(page, "zvalue"), "2");
    assert.equal(await fieldText(page, "Radius"), "6.0");

    await page.click("#ParamA", { button: "right" });
    await page.hover("#FieldMenu .item");
    await page.waitForSelector("#FieldMenu-sub");
    const at35 = await page.evaluateHandle(() =>
      [...document.querySelectorAll("#FieldMenu-sub .item")].find((item) => item.textContent.startsWith("35 °C")),
    );
    await at35.click();
    const constants = execFileSync(cli, ["--temperature", "35", "constants"], { encoding: "utf8" });
    const [, a, b] = constants.trim().split("\n").pop().split("\t");
    assert.deepEqual([await fieldText(page, "ParamA"), await fieldText(page, "ParamB")], [a, b]);
  });

  test("the Solution window gives ionetta-cli's solution and its ionic strength to Calculate", async () => {
    const { page } = opened;
    await page.click("#Ionic_Strength", { button: "right" });
    await page.waitForSelector("#fromSolution");
    await page.click("#fromSolution");
    await page.waitForSelector("#SolutionWindow[open]");
    await page.type("#composition", "0.01 CaCl2 + 0.005 Na2SO4");
    await page.waitForFunction(() => document.querySelector("#ionicStrength").value !== "");
    assert.equal(await fieldText(page, "ionicStrength"), "0.04500000");
    await page.click("#copyButton");
    await page.waitForFunction(() => window.copiedTexts.length > 0);
    const [a, b] = [await fieldText(page, "ParamA"), await fieldText(page, "ParamB")];
    const arguments_ = ["--A", a, "--B", b, "solution", "0.01", "CaCl2", "0.005", "Na2SO4"];
    const expected = execFileSync(cli, arguments_, { encoding: "utf8" });
    assert.equal(await page.evaluate(() => window.copiedTexts.pop()), expected);
    await page.click("#useButton");
    assert.equal(await fieldText(page, "Ionic_Strength"), "0.04500000");
    await page.click("#SolutionWindow .close");
    await setFields(page, { zvalue: "2", Radius: "6.0" });
    await click(page, "Calculate");
    // Calculate with calcium's z and size agrees with the solution's γ of Ca+2.
    const calcium = expected.split("\n").find((line) => line.startsWith("Ca+2\t")).split("\t");
    assert.equal(await fieldText(page, "activity_coeff"), calcium[5]);
  });

  test("About and References show their texts", async () => {
    const { page } = opened;
    await page.click("#About1");
    await page.waitForSelector("#Form2[open]");
    const about = await page.$eval("#Form2 textarea", (memo) => memo.value.split("\n"));
    assert.equal(about[2], "Activity Coefficients Calculated using the Extended Debye-Huckel Equation.");
    assert.equal(about[10], "  mlog_ac := (a*z*z*sqrt(i))/(1+b*r*sqrt(i));");
    await page.keyboard.press("Escape");
    await page.click("#References1");
    await page.waitForSelector("#Form3[open]");
    const references = await page.$eval("#Form3 textarea", (memo) => memo.value.split("\n"));
    assert.equal(references[4], "     J. Am. Chem. Soc., 1937, 59, 1675-1678.");
    await page.keyboard.press("Escape");
  });

  test("a sweep whose every point takes the extended steps shows its progress and Cancel ends it", async () => {
    const { page } = opened;
    await setFields(page, { Imin: "0", Imax: "10", Iinterval: "0.000001", Radius: "1E-200" });
    await page.click("#Button1");
    await page.waitForSelector("#SweepProgress[open]");
    assert.equal(await page.$eval("#SweepProgressCaption", (caption) => caption.textContent), "Compute Multi-Values");
    assert.equal(await page.$eval("#Button1", (button) => button.disabled), true);
    await page.waitForFunction(() => document.querySelector("#SweepProgressBar").value > 0);
    const started = Date.now();
    await page.click("#SweepCancel");
    await waitUntilIdle(page);
    console.log(`# Cancel ended the 10^7-point sweep after ${Date.now() - started} ms`);
    assert.equal(await errorBoxText(page), null);
    assert.equal(await page.$eval("#StringGrid1", (grid) => grid.getAttribute("aria-rowcount")), "10000002");
    // The rows past the point reached stay empty: the sweep did not go on.
    await page.focus("#StringGrid1");
    await page.keyboard.down("Control");
    await page.keyboard.press("End");
    await page.keyboard.up("Control");
    await page.waitForSelector('#StringGrid1 [aria-rowindex="10000002"]');
    assert.equal(await page.$eval('#StringGrid1 [aria-rowindex="10000002"] .grid-cell', (cell) => cell.textContent), "");
    await typeInto(page, "Radius", "4.0");
  });

  test("a sweep that fails in a late slice keeps the earlier table from the failing row on", async () => {
    const { page } = opened;
    const parameters = {
      zvalue: "1", ParamA: "0.5092", ParamB: "0.3286", Radius: "4.0", Ionic_Strength: "0.1", Imin: "0", Iinterval: "0.000001",
    };
    await setFields(page, { ...parameters, Imax: "3" });
    await click(page, "Button1");
    // B times the size is -1, so the denominator 1 - sqrt(I) is zero at I = 1: point
    // 1000001, far past the first slices.
    await setFields(page, { ParamB: "-0.25", Imax: "2" });
    await click(page, "Button1");
    const cliRows = (fields) => {
      const options = Object.entries(optionFields).flatMap(([option, field]) => [option, fields[field]]);
      const run = spawnSync(cli, [...options, "sweep"], { maxBuffer: 1 << 30 });
      return { rows: run.stdout.toString("latin1").split("\r\n").slice(7), error: run.stderr.toString("utf8") };
    };
    const failing = cliRows({ ...parameters, ParamB: "-0.25", Imax: "2" });
    assert.equal(await errorBoxText(page), failing.error.trim().replace(/^ionetta-cli: /, ""));
    await closeErrorBox(page);
    await setFields(page, { ParamB: "0.3286" });
    assert.equal(await page.$eval("#StringGrid1", (grid) => grid.getAttribute("aria-rowcount")), "2000002");
    const before = cliRows({ ...parameters, ParamB: "-0.25", Imax: "0.999999" }).rows;
    const earlier = cliRows({ ...parameters, Imax: "3" }).rows;
    const expected = [...before.slice(0, 1000001), ...earlier.slice(1000001, 2000002), ""];
    const saved = (await save(page, downloads)).toString("latin1").split("\r\n").slice(7);
    assert.equal(saved.length, expected.length);
    const differing = saved.findIndex((line, row) => line !== expected[row]);
    assert.equal(differing, -1, `row ${differing}: ${saved[differing]}, not ${expected[differing]}`);
  });

  test("a sweep of 10^8 points completes, and Ctrl+End shows ionetta-cli's last row", async () => {
    const { page } = opened;
    await setFields(page, { Imin: "0", Imax: "1", Iinterval: "0.00000001" });
    await page.click("#Button1");
    await waitUntilIdle(page, 120_000);
    assert.equal(await errorBoxText(page), null);
    assert.equal(await page.$eval("#StringGrid1", (grid) => grid.getAttribute("aria-rowcount")), "100000002");
    await page.focus("#StringGrid1");
    await page.keyboard.down("Control");
    await page.keyboard.press("End");
    await page.keyboard.up("Control");
    const last = '#StringGrid1 [aria-rowindex="100000002"] .grid-cell';
    await page.waitForFunction((selector) => document.querySelector(selector)?.textContent !== "", {}, last);
    const shown = await page.$$eval(last, (cells) => cells.map((cell) => cell.textContent).join("\t"));
    // The same sweep of ionetta-cli, whose file is gigabytes long: only its last line is kept.
    const options = [];
    for (const [option, field] of Object.entries(optionFields)) {
      options.push(option, await fieldText(page, field));
    }
    const cliLast = execFileSync("sh", ["-c", '"$0" "$@" sweep | tail -n 1', cli, ...options], { encoding: "utf8" });
    assert.equal(shown, cliLast.trimEnd());
    await page.screenshot({ path: join(screenshots, "page-last-row.png") });
    // The scroll bar stands at its end; the wheel moves the rows by whole rows, as
    // far as it scrolls a short table; the scroll bar at its top shows the first row.
    const view = () =>
      page.$eval("#StringGrid1 .grid-viewport", (viewport) => ({
        atEnd: Math.abs(viewport.scrollTop + viewport.clientHeight - viewport.scrollHeight) <= 1,
        lastShown: Number([...viewport.querySelectorAll(".grid-row")].at(-1).getAttribute("aria-rowindex")),
        firstShown: Number(viewport.querySelector(".grid-row").getAttribute("aria-rowindex")),
      }));
    const atLast = await view();
    assert.deepEqual([atLast.atEnd, atLast.lastShown], [true, 100000002]);
    const box = await (await page.$("#StringGrid1 .grid-viewport")).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel({ deltaY: -3 * 17 });
    await page.waitForFunction((before) => {
      const rows = document.querySelectorAll("#StringGrid1 .grid-viewport .grid-row");
      return Number(rows[0].getAttribute("aria-rowindex")) === before - 3;
    }, {}, atLast.firstShown);
    await page.$eval("#StringGrid1 .grid-viewport", (viewport) => viewport.scrollTo(0, 0));
    await page.waitForFunction(() => document.querySelector('#StringGrid1 [aria-rowindex="2"] .grid-cell')?.textContent === "0");
    // Its whole text is longer than a browser's clipboard takes: Copy says so.
    await page.keyboard.down("Control");
    await page.keyboard.press("a");
    await page.keyboard.press("c");
    await page.keyboard.up("Control");
    await page.waitForSelector("#ErrorBox[open]", { timeout: 120_000 });
    assert.equal(
      await errorBoxText(page),
      "The selection is too large to copy: its text would be longer than the 536870888 characters " +
        "a browser's clipboard takes. Select fewer rows, or save the table with File › Save.",
    );
    await closeErrorBox(page);
  });

  test("on a narrow screen or at 200 % zoom the window keeps its layout and the page scrolls", async () => {
    const { page } = opened;
    const boxes = () =>
      page.$$eval("#ClientArea > *", (elements) =>
        elements.map((element) => {
          const box = element.getBoundingClientRect();
          return [element.id, Math.round(box.left + scrollX), Math.round(box.top + scrollY), Math.round(box.width)];
        }),
      );
    const designed = await boxes();
    await page.setViewport({ width: 400, height: 300, deviceScaleFactor: 2 });
    try {
      assert.deepEqual(await boxes(), designed);
      const scrolls = await page.evaluate(() => document.documentElement.scrollWidth > innerWidth);
      assert.equal(scrolls, true);
      await page.screenshot({ path: join(screenshots, "page-narrow.png") });
    } finally {
      await page.setViewport({ width: 800, height: 600 });
    }
  });

  test("the page made no network request", () => {
    assert.deepEqual(networkRequests(opened.requests), []);
    assert.deepEqual(opened.errors, []);
  });

  test("File › Exit ends the page's calculator", async () => {
    const { page } = opened;
    await page.click("#File1");
    await page.waitForSelector("#Exit1");
    await page.click("#Exit1");
    await page.waitForSelector("#Ended");
    assert.equal(await page.$("#Calculate"), null);
  });
});

describe("the web edition in a German Chromium (--lang=de-DE)", () => {
  test("start-up texts, Calculate and a sweep's file with the comma", async () => {
    const browser = await openBrowser("de-DE");
    const downloads = mkdtempSync(join(tmpdir(), "ionetta-downloads-"));
    try {
      const { page, requests } = await openPage(browser);
      assert.equal(await page.evaluate(() => navigator.language), "de-DE");
      assert.equal(await fieldText(page, "ParamA"), "0,5092");
      assert.equal(await fieldText(page, "Radius"), "4,0");
      await click(page, "Calculate");
      assert.equal(await fieldText(page, "activity_coeff"), "0,7696");
      await allowDownloads(page, downloads);
      await setFields(page, { Imin: "0,5", Imax: "0,6", Iinterval: "0,001" });
      await click(page, "Button1");
      const expected = cliAnswer(["--decimal-separator", ",", "--imin", "0,5", "--imax", "0,6", "--interval", "0,001"], "sweep");
      assert.ok((await save(page, downloads)).equals(expected.output));
      assert.deepEqual(networkRequests(requests), []);
    } finally {
      await browser.close();
      rmSync(downloads, { recursive: true, force: true });
    }
  });
});
