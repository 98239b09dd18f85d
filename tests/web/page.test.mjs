// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition in three browser engines (Chromium, Firefox ESR, WebKitGTK), each
// shown on the tests' X server and used as a person uses it: texts typed into the
// fields, buttons and cells clicked, keys pressed, menus chosen, files saved, the
// clipboard pasted from. Its texts and files are compared with ionetta-cli's, which
// runs the same core natively. The same cases run in each engine; the cases that
// depend on the language run under English, German and the C locale.

import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { pathToFileURL } from "node:url";

import { clearClipboard, clipboardText, engines, locales, openBrowser, pagePath } from "./browser.mjs";

const cli = process.env.IONETTA_CLI ?? "build/cli/ionetta-cli";
const screenshots = process.env.IONETTA_SCREENSHOTS ?? "build-web/screenshots";
// The cases of 10^8 rows run in these engines only: they try the core's table and
// the page's slices, which every engine runs alike, and take minutes each.
const hugeTableEngines = (process.env.IONETTA_HUGE_TABLE_ENGINES ?? "chromium").split(/[\s,]+/);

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
// The window's text for an error of ionetta-cli: its own, except that the command line
// counts a sweep of more points than any whole number holds, where the window keeps
// its fixed text for the invalid operation.
function windowError(cliError) {
  return cliError !== null && /^A sweep of (more than |less than )?-?[0-9.]+E/.test(cliError)
    ? "Invalid floating-point operation."
    : cliError;
}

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
    await page.typeInto(id, text);
  }
}

// Clicks a button that runs a command, and waits until the command has ended.
async function click(page, id, timeout = 180_000) {
  await page.command(() => page.click(`#${id}`), timeout);
}

async function closeErrorBox(page) {
  await page.press("Enter");
  await page.waitFor(() => !document.querySelector("#ErrorBox").open);
}

// File › Save, and the bytes the browser saved.
async function save(page) {
  page.browser.clearDownloads();
  await page.click("#File1");
  await page.waitForSelector("#Save1");
  await page.click("#Save1");
  return page.browser.downloaded("results.txt", page, 120_000);
}

// The table's rows as a copy of them gives them: ionetta-cli's file without its
// parameter lines, lines ended by LF.
function copiedRows(file) {
  return file.toString("utf8").split("\r\n").slice(7).join("\n");
}

// The clipboard's text once a copy changed it from `before`.
async function copiedText(page, before = "nothing copied") {
  await page.waitFor(() => document.body.dataset.running === "false", [], 60_000);
  assert.equal(await page.errorBoxText(), null, "the copy was refused");
  for (let waited = 0; waited < 30_000; waited += 100) {
    const text = clipboardText();
    if (text !== null && text !== before) {
      return text;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return clipboardText();
}

// The grid's context menu, opened on its current cell, which keeps the selection.
async function openGridMenu(page) {
  await page.click("#StringGrid1 .grid-cell.current", { button: "right" });
  await page.waitForSelector("#gridMenu");
}

async function gridRowCount(page) {
  return page.evaluate(() => document.querySelector("#StringGrid1").getAttribute("aria-rowcount"));
}

// The page as built, changed by `edit` (the HTML's text in, the changed text out),
// in a file of its own.
function changedPage(folder, name, edit) {
  const file = join(folder, name);
  writeFileSync(file, edit(readFileSync(pagePath, "utf8")));
  return pathToFileURL(file).href;
}

// The page as built, with `code` run at the end of the Worker's script.
function pageWithWorkerCode(folder, name, code) {
  return changedPage(folder, name, (html) => {
    const workerEnd = html.indexOf("</script>", html.indexOf('id="worker-source"'));
    return html.slice(0, workerEnd) + code + html.slice(workerEnd);
  });
}

// axe-core's violations of WCAG 2.1 A and AA in the page as it stands.
async function accessibilityViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe !== "undefined"))) {
    await page.addScript(join(process.cwd(), "web", "node_modules", "axe-core", "axe.min.js"));
  }
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, { runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] } });
    return result.violations.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(" ")).join(", ")}`);
  });
  return violations;
}

for (const engine of engines) {
  describe(`the web edition in ${engine}`, () => {
    let browser;
    let page;

    before(async () => {
      browser = await openBrowser(engine, "en");
      page = await browser.openPage();
      mkdirSync(screenshots, { recursive: true });
    });

    after(async () => {
      await browser?.close();
    });

    test("opens with the start-up texts, the focus in Ionic_Strength and the core ready", async () => {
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
        assert.equal(await page.fieldText(id), text, id);
      }
      assert.equal(await page.activeId(), "Ionic_Strength");
      assert.equal(await page.evaluate(() => document.querySelector("#Calculate").disabled), false);
      await page.screenshot(join(screenshots, `${engine}-start.png`));
      assert.deepEqual(await accessibilityViolations(page), []);
    });

    test("the fields' tooltips are the desktop's: each names its quantity and what a right-click offers", async () => {
      const ionHint = "Right-click for Kielland's table of ions (1937), which sets z and the ion size together.";
      const waterHint = "Right-click for A and B of water from 0 to 100 °C, which sets both.";
      const expected = {
        zvalue: `The charge number z of the ion.\n${ionHint}`,
        Radius: `The ion size 10⁸ × å, with å in cm: å in ångström.\n${ionHint}`,
        ParamA: `The Debye–Hückel parameter A, in (L/mol)^½.\n${waterHint}`,
        ParamB: `The Debye–Hückel parameter B, in (L/mol)^½ per 10⁻⁸ cm.\n${waterHint}`,
        Ionic_Strength: "The ionic strength I, in mol/L.\nRight-click to compute it from a solution's composition.",
      };
      for (const [id, tooltip] of Object.entries(expected)) {
        assert.equal(await page.evaluate((field) => document.getElementById(field).title, id), tooltip, id);
      }
    });

    test("Tab goes through the controls in the designed order and back to the first", async () => {
      await page.click("#Ionic_Strength");
      const order = [];
      for (let i = 0; i < 12; ++i) {
        await page.press("Tab");
        order.push(await page.activeId());
      }
      assert.deepEqual(order, [
        "Radius", "Calculate", "ParamA", "ParamB", "StringGrid1", "Button1",
        "Imin", "Imax", "Iinterval", "zvalue", "activity_coeff", "Ionic_Strength",
      ]);
      // Enter on a focused button presses it.
      for (let i = 0; i < 2; ++i) {
        await page.press("Tab");
      }
      assert.equal(await page.activeId(), "Calculate");
      await page.command(() => page.press("Enter"));
      assert.equal(await page.fieldText("activity_coeff"), "0.7696");
    });

    test("each hard case gives ionetta-cli's text, error message and results file", async () => {
      for (const text of hardCases) {
        const { words, command, fields } = parseCase(text);
        await page.reload();
        await setFields(page, fields);
        await click(page, command === "calculate" ? "Calculate" : "Button1");
        const expected = cliAnswer(words, command);
        const error = await page.errorBoxText();
        assert.equal(error, windowError(expected.error), text);
        if (error !== null) {
          await closeErrorBox(page);
          continue;
        }
        if (command === "calculate") {
          assert.equal(`${await page.fieldText("activity_coeff")}\n`, expected.output.toString("utf8"), text);
        } else {
          assert.ok((await save(page)).equals(expected.output), `${text}: the saved file`);
        }
      }
    });

    test("a text that is no number: the error box, Enter closes it, the field is selected", async () => {
      await page.reload();
      await page.typeInto("Radius", "4,0x");
      await page.click("#Calculate");
      await page.waitForSelector("#ErrorBox[open]");
      const box = await page.evaluate(() => {
        const dialog = document.querySelector("#ErrorBox");
        return {
          role: dialog.getAttribute("role"),
          caption: dialog.querySelector(".caption").textContent,
          buttons: [...dialog.querySelectorAll("button")].map((button) => button.textContent),
          modal: dialog.matches(":modal"),
        };
      });
      assert.deepEqual(box, { role: "alertdialog", caption: "ionetta", buttons: ["OK"], modal: true });
      assert.equal(await page.errorBoxText(), "'4,0x' is not a valid number.");
      assert.deepEqual(await accessibilityViolations(page), []);
      await closeErrorBox(page);
      await page.waitFor(() => document.activeElement.id === "Radius");
      const focus = await page.evaluate(() => {
        const edit = document.activeElement;
        return [edit.id, edit.selectionStart, edit.selectionEnd];
      });
      assert.deepEqual(focus, ["Radius", 0, 4]);
      await page.typeInto("Radius", "4.0");
    });

    test("a click on a cell focuses the grid; Ctrl+A and Ctrl+C copy the whole table, as the context menu does", async () => {
      await page.reload();
      await click(page, "Button1");
      assert.equal(await gridRowCount(page), "1002");
      await page.waitFor(() => document.querySelector('#StringGrid1 [aria-rowindex="3"] .grid-cell')?.textContent === "0.001");
      const table = copiedRows(cliAnswer([], "sweep").output);
      // A real click on a cell: the grid has the focus and the cell is the current one.
      await page.click('#StringGrid1 [aria-rowindex="4"] .grid-cell');
      assert.equal(await page.activeId(), "StringGrid1");
      assert.equal(await page.text("#StringGrid1 .grid-cell.current"), "0.002");
      clearClipboard();
      await page.control("a");
      await page.control("c");
      assert.equal(await copiedText(page), table);
      assert.deepEqual(await accessibilityViolations(page), []);
      await page.screenshot(join(screenshots, `${engine}-sweep.png`));
      // The same by the grid's context menu: one cell, then Select All and Copy.
      await page.click('#StringGrid1 [aria-rowindex="3"] .grid-cell');
      clearClipboard();
      await openGridMenu(page);
      await page.click("#copyAction");
      assert.equal(await copiedText(page), "0.001");
      clearClipboard();
      await openGridMenu(page);
      await page.click("#selectAllAction");
      await openGridMenu(page);
      await page.click("#copyAction");
      assert.equal(await copiedText(page), table);
    });

    test("Plot… opens the plot of the table and Escape closes it", async () => {
      await page.reload();
      await click(page, "Button1");
      await openGridMenu(page);
      await page.click("#plotAction");
      await page.waitForSelector("#PlotWindow[open] canvas");
      await page.waitFor(() => document.querySelector("#PlotCurveName").textContent !== "");
      assert.equal(await page.text("#PlotCurveName"), "γ (1001 rows)");
      assert.equal(await page.text("#PlotTitle"), "z = 1,  A = 0.5092,  B = 0.3286,  10⁸×å = 4.0");
      assert.equal(await page.text("#PlotWindow .shading"), "Beyond I ≈ 0.1 mol/L, the equation's usual range");
      await page.screenshot(join(screenshots, `${engine}-plot.png`));
      assert.deepEqual(await accessibilityViolations(page), []);
      await page.press("Escape");
      await page.waitFor(() => !document.querySelector("#PlotWindow").open);
    });

    test("the plot's Save Image… downloads a PNG and Copy Image puts one on the clipboard, or says why not", async () => {
      browser.clearDownloads();
      await openGridMenu(page);
      await page.click("#plotAction");
      await page.waitForSelector("#PlotWindow[open] canvas");
      await page.click("#chartView", { button: "right" });
      await page.waitForSelector("#saveImageAction");
      const labels = await page.evaluate(() => [...document.querySelectorAll("#PlotMenu .item .label")].map((label) => label.textContent));
      assert.deepEqual(labels, ["Save Image…", "Copy Image"]);
      await page.click("#saveImageAction");
      const png = await browser.downloaded("ionetta-plot.png", page);
      assert.ok(png.subarray(0, 8).equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10])), "a PNG file");
      assert.ok(png.readUInt32BE(16) >= 640 && png.readUInt32BE(20) >= 420, "the whole plot");

      // Ctrl+C on the plot: a PNG on the X clipboard.
      clearClipboard();
      await page.click("#chartView");
      await page.control("c");
      let targets = "";
      for (let waited = 0; waited < 10_000 && !targets.includes("image/png"); waited += 100) {
        await new Promise((resolve) => setTimeout(resolve, 100));
        targets = spawnSync("xclip", ["-o", "-selection", "clipboard", "-t", "TARGETS"], { encoding: "utf8" }).stdout;
      }
      assert.ok(targets.includes("image/png"), targets);
      const image = execFileSync("xclip", ["-o", "-selection", "clipboard", "-t", "image/png"]);
      assert.ok(image.subarray(0, 4).equals(Buffer.from([137, 80, 78, 71])), "a PNG on the clipboard");

      // A browser that keeps images off the clipboard: the box says so, and the page goes on.
      await page.evaluate(() => {
        navigator.clipboard.write = async () => {
          throw new DOMException("Write permission denied.", "NotAllowedError");
        };
      });
      await page.click("#chartView", { button: "right" });
      await page.waitForSelector("#copyImageAction");
      await page.click("#copyImageAction");
      await page.waitFor(() => document.querySelector("#ErrorBox").open);
      assert.equal(
        await page.errorBoxText(),
        "The image could not be copied: this browser does not let the page put images on the clipboard. Use Save Image… instead.",
      );
      await closeErrorBox(page);
      await page.click("#chartView");
      await page.press("Escape");
      await page.waitFor(() => !document.querySelector("#PlotWindow").open);
      // The page's Copy where the browser refuses the clipboard: the box says so.
      await page.click('#StringGrid1 [aria-rowindex="3"] .grid-cell');
      await page.control("c");
      await page.waitFor(() => document.querySelector("#ErrorBox").open);
      assert.equal(
        await page.errorBoxText(),
        "The selection could not be copied: the browser did not let the page put text on the clipboard. " +
          "Try Copy again, or save the table with File › Save.",
      );
      await closeErrorBox(page);
      await page.reload();
    });

    test("the composition box offers the core's formulas for the word being typed", async () => {
      await page.reload();
      await page.click("#Ionic_Strength", { button: "right" });
      await page.waitForSelector("#fromSolution");
      await page.click("#fromSolution");
      await page.waitForSelector("#SolutionWindow[open]");
      assert.deepEqual(await accessibilityViolations(page), []);
      await page.typeInto("composition", "0.01 cacl");
      // The answer to the last key typed, not one to a key before it.
      await page.waitFor(() => {
        const options = [...document.querySelectorAll("#compositionFormulas option")];
        return options.length > 0 && options.every((option) => option.label.toLowerCase().startsWith("cacl"));
      });
      const offered = await page.evaluate(() =>
        [...document.querySelectorAll("#compositionFormulas option")].map((option) => [option.label, option.value]),
      );
      assert.ok(offered.some(([formula]) => formula === "CaCl2"), JSON.stringify(offered));
      for (const [formula, value] of offered) {
        assert.ok(formula.toLowerCase().startsWith("cacl"), formula);
        assert.equal(value, `0.01 ${formula}`);
      }
      // The formula typed as the core reads it; the core computes it as ionetta-cli does.
      await page.typeInto("composition", "0.01 CaCl2");
      await page.waitFor(() => document.querySelector("#ionicStrength").value !== "");
      const expected = execFileSync(cli, ["solution", "0.01", "CaCl2"], { encoding: "utf8" });
      assert.ok(expected.includes(await page.fieldText("ionicStrength")), expected);
      // A number is no formula's beginning: nothing is offered while one is typed.
      await page.type(" + 0.0");
      await page.waitFor(() => document.querySelectorAll("#compositionFormulas option").length === 0);
      await page.typeInto("composition", "");
      await page.click("#SolutionWindow .close");
    });

    test("a composition error selects its term where that takes no key being typed: on Enter, and when the equation brings it", async () => {
      await page.reload();
      await page.click("#Ionic_Strength", { button: "right" });
      await page.waitForSelector("#fromSolution");
      await page.click("#fromSolution");
      await page.waitForSelector("#SolutionWindow[open]");
      const selection = () =>
        page.evaluate(() => {
          const box = document.querySelector("#composition");
          return [box.value, box.selectionStart, box.selectionEnd];
        });
      await page.typeInto("composition", "0.01 NaCl 0.01 Xyz");
      await page.waitFor(() => document.querySelector("#notes").textContent.startsWith("the term '0.01 Xyz'"));
      assert.deepEqual(await selection(), ["0.01 NaCl 0.01 Xyz", 18, 18]);
      await page.press("Enter");
      assert.deepEqual(await selection(), ["0.01 NaCl 0.01 Xyz", 10, 18]);
      // The middle dot is one unit of the page's text and two bytes of the core's;
      // WebKitWebDriver types only a keyboard's characters, and there the double salt
      // is written with the other separator, ".".
      const dot = page.engine === "webkit" ? "." : "\u00b7";
      const composition = `0.01 KCl${dot}MgCl2${dot}6H2O 0.02 RbCl`;
      await page.typeInto("composition", composition);
      await page.waitFor(() => document.querySelector("#ionicStrength").value !== "");
      await page.press("Tab");
      assert.equal(await page.activeId(), "scale");
      await page.press("Tab");
      assert.equal(await page.activeId(), "equation");
      await page.type("T");
      await page.waitFor(() => document.querySelector("#notes").textContent.includes("Rb+ (rubidium)"));
      assert.deepEqual(await selection(), [composition, 20, 29]);
      await page.screenshot(join(screenshots, `${engine}-solution-error.png`));
      await page.click("#SolutionWindow .close");
    });

    test("the ion and water menus set their two fields as ionetta-cli reads them", async () => {
      await page.reload();
      await page.click("#zvalue", { button: "right" });
      await page.hover("#FieldMenu .item");
      await page.waitForSelector("#FieldMenu-sub");
      await page.hoverText("#FieldMenu-sub .item", "z = +2");
      await page.waitForSelector("#FieldMenu-sub-sub");
      await page.clickText("#FieldMenu-sub-sub .item", "calcium");
      assert.equal(await page.fieldText("zvalue"), "2");
      assert.equal(await page.fieldText("Radius"), "6.0");

      const waterAt = async (temperature) => {
        const constants = execFileSync(cli, ["--temperature", temperature, "constants"], { encoding: "utf8" });
        return constants.trim().split("\n").pop().split("\t").slice(1, 3);
      };
      await page.click("#ParamA", { button: "right" });
      await page.hover("#FieldMenu .item");
      await page.waitForSelector("#FieldMenu-sub");
      await page.clickText("#FieldMenu-sub .item", "35 °C");
      assert.deepEqual([await page.fieldText("ParamA"), await page.fieldText("ParamB")], await waterAt("35"));
      // Temperature…: the text typed is read by the core, as ionetta-cli reads it.
      await page.click("#ParamB", { button: "right" });
      await page.hover("#FieldMenu .item");
      await page.waitForSelector("#FieldMenu-sub");
      await page.clickText("#FieldMenu-sub .item", "Temperature…");
      await page.waitForSelector("#TemperatureDialog[open]");
      assert.equal(await page.text("#TemperaturePrompt"), "Temperature of the water, 0 to 100 °C:");
      await page.control("a");
      await page.type("1.005");
      const at35 = await page.fieldText("ParamA");
      await page.press("Enter");
      await page.waitFor((a) => document.querySelector("#ParamA").value !== a, [at35]);
      assert.deepEqual([await page.fieldText("ParamA"), await page.fieldText("ParamB")], await waterAt("1.005"));
      // Beyond the range: the core's message.
      await page.click("#ParamB", { button: "right" });
      await page.hover("#FieldMenu .item");
      await page.waitForSelector("#FieldMenu-sub");
      await page.clickText("#FieldMenu-sub .item", "Temperature…");
      await page.waitForSelector("#TemperatureDialog[open]");
      assert.equal(await page.fieldText("TemperatureValue"), "1.005");
      await page.control("a");
      await page.type("101");
      await page.press("Enter");
      await page.waitForSelector("#ErrorBox[open]");
      // ionetta-cli's message, as the error box ends it.
      const cliMessage = cliAnswer(["--temperature", "101"], "constants").error;
      assert.equal(await page.errorBoxText(), cliMessage);
      await closeErrorBox(page);
    });

    test("Escape closes the innermost menu open, and a click outside closes them all", async () => {
      const openMenus = () => page.evaluate(() => [...document.querySelectorAll(".menu")].map((menu) => menu.id));
      const openCalciumList = async () => {
        await page.click("#zvalue", { button: "right" });
        await page.hover("#FieldMenu .item");
        await page.waitForSelector("#FieldMenu-sub");
        await page.hoverText("#FieldMenu-sub .item", "z = +2");
        await page.waitForSelector("#FieldMenu-sub-sub");
        assert.ok((await page.text("#FieldMenu-sub-sub")).includes("calcium"));
      };
      await page.reload();
      await openCalciumList();
      await page.press("Escape");
      assert.deepEqual(await openMenus(), ["FieldMenu", "FieldMenu-sub"]);
      await page.press("Escape");
      assert.deepEqual(await openMenus(), ["FieldMenu"]);
      await page.press("Escape");
      assert.deepEqual(await openMenus(), []);
      assert.equal(await page.activeId(), "zvalue");

      await openCalciumList();
      await page.click("#Label11");
      assert.deepEqual(await openMenus(), []);
      // By keys alone: Right opens a submenu at its first item, Escape goes back to
      // the item that opened it.
      await page.click("#zvalue", { button: "right" });
      await page.waitForSelector("#FieldMenu");
      await page.press("ArrowRight");
      await page.waitForSelector("#FieldMenu-sub");
      await page.press("ArrowDown");
      await page.press("ArrowRight");
      await page.waitForSelector("#FieldMenu-sub-sub");
      const focused = () => page.evaluate(() => [document.activeElement.closest(".menu")?.id, document.activeElement.textContent]);
      assert.match((await focused()).join(" "), /^FieldMenu-sub-sub magnesium/);
      await page.press("Escape");
      assert.deepEqual(await focused(), ["FieldMenu-sub", "z = +2▸"]);
      await page.press("Escape");
      await page.press("Escape");
      assert.deepEqual(await openMenus(), []);
    });

    test("the Solution window gives ionetta-cli's solution, Copy puts it on the clipboard, its ionic strength goes to Calculate", async () => {
      await page.reload();
      await page.click("#Ionic_Strength", { button: "right" });
      await page.waitForSelector("#fromSolution");
      await page.click("#fromSolution");
      await page.waitForSelector("#SolutionWindow[open]");
      await page.typeInto("composition", "0.01 CaCl2 + 0.005 Na2SO4");
      await page.waitFor(() => document.querySelector("#ionicStrength").value !== "");
      assert.equal(await page.fieldText("ionicStrength"), "0.04500000");
      clearClipboard();
      await page.click("#copyButton");
      const [a, b] = [await page.fieldText("ParamA"), await page.fieldText("ParamB")];
      // Typed in mol/L of solution, the window's default scale, with the density at 25 °C.
      const typed = ["--concentration", "molar", "solution", "0.01", "CaCl2", "0.005", "Na2SO4"];
      const expected = execFileSync(cli, ["--A", a, "--B", b, ...typed], { encoding: "utf8" });
      assert.equal(await copiedText(page), expected);
      await page.click("#useButton");
      assert.equal(await page.fieldText("Ionic_Strength"), "0.04500000");
      await page.click("#SolutionWindow .close");
      await setFields(page, { zvalue: "2", Radius: "6.0" });
      await click(page, "Calculate");
      // Calculate with calcium's z and size agrees with the solution's γ of Ca+2.
      const calcium = expected.split("\n").find((line) => line.startsWith("Ca+2\t")).split("\t");
      assert.equal(await page.fieldText("activity_coeff"), calcium[5]);
    });

    test("the Solution window's Pitzer equations say mol/kg everywhere and give ionetta-cli's phi, a_w and ions at the temperature typed", async () => {
      await page.reload();
      await page.click("#Ionic_Strength", { button: "right" });
      await page.waitForSelector("#fromSolution");
      await page.click("#fromSolution");
      await page.waitForSelector("#SolutionWindow[open]");
      assert.equal(await page.text('label[for="ionicStrength"]'), "Ionic strength (mol/L):");
      assert.equal(await page.evaluate(() => document.querySelector("#temperature").disabled), true);
      // The equation chosen from the keyboard, as a person picks from a list.
      await page.typeInto("composition", "3 NaCl 1 CaCl2");
      // The concentrations as typed are molalities: the scale beside the composition, by keys.
      await page.click('label[for="scale"]');
      await page.waitFor(() => document.activeElement?.id === "scale");
      await page.press("End");
      await page.waitFor(() => document.querySelector("#scale").value === "molal");
      await page.press("Tab");
      assert.equal(await page.activeId(), "equation");
      await page.type("P");
      await page.waitFor(() => document.querySelector('label[for="ionicStrength"]').textContent.includes("mol/kg"));
      assert.equal(await page.evaluate(() => document.querySelector("#equation").selectedOptions[0].text), "Pitzer (mol/kg)");
      assert.equal(await page.text('label[for="ionicStrength"]'), "Ionic strength (mol/kg):");
      assert.equal(await page.text("#ions th:nth-child(3)"), "mol/kg");
      assert.match(await page.evaluate(() => document.querySelector("#composition").title), / in mol\/kg of water,/);
      const useNote = await page.text("#useNote");
      assert.ok(useNote.includes("mol/kg") && useNote.includes("mol/L"), useNote);
      assert.equal(await page.evaluate(() => document.querySelector("#temperature").disabled), false);
      assert.equal(await page.fieldText("temperature"), "25");

      const shown = async () =>
        page.evaluate(() => ({
          ionicStrength: document.querySelector("#ionicStrength").value,
          density: document.querySelector("#density").value,
          phi: document.querySelector("#osmoticCoefficient").value,
          waterActivity: document.querySelector("#waterActivity").value,
          ions: [...document.querySelectorAll("#ions tbody tr")].map((row) => [...row.cells].map((cell) => cell.textContent).join("\t")),
          notes: document.querySelector("#notes").textContent,
        }));
      const cliSolution = (temperature) => {
        const lines = execFileSync(cli, ["--model", "pitzer", "--concentration", "molal", "--temperature", temperature, "solution", "3", "NaCl", "1", "CaCl2"], {
          encoding: "utf8",
        }).split("\n");
        const value = (name) => lines.find((line) => line.startsWith(`${name}\t`)).split("\t")[1];
        const header = lines.findIndex((line) => line.startsWith("ion\t"));
        assert.equal(lines[header], "ion\tz\tmol/kg\tsize\tb\tgamma\tlog10 gamma");
        return {
          ionicStrength: value("ionic strength"),
          density: value("density"),
          phi: value("osmotic coefficient"),
          waterActivity: value("water activity"),
          ions: lines.slice(header + 1, lines.indexOf("salt\tmean gamma")),
          notes: lines.filter((line) => line.startsWith("# ")).map((line) => line.slice(2)).join("\n"),
        };
      };
      await page.waitFor(() => document.querySelector("#osmoticCoefficient").value !== "");
      const at25 = cliSolution("25");
      assert.deepEqual(await shown(), at25);
      clearClipboard();
      await page.click("#copyButton");
      assert.equal(
        await copiedText(page),
        execFileSync(cli, ["--model", "pitzer", "--concentration", "molal", "solution", "3", "NaCl", "1", "CaCl2"], { encoding: "utf8" }),
      );

      await page.typeInto("temperature", "60");
      await page.waitFor((phi) => document.querySelector("#osmoticCoefficient").value !== phi && document.querySelector("#osmoticCoefficient").value !== "", [at25.phi]);
      const at60 = cliSolution("60");
      assert.notDeepEqual(at60.ions, at25.ions);
      assert.deepEqual(await shown(), at60);

      await page.typeInto("temperature", "150");
      await page.waitFor(() => document.querySelector("#notes").classList.contains("error"));
      const refused = spawnSync(cli, ["--model", "pitzer", "--temperature", "150", "solution", "3", "NaCl"], { encoding: "utf8" });
      assert.equal(refused.status, 1);
      // ionetta-cli's one line, which ends with the full stop as the window's does.
      const message = refused.stderr.trim().replace(/^ionetta-cli: (--[a-z-]+: )?/, "");
      assert.equal(await page.text("#notes"), message);
      // A temperature that writes no digit is no number, as ionetta-cli says.
      await page.typeInto("temperature", ".");
      await page.waitFor(() => document.querySelector("#notes").textContent.startsWith("'.'"));
      const noNumber = spawnSync(cli, ["--model", "pitzer", "--temperature", ".", "solution", "3", "NaCl"], { encoding: "utf8" });
      assert.equal(noNumber.status, 1);
      assert.equal(await page.text("#notes"), noNumber.stderr.trim().replace(/^ionetta-cli: --temperature: /, ""));
      await page.typeInto("temperature", "150");
      await page.waitFor(() => document.querySelector("#notes").textContent.startsWith("'150'"));
      assert.equal(await page.evaluate(() => document.querySelector("#useButton").disabled), true);
      await page.screenshot(join(screenshots, `${engine}-solution-pitzer.png`));
      assert.deepEqual(await accessibilityViolations(page), []);

      // Back to the first equation: mol/L again, the temperature box idle. The list is
      // focused by its label and Home picks its first entry. A letter typed to it, as
      // above, is the browser's type-ahead search, which Firefox under its driver did
      // not always apply to a second letter seconds after the first.
      await page.click('label[for="equation"]');
      await page.waitFor(() => document.activeElement?.id === "equation");
      await page.press("Home");
      await page.waitFor(() => document.querySelector('label[for="ionicStrength"]').textContent.includes("mol/L"));
      assert.equal(await page.text("#ions th:nth-child(3)"), "mol/L");
      assert.equal(await page.evaluate(() => document.querySelector("#temperature").disabled), true);
      assert.equal(await page.evaluate(() => document.querySelector("#useNote").hidden), true);
      await page.typeInto("temperature", "25");
      await page.click("#SolutionWindow .close");
    });

    test("Plot against concentration draws NaCl by every equation to 6 mol/kg over Hamer and Wu's measurements, and Use gives the molar ionic strength", async () => {
      await page.reload();
      await page.click("#Ionic_Strength", { button: "right" });
      await page.waitForSelector("#fromSolution");
      await page.click("#fromSolution");
      await page.waitForSelector("#SolutionWindow[open]");
      assert.equal(await page.evaluate(() => document.querySelector("#scale").selectedOptions[0].text), "mol/L of solution");
      await page.typeInto("composition", "1 NaCl");
      await page.click('label[for="scale"]');
      await page.waitFor(() => document.activeElement?.id === "scale");
      await page.press("End");
      await page.waitFor(() => document.querySelector("#density").value !== "" && document.querySelector("#scale").value === "molal");
      // 1 mol/kg NaCl at 25 °C: 1.0362 kg/L measured, 1.03612 by Laliberté's model.
      assert.equal(await page.fieldText("density"), "1.03612");
      // The main window reads mol/L: m ρ / (1 + m M), M = 58.45 g/mol as the density table has it.
      await page.click("#useButton");
      const molar = 1.03612 / (1 + 58.45e-3);
      assert.ok(Math.abs(Number(await page.fieldText("Ionic_Strength")) - molar) < 2e-5, await page.fieldText("Ionic_Strength"));

      await page.click("#notes", { button: "right" });
      await page.waitForSelector("#plotAction");
      await page.click("#plotAction");
      await page.waitForSelector("#CurveWindow[open] #gammaChart canvas");
      assert.equal(await page.fieldText("top"), "2");
      await page.typeInto("top", "6");
      await page.press("Tab");
      await page.waitFor(() => JSON.parse(document.querySelector("#gammaChart").dataset.series ?? "[]").some(({ xs }) => Math.max(...xs) > 5.99));
      const series = await page.evaluate(() => JSON.parse(document.querySelector("#gammaChart").dataset.series));
      const curves = series.filter(({ label }) => !label.includes("measured"));
      assert.equal(curves.length, 5, JSON.stringify(series.map(({ label }) => label)));
      for (const { xs, ys } of curves) {
        assert.equal(xs.length, 101);
        assert.deepEqual([xs[0], ys[0]], [0, 1]);
        assert.ok(Math.abs(xs[100] - 6) < 1e-4, String(xs[100]));
      }
      assert.ok(curves.filter(({ label }) => label.includes("y± as γ±")).length === 4);
      // Hamer and Wu's rows as their file gives them, up to 6 mol/kg.
      const rows = readFileSync("data/nacl-hamer-wu-1972.tsv", "utf8")
        .split("\n")
        .map((line) => line.split("\t"))
        .filter((cells) => cells.length === 2 && /^[0-9.]+$/.test(cells[0]) && Number(cells[0]) <= 6);
      const hamerWu = series.find(({ label }) => label.startsWith("Hamer and Wu 1972"));
      assert.ok(hamerWu, JSON.stringify(series.map(({ label }) => label)));
      assert.deepEqual(hamerWu.xs, rows.map(([m]) => Number(m)));
      assert.deepEqual(hamerWu.ys, rows.map(([, gamma]) => Number(gamma)));
      const legend = await page.text("#CurveLegend");
      assert.ok(legend.includes("Hamer and Wu 1972, measured at 25 °C"), legend);
      assert.match(await page.text("#curveNotes"), /Shaded beyond the usual range/);
      await page.screenshot(join(screenshots, `${engine}-curve-nacl.png`));

      await page.click("#osmoticTab");
      await page.waitForSelector("#osmoticChart canvas");
      assert.equal(await page.evaluate(() => JSON.parse(document.querySelector("#osmoticChart").dataset.series).length), 2);
      await page.click("#gammaTab");
      await page.click("#CurveWindow .close");
      await page.click("#SolutionWindow .close");
    });

    test("About and References show their texts", async () => {
      await page.reload();
      await page.click("#About1");
      await page.waitForSelector("#Form2[open]");
      const about = await page.evaluate(() => document.querySelector("#Form2 textarea").value.split("\n"));
      assert.equal(about[2], "Activity Coefficients Calculated using the Extended Debye-Huckel Equation.");
      assert.equal(about[10], "  mlog_ac := (a*z*z*sqrt(i))/(1+b*r*sqrt(i));");
      await page.press("Escape");
      await page.click("#References1");
      await page.waitForSelector("#Form3[open]");
      const references = await page.evaluate(() => document.querySelector("#Form3 textarea").value.split("\n"));
      // As designed: the two references, and nothing under them.
      assert.deepEqual(references, [
        "<<References>>",
        "",
        "(1) Individual Activity Coefficients of Ions in Aqueous Solutions ",
        "     J. Kielland",
        "     J. Am. Chem. Soc., 1937, 59, 1675-1678.",
        "",
        "(2) Values of the Constants in the Debye-Huckel Equations for Activity Coefficients",
        "      G. G. Manov, R. G. Bates, W. J. Hamer and S. F. Acree",
        "      J. Am. Chem. Soc., 1943, 65, 1765-1769.",
        "",
      ]);
      await page.press("Escape");
    });

    test("the References text's context menu opens the data sources and their notices, at their top, kept where they were read", async () => {
      await page.reload();
      await page.click("#References1");
      await page.waitForSelector("#Form3[open]");
      const openDataSources = async () => {
        await page.click("#Form3 textarea", { button: "right" });
        await page.waitForSelector("#Memo1Menu");
        await page.clickText("#Memo1Menu .item", "Data sources and notices…");
        await page.waitForSelector("#DataSources[open]");
      };
      await openDataSources();
      assert.equal(await page.text("#DataSources .caption span"), "Data sources and notices");
      const shown = await page.evaluate(() => document.querySelector("#DataSources textarea").value);
      // Each data file with words of its source as its header gives them.
      const sources = {
        "data/ions.tsv": ["J. Kielland", "Reaktoro"],
        "data/truesdell-jones.tsv": ["Truesdell and Jones (1974)", "wateq4f.dat"],
        "data/pitzer.tsv": ["PITZER block of pitzer.dat", "not the original distribution"],
        "data/pitzer-phases.tsv": ["PHASES block"],
        "data/laliberte-density.tsv": ["Laliberte", "CalebBell/chemicals", "MIT licence"],
        "data/mean-activity-25C.tsv": ["CRC Handbook", "pyEQL"],
        "data/nacl-hamer-wu-1972.tsv": ["Hamer and Y.-C. Wu", "neqsim"],
      };
      for (const [file, words] of Object.entries(sources)) {
        const at = shown.indexOf(file);
        assert.ok(at >= 0, file);
        const entry = shown.slice(at, shown.indexOf("\n\n", at)).replace(/\s+/g, " ");
        for (const word of words) {
          assert.ok(entry.includes(word), `${file}: ${word} in ${entry}`);
        }
      }
      // Both notices whole, as their files hold them, after the sources.
      for (const notice of ["data/pitzer-NOTICE.txt", "data/laliberte-NOTICE.txt"]) {
        assert.ok(shown.indexOf(readFileSync(notice, "utf8").trimEnd()) > shown.indexOf("data/nacl-hamer-wu-1972.tsv"), notice);
      }
      const scrolled = () => page.evaluate(() => document.querySelector("#DataSources textarea").scrollTop);
      assert.equal(await scrolled(), 0);
      assert.ok(await page.evaluate(() => {
        const text = document.querySelector("#DataSources textarea");
        return text.scrollHeight > text.clientHeight;
      }));
      for (let i = 0; i < 3; ++i) {
        await page.press("PageDown");
      }
      // Where the keys took it, once a smooth scroll (WebKit's) has come to rest.
      await page.waitFor(() => {
        const text = document.querySelector("#DataSources textarea");
        const before = text.dataset.scrolledTo;
        text.dataset.scrolledTo = String(text.scrollTop);
        return text.scrollTop > 0 && before === text.dataset.scrolledTo;
      });
      const place = await scrolled();
      await page.press("Escape");
      await page.waitFor(() => !document.querySelector("#DataSources").open);
      await openDataSources();
      assert.equal(await scrolled(), place);
      await page.press("Escape");
    });

    // Its ten designed lines fit its window; that a text window shown again keeps its
    // scroll place is tested with the data sources' window, which scrolls.
    test("References opens at its top", async () => {
      await page.reload();
      await page.click("#References1");
      await page.waitForSelector("#Form3[open]");
      assert.equal(await page.evaluate(() => document.querySelector("#Form3-Memo1").scrollTop), 0);
      await page.press("Escape");
    });

    test("a sweep whose every point takes the extended steps shows its progress and Cancel ends it", async () => {
      await page.reload();
      await setFields(page, { Imin: "0", Imax: "10", Iinterval: "0.000001", Radius: "1E-200" });
      await page.click("#Button1");
      await page.waitForSelector("#SweepProgress[open]");
      assert.equal(await page.text("#SweepProgressCaption"), "Compute Multi-Values");
      assert.equal(await page.evaluate(() => document.querySelector("#Button1").disabled), true);
      await page.waitFor(() => document.querySelector("#SweepProgressBar").value > 0);
      const started = Date.now();
      await page.click("#SweepCancel");
      await page.waitUntilIdle();
      console.log(`# ${engine}: Cancel ended the 10^7-point sweep after ${Date.now() - started} ms`);
      assert.equal(await page.errorBoxText(), null);
      assert.equal(await gridRowCount(page), "10000002");
      // The rows past the point reached stay empty: the sweep did not go on.
      await page.click('#StringGrid1 [aria-rowindex="2"] .grid-cell');
      await page.control("End");
      await page.waitForSelector('#StringGrid1 [aria-rowindex="10000002"]');
      assert.equal(await page.text('#StringGrid1 [aria-rowindex="10000002"] .grid-cell'), "");
      await page.typeInto("Radius", "4.0");
    });

    test("a sweep that fails in a late slice keeps the earlier table from the failing row on", async () => {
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
      assert.equal(await page.errorBoxText(), failing.error.trim().replace(/^ionetta-cli: /, ""));
      await closeErrorBox(page);
      await setFields(page, { ParamB: "0.3286" });
      assert.equal(await gridRowCount(page), "2000002");
      const before = cliRows({ ...parameters, ParamB: "-0.25", Imax: "0.999999" }).rows;
      const earlier = cliRows({ ...parameters, Imax: "3" }).rows;
      const expected = [...before.slice(0, 1000001), ...earlier.slice(1000001, 2000002), ""];
      const saved = (await save(page)).toString("latin1").split("\r\n").slice(7);
      assert.equal(saved.length, expected.length);
      const differing = saved.findIndex((line, row) => line !== expected[row]);
      assert.equal(differing, -1, `row ${differing}: ${saved[differing]}, not ${expected[differing]}`);
    });

    test("a sweep of 10^8 points: Ctrl+End shows ionetta-cli's last row; Save and Copy show their progress and cancel; Copy of it all is refused at once", {
      skip: hugeTableEngines.includes(engine) ? false : `the 10^8-row cases run in ${hugeTableEngines.join(", ")}`,
    }, async () => {
      await setFields(page, { Imin: "0", Imax: "1", Iinterval: "0.00000001" });
      await page.click("#Button1");
      await page.waitUntilIdle(180_000);
      assert.equal(await page.errorBoxText(), null);
      assert.equal(await gridRowCount(page), "100000002");
      await page.click('#StringGrid1 [aria-rowindex="2"] .grid-cell');
      await page.control("End");
      const last = '#StringGrid1 [aria-rowindex="100000002"] .grid-cell';
      await page.waitFor((selector) => (document.querySelector(selector)?.textContent ?? "") !== "", [last]);
      const shown = await page.evaluate((selector) => [...document.querySelectorAll(selector)].map((cell) => cell.textContent).join("\t"), last);
      // The same sweep of ionetta-cli, whose file is gigabytes long: only its last line is kept.
      const options = [];
      for (const [option, field] of Object.entries(optionFields)) {
        options.push(option, await page.fieldText(field));
      }
      const cliLast = execFileSync("sh", ["-c", '"$0" "$@" sweep | tail -n 1', cli, ...options], { encoding: "utf8" });
      assert.equal(shown, cliLast.trimEnd());
      await page.screenshot(join(screenshots, `${engine}-last-row.png`));
      // The scroll bar stands at its end; the wheel moves the rows by whole rows, as
      // far as it scrolls a short table; the scroll bar at its top shows the first row.
      const view = () =>
        page.evaluate(() => {
          const viewport = document.querySelector("#StringGrid1");
          return {
            atEnd: Math.abs(viewport.scrollTop + viewport.clientHeight - viewport.scrollHeight) <= 1,
            lastShown: Number([...viewport.querySelectorAll(".grid-rows .grid-row")].at(-1).getAttribute("aria-rowindex")),
            firstShown: Number(viewport.querySelector(".grid-rows .grid-row").getAttribute("aria-rowindex")),
          };
        });
      const atLast = await view();
      assert.deepEqual([atLast.atEnd, atLast.lastShown], [true, 100000002]);
      await page.wheel("#StringGrid1", -3 * 17);
      await page.waitFor((before) => {
        const rows = document.querySelectorAll("#StringGrid1 .grid-rows .grid-row");
        return Number(rows[0].getAttribute("aria-rowindex")) === before - 3;
      }, [atLast.firstShown]);
      await page.evaluate(() => document.querySelector("#StringGrid1").scrollTo(0, 0));
      await page.waitFor(() => document.querySelector('#StringGrid1 [aria-rowindex="2"] .grid-cell')?.textContent === "0");

      // Its whole text is longer than a browser's clipboard takes: Copy says so at once.
      await page.click('#StringGrid1 [aria-rowindex="2"] .grid-cell');
      clearClipboard();
      const copyStarted = Date.now();
      await page.control("a");
      await page.control("c");
      await page.waitForSelector("#ErrorBox[open]", 120_000);
      const refusedAfter = Date.now() - copyStarted;
      console.log(`# ${engine}: Copy of 10^8 rows refused after ${refusedAfter} ms`);
      assert.equal(
        await page.errorBoxText(),
        "The selection is too large to copy: its text would be longer than the 536870888 characters " +
          "a browser's clipboard takes. Select fewer rows, or save the table with File › Save.",
      );
      await closeErrorBox(page);
      assert.equal(clipboardText(), "nothing copied");

      // Save shows its progress, and Cancel ends it with no file.
      browser.clearDownloads();
      await page.click("#File1");
      await page.waitForSelector("#Save1");
      await page.click("#Save1");
      await page.waitForSelector("#SweepProgress[open]");
      assert.equal(await page.text("#SweepProgressCaption"), "Save");
      await page.waitFor(() => document.querySelector("#SweepProgressBar").value > 0);
      const saveCancelled = Date.now();
      await page.click("#SweepCancel");
      await page.waitUntilIdle();
      console.log(`# ${engine}: Cancel ended the Save of 10^8 rows after ${Date.now() - saveCancelled} ms`);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      assert.deepEqual(readdirSync(browser.downloads), []);
      assert.equal(await page.errorBoxText(), null);

      // A block just under the clipboard's limit (27 million rows of at most 18
      // characters): a click on the first row, the scroll bar dragged down, a click
      // with Shift there. Copy shows its progress, and Cancel leaves the clipboard as
      // it was.
      await page.evaluate(() => document.querySelector("#StringGrid1").scrollTo(0, 0));
      await page.waitFor(() => document.querySelector('#StringGrid1 [aria-rowindex="2"] .grid-cell')?.textContent === "0");
      await page.click('#StringGrid1 [aria-rowindex="2"] .grid-cell');
      await page.evaluate(() => {
        const viewport = document.querySelector("#StringGrid1");
        viewport.scrollTo(0, 0.27 * (viewport.scrollHeight - viewport.clientHeight));
      });
      await page.waitFor(() => Number(document.querySelector("#StringGrid1 .grid-rows .grid-row")?.getAttribute("aria-rowindex")) > 1000);
      const lastRow = await page.evaluate(() => document.querySelector("#StringGrid1 .grid-rows .grid-row").getAttribute("aria-rowindex"));
      await page.click(`#StringGrid1 [aria-rowindex="${lastRow}"] .grid-cell:last-child`, { shift: true });
      clearClipboard();
      await page.control("c");
      await page.waitForSelector("#SweepProgress[open]", 60_000);
      assert.equal(await page.text("#SweepProgressCaption"), "Copy");
      await page.waitFor(() => document.querySelector("#SweepProgressBar").value > 0);
      await page.click("#SweepCancel");
      await page.waitUntilIdle();
      assert.equal(await page.errorBoxText(), null);
      assert.equal(clipboardText(), "nothing copied");
    });

    test("on a narrow screen or at 200 % zoom the window keeps its layout and the page scrolls", {
      skip: engine === "webkit" ? "WebKitWebDriver sizes MiniBrowser's window, not the page's view: the other engines try a narrow view" : false,
    }, async () => {
      const boxes = () =>
        page.evaluate(() =>
          [...document.querySelectorAll("#ClientArea > *")].map((element) => {
            const box = element.getBoundingClientRect();
            return [element.id, Math.round(box.left + scrollX), Math.round(box.top + scrollY), Math.round(box.width)];
          }),
        );
      const designed = await boxes();
      await page.setViewport(400, 300);
      try {
        assert.deepEqual(await boxes(), designed);
        assert.equal(await page.evaluate(() => document.documentElement.scrollWidth > innerWidth), true);
        await page.screenshot(join(screenshots, `${engine}-narrow.png`));
      } finally {
        await page.setViewport(800, 600);
      }
    });

    test("the page made no network request and reported no error", async () => {
      const requests = await page.evaluate(() =>
        performance.getEntriesByType("resource").map((entry) => entry.name).filter((url) => !/^(file|blob|data):/.test(url)),
      );
      assert.deepEqual(requests, []);
      assert.deepEqual(page.errors, []);
    });

    test("File › Exit ends the page's calculator", async () => {
      await page.reload();
      await page.click("#File1");
      await page.waitForSelector("#Exit1");
      await page.click("#Exit1");
      // A browser that lets the page close its window (WebKit's MiniBrowser does,
      // for the window its driver opened) leaves no page to look at.
      const ended = await page
        .evaluate(() => document.querySelector("#Ended") !== null && document.querySelector("#Calculate") === null)
        .catch((error) => (/window|session|target|closed/i.test(String(error)) ? "window closed" : Promise.reject(error)));
      assert.ok(ended === true || ended === "window closed", String(ended));
    });
  });

  describe(`the languages in ${engine}`, () => {
    for (const [locale, { separator }] of Object.entries(locales)) {
      test(`${locale}: start-up texts, Calculate, a sweep's file and the plot's numbers with "${separator}"`, async () => {
        const browser = await openBrowser(engine, locale);
        try {
          const page = await browser.openPage();
          assert.equal(await page.evaluate(() => document.body.dataset.ready), "true");
          const point = (text) => text.replaceAll(".", separator);
          assert.equal(await page.fieldText("ParamA"), point("0.5092"));
          assert.equal(await page.fieldText("Radius"), point("4.0"));
          await click(page, "Calculate");
          assert.equal(await page.fieldText("activity_coeff"), point("0.7696"));
          await setFields(page, { Imin: point("0.5"), Imax: point("0.6"), Iinterval: point("0.001") });
          await click(page, "Button1");
          const expected = cliAnswer(
            ["--decimal-separator", separator, "--imin", point("0.5"), "--imax", point("0.6"), "--interval", point("0.001")],
            "sweep",
          );
          assert.ok((await save(page)).equals(expected.output));
          // The plot draws its axes' numbers on its canvas: the texts drawn are kept.
          await page.evaluate(() => {
            window.drawnTexts = [];
            const fillText = CanvasRenderingContext2D.prototype.fillText;
            CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
              window.drawnTexts.push(String(text));
              return fillText.call(this, text, ...rest);
            };
          });
          await openGridMenu(page);
          await page.click("#plotAction");
          await page.waitFor(() => document.querySelector("#PlotCurveName").textContent !== "");
          await page.waitFor(() => window.drawnTexts.length > 4);
          const ticks = await page.evaluate(() => window.drawnTexts.filter((text) => /^-?[0-9.,]+$/.test(text)));
          assert.ok(ticks.some((tick) => tick.includes(separator)), ticks.join(" "));
          assert.ok(ticks.every((tick) => !/[.,]/.test(tick.replaceAll(separator, ""))), ticks.join(" "));
          assert.equal(await page.text("#PlotWindow .shading"), `Beyond I ≈ ${point("0.1")} mol/L, the equation's usual range`);
        } finally {
          await browser.close();
        }
      });
    }
  });

  describe(`failures in ${engine}`, () => {
    let folder;
    before(() => {
      folder = mkdtempSync(join(tmpdir(), "ionetta-failing-"));
    });
    after(() => rmSync(folder, { recursive: true, force: true }));

    test("a core that cannot start: the error box says what this browser lacks", async () => {
      // A browser without WebAssembly's exception handling, as far as the page can tell.
      const noExceptions =
        "WebAssembly.validate = () => false;" +
        "WebAssembly.instantiate = () => Promise.reject(new WebAssembly.CompileError('invalid opcode 0x6'));";
      const url = changedPage(folder, "no-exceptions.html", (html) =>
        html
          .replace('<script type="text/plain" id="worker-source">', (tag) => tag + noExceptions)
          .replace("<script>", `<script>${noExceptions}</script><script>`),
      );
      const browser = await openBrowser(engine, "en");
      try {
        const page = await browser.openPage(url);
        await page.waitForSelector("#ErrorBox[open]");
        const text = await page.errorBoxText();
        assert.match(text, /^This browser cannot run ionetta: its calculator did not start \(.*\)\. It lacks WebAssembly exception handling\.$/);
        assert.equal(await page.text("#ErrorCaption"), "ionetta");
        assert.equal(await page.evaluate(() => document.querySelector("#Calculate").disabled), true);
        await closeErrorBox(page);
      } finally {
        await browser.close();
      }
    });

    test("a reply of the wrong kind: the error box says so, and the page goes on", async () => {
      // The Worker answers the grid menu's question with a reply of another kind: its
      // script ends by wrapping its own postMessage, which it looks up at each reply.
      const wrongReply =
        "\n{ const post = self.postMessage.bind(self); self.postMessage = (message, transfer) =>" +
        " post(message.reply && message.reply.kind === 'plotAvailable' ? { id: message.id, reply: { kind: 'formulas', formulas: [] } } : message, transfer); }\n";
      const url = pageWithWorkerCode(folder, "wrong-reply.html", wrongReply);
      const browser = await openBrowser(engine, "en");
      try {
        const page = await browser.openPage(url);
        await page.click("#StringGrid1 .grid-cell.current", { button: "right" });
        await page.waitForSelector("#ErrorBox[open]");
        assert.equal(await page.errorBoxText(), "The page's calculator failed: it answered with a reply of another kind.");
        await closeErrorBox(page);
        await page.typeInto("Ionic_Strength", "0.05");
        await click(page, "Calculate");
        assert.equal(await page.fieldText("activity_coeff"), cliAnswer(["--ionic-strength", "0.05"], "calculate").output.toString().trim());
      } finally {
        await browser.close();
      }
    });

    test("a request that throws: the error box says so, and the page goes on", async () => {
      // The core's plot fails as a binding that throws would: the Worker's script
      // ends by wrapping the core's factory, which it calls only once the page asks
      // it to start.
      const throwingPlot =
        "\n{ const start = createIonettaCore; createIonettaCore = async (...options) => { const core = await start(...options);" +
        " core.Calculator.prototype.plot = () => { throw new RangeError('no plot today'); }; return core; }; }\n";
      const url = pageWithWorkerCode(folder, "throwing-plot.html", throwingPlot);
      const browser = await openBrowser(engine, "en");
      try {
        const page = await browser.openPage(url);
        await click(page, "Button1");
        await openGridMenu(page);
        await page.click("#plotAction");
        await page.waitForSelector("#ErrorBox[open]");
        assert.equal(await page.errorBoxText(), "The page's calculator failed: RangeError: no plot today.");
        await closeErrorBox(page);
        await page.press("Escape");
        await page.typeInto("Ionic_Strength", "0.05");
        await click(page, "Calculate");
        assert.equal(await page.fieldText("activity_coeff"), cliAnswer(["--ionic-strength", "0.05"], "calculate").output.toString().trim());
      } finally {
        await browser.close();
      }
    });
  });
}
