// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the web edition from disk in one of three browser engines, all Debian's and
// all shown on the X server the tests run under (Xvfb), and drives it as a person
// does: real clicks and keys, the X clipboard read with xclip, files saved where the
// browser saves downloads.
//
//   chromium  Debian's Chromium, by puppeteer-core over the DevTools protocol
//   firefox   Debian's Firefox ESR, by puppeteer-core over WebDriver BiDi
//   webkit    WebKitGTK's MiniBrowser, by webdriverio through WebKitWebDriver
//
// The tests are written once against the Page below; where an engine's driver
// cannot do a step, Page says so in its comment and does the nearest thing.

import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { connect, createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const require = createRequire(join(process.cwd(), "web", "package.json"));
const puppeteer = require("puppeteer-core");

export const pagePath = process.env.IONETTA_PAGE ?? "build-web/ionetta.html";
export const pageUrl = pathToFileURL(pagePath).href;

// The engines the tests run in: all three, or those IONETTA_ENGINES names.
export const engines = (process.env.IONETTA_ENGINES ?? "chromium firefox webkit").split(/[\s,]+/).filter(Boolean);

// The languages the language cases run under: how each engine is told, and the
// decimal separator the page must take from it. "c" is the C locale with no language
// given: WebKitGTK then reports the language "C", which no browser can format for.
export const locales = {
  en: { tag: "en-US", posix: "en_US.UTF-8", separator: "." },
  de: { tag: "de-DE", posix: "de_DE.UTF-8", separator: "," },
  c: { tag: null, posix: "C.UTF-8", separator: "." },
};

const miniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

function display() {
  if (!process.env.DISPLAY) {
    throw new Error("the browser tests run on an X server: run them under xvfb-run");
  }
  return process.env.DISPLAY;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on("error", reject);
  });
}

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// Whether something listens on `port` yet.
function listening(port) {
  return new Promise((resolve) => {
    const socket = connect(port, "127.0.0.1");
    socket.once("connect", () => {
      socket.destroy();
      resolve(true);
    });
    socket.once("error", () => resolve(false));
  });
}

// The grid draws its rows anew when their texts arrive from the Worker, so a cell
// found a moment ago may be gone by the click: a person's click lands on the cell
// drawn in its place, and so does this one, found again.
async function clickingReplaced(click, replaced) {
  for (let tries = 1; ; ++tries) {
    try {
      return await click();
    } catch (error) {
      if (tries >= 20 || !replaced(error)) {
        throw error;
      }
      await sleep(50);
    }
  }
}

// The X clipboard's text, as any program pasting it would get it.
export function clipboardText() {
  try {
    return execFileSync("xclip", ["-o", "-selection", "clipboard"], { timeout: 20_000, maxBuffer: 1 << 30 }).toString("utf8");
  } catch {
    return null;
  }
}

// Leaves a known text on the X clipboard, so that a copy that did nothing shows.
// xclip's process that holds it may take the clipboard after xclip returns: it is
// waited for, so that it cannot take the clipboard from the browser's copy.
export function clearClipboard(text = "nothing copied") {
  execFileSync("xclip", ["-i", "-selection", "clipboard"], { input: text, stdio: ["pipe", "ignore", "ignore"] });
  for (let tries = 0; tries < 100 && clipboardText() !== text; ++tries) {
    execFileSync("sleep", ["0.02"]);
  }
}

// A browser of `engine` with a fresh profile, in `locale` (a key of locales), its
// downloads going to a folder of its own. `zoom` is the page's zoom as the page sees
// it: that many device pixels to a CSS pixel, so that a view of so many device pixels
// holds 1/zoom as many CSS pixels.
export async function openBrowser(engine, locale = "en", { zoom = 1 } = {}) {
  display();
  const language = locales[locale];
  const profile = mkdtempSync(join(tmpdir(), `ionetta-${engine}-`));
  const downloads = mkdtempSync(join(tmpdir(), "ionetta-downloads-"));
  const environment = { ...process.env, LANG: language.posix, LC_ALL: language.posix, LANGUAGE: "" };
  let browser;
  if (engine === "chromium") {
    browser = new PuppeteerBrowser(
      engine,
      await puppeteer.launch({
        executablePath: "/usr/bin/chromium",
        headless: false,
        env: environment,
        defaultViewport: { width: 800, height: 600, deviceScaleFactor: zoom },
        args: [
          "--no-sandbox",
          "--disable-gpu",
          "--disable-quic",
          "--no-first-run",
          "--disable-background-networking",
          "--disable-component-update",
          "--disable-sync",
          "--password-store=basic",
          // Chromium takes navigator.language from the accepted languages.
          ...(language.tag ? [`--lang=${language.tag}`, `--accept-lang=${language.tag}`] : []),
          `--user-data-dir=${profile}`,
        ],
      }),
      downloads,
    );
  } else if (engine === "firefox") {
    browser = new PuppeteerBrowser(
      engine,
      await puppeteer.launch({
        browser: "firefox",
        executablePath: "/usr/bin/firefox-esr",
        headless: false,
        env: environment,
        defaultViewport: { width: 800, height: 600, deviceScaleFactor: zoom },
        userDataDir: profile,
        extraPrefsFirefox: {
          // Firefox takes its language from this preference, not from LANG.
          ...(language.tag ? { "intl.accept_languages": language.tag, "intl.locale.requested": language.tag } : {}),
          "browser.download.dir": downloads,
          "browser.download.folderList": 2,
          "browser.download.useDownloadDir": true,
          "browser.download.always_ask_before_handling_new_types": false,
          "browser.download.alwaysOpenPanel": false,
          "browser.download.panel.shown": true,
          "browser.helperApps.neverAsk.saveToDisk": "text/plain,image/png",
        },
      }),
      downloads,
    );
  } else if (engine === "webkit") {
    // GTK's own scale: MiniBrowser draws its page with `zoom` device pixels to a pixel.
    browser = await WebKitBrowser.open(zoom === 1 ? environment : { ...environment, GDK_SCALE: String(zoom) }, downloads);
  } else {
    throw new Error(`no engine ${engine}`);
  }
  browser.zoom = zoom;
  browser.cleanUp.push(() => rmSync(profile, { recursive: true, force: true }));
  browser.cleanUp.push(() => rmSync(downloads, { recursive: true, force: true }));
  return browser;
}

class Browser {
  constructor(engine, downloads) {
    this.engine = engine;
    this.downloads = downloads;
    this.cleanUp = [];
  }

  async close() {
    try {
      await this.quit();
    } finally {
      for (const step of this.cleanUp) {
        step();
      }
    }
  }

  // The page opened and ready for input, or, where `ready` is false, as it stands
  // once its script ran.
  async openPage(url = pageUrl, { ready = true } = {}) {
    const page = await this.newPage(url);
    if (ready) {
      await page.waitForReady();
    }
    return page;
  }

  // The file the browser saved last as `name`, once complete: no partial file of
  // Chromium's or Firefox's beside it, and (as WebKit writes the file itself in
  // place) its size unchanged for a while.
  async downloaded(name, page, timeout = 60_000) {
    const file = join(this.downloads, name);
    let size = -1;
    let steady = 0;
    for (let waited = 0; waited < timeout; waited += 100) {
      const partial = readdirSync(this.downloads).some((entry) => /\.(crdownload|part|download)$/.test(entry));
      const now = existsSync(file) ? statSync(file).size : -1;
      steady = now >= 0 && now === size && !partial ? steady + 1 : 0;
      size = now;
      if (steady >= 5) {
        return readFileSync(file);
      }
      await sleep(100);
    }
    throw new Error(`no ${name} was saved`);
  }

  clearDownloads() {
    for (const name of readdirSync(this.downloads)) {
      rmSync(join(this.downloads, name), { recursive: true, force: true });
    }
  }
}

class PuppeteerBrowser extends Browser {
  constructor(engine, browser, downloads) {
    super(engine, downloads);
    this.browser = browser;
  }

  process() {
    return this.browser.process();
  }

  async newPage(url) {
    const pages = await this.browser.pages();
    const page = pages.length > 0 ? pages[0] : await this.browser.newPage();
    const wrapped = new PuppeteerPage(this, page);
    if (this.engine === "chromium") {
      const session = await page.createCDPSession();
      await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: this.downloads });
    }
    await page.goto(url);
    return wrapped;
  }

  async quit() {
    await this.browser.close();
  }
}

// The steps every test takes, on top of a few each engine provides.
class Page {
  constructor(browser) {
    this.browser = browser;
    this.engine = browser.engine;
  }

  async waitForReady() {
    await this.waitFor(() => document.body.dataset.ready === "true" || document.body.dataset.failed === "true", [], 60_000);
  }

  async waitForSelector(selector, timeout = 30_000) {
    await this.waitFor((css) => document.querySelector(css) !== null, [selector], timeout);
  }

  async text(selector) {
    return this.evaluate((css) => document.querySelector(css)?.textContent ?? null, selector);
  }

  async fieldText(id) {
    return this.evaluate((name) => document.getElementById(name).value, id);
  }

  async activeId() {
    return this.evaluate(() => document.activeElement?.id ?? "");
  }

  async control(key) {
    await this.keyChord("Control", key);
  }

  // Types a text into a field as a user does: a click into it, all of its text
  // selected and typed over.
  async typeInto(id, text) {
    await this.click(`#${id}`);
    await this.control("a");
    if (text === "") {
      await this.press("Backspace");
    } else {
      await this.type(text);
    }
  }

  // Runs `action` (a click or a key that starts a command) and waits until the
  // command has ended: the page marks a command's start and end on its body.
  async command(action, timeout = 60_000) {
    await this.evaluate(() => {
      document.body.dataset.running = "asked";
    });
    await action();
    await this.waitFor(() => document.body.dataset.running === "false", [], timeout);
  }

  async waitUntilIdle(timeout = 30_000) {
    await this.waitFor(() => document.body.dataset.running === "false", [], timeout);
  }

  // The error box's text when it is open, else null.
  async errorBoxText() {
    return this.evaluate(() => {
      const box = document.querySelector("#ErrorBox");
      return box.open ? box.querySelector("#ErrorText").textContent : null;
    });
  }

  // Clicks the first element of `selector` whose text begins with `text`.
  async clickText(selector, text, options = {}) {
    const found = await this.evaluate(
      (css, start) => {
        document.querySelector("[data-test-target]")?.removeAttribute("data-test-target");
        const element = [...document.querySelectorAll(css)].find((candidate) => candidate.textContent.startsWith(start));
        element?.setAttribute("data-test-target", "");
        return element !== undefined;
      },
      selector,
      text,
    );
    if (!found) {
      throw new Error(`no ${selector} with ${text}`);
    }
    await this.click("[data-test-target]", options);
  }

  async hoverText(selector, text) {
    await this.evaluate(
      (css, start) => {
        document.querySelector("[data-test-target]")?.removeAttribute("data-test-target");
        [...document.querySelectorAll(css)].find((candidate) => candidate.textContent.startsWith(start))?.setAttribute("data-test-target", "");
      },
      selector,
      text,
    );
    await this.hover("[data-test-target]");
  }
}

class PuppeteerPage extends Page {
  constructor(browser, page) {
    super(browser);
    this.page = page;
    this.errors = [];
    page.on("pageerror", (error) => this.errors.push(String(error)));
    page.on("console", (message) => {
      if (message.type() === "error") {
        this.errors.push(message.text());
      }
    });
  }

  async reload() {
    await this.page.reload();
    await this.waitForReady();
  }

  async goto(url, { ready = true } = {}) {
    await this.page.goto(url);
    if (ready) {
      await this.waitForReady();
    }
  }

  async evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  async waitFor(fn, args = [], timeout = 30_000) {
    await this.page.waitForFunction(fn, { timeout, polling: 50 }, ...args);
  }

  async click(selector, { button = "left", shift = false } = {}) {
    if (shift) {
      await this.page.keyboard.down("Shift");
    }
    await clickingReplaced(
      () => this.page.click(selector, { button }),
      (error) => /detached|not clickable|no such (node|element)|stale/i.test(String(error)),
    );
    if (shift) {
      await this.page.keyboard.up("Shift");
    }
  }

  async hover(selector) {
    await this.page.hover(selector);
  }

  async type(text) {
    await this.page.keyboard.type(text);
  }

  async press(key) {
    if (this.engine === "firefox" && key === "Enter" && (await this.enterByClick())) {
      return;
    }
    await this.page.keyboard.press(key);
  }

  // Firefox under Xvfb, with no window manager, never has its window focused, and
  // then a button takes no Enter from its driver (the key events arrive, the
  // button's activation does not follow). The nearest step: a click on the button
  // that Enter would press, the focused one or a form's default button.
  async enterByClick() {
    const found = await this.evaluate(() => {
      document.querySelector("[data-test-target]")?.removeAttribute("data-test-target");
      const focused = document.activeElement;
      const button =
        focused instanceof HTMLButtonElement
          ? focused
          : focused instanceof HTMLInputElement && focused.form
            ? focused.form.querySelector("button:not([formnovalidate])")
            : null;
      button?.setAttribute("data-test-target", "");
      return button !== null;
    });
    if (found) {
      await this.page.click("[data-test-target]");
    }
    return found;
  }

  async keyChord(modifier, key) {
    await this.page.keyboard.down(modifier);
    await this.page.keyboard.press(key);
    await this.page.keyboard.up(modifier);
  }

  async wheel(selector, deltaY) {
    const box = await (await this.page.$(selector)).boundingBox();
    await this.page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await this.page.mouse.wheel({ deltaY });
  }

  async setViewport(width, height) {
    await this.page.setViewport({ width, height, deviceScaleFactor: this.browser.zoom });
  }

  async screenshot(path) {
    await this.page.screenshot({ path });
  }

  async addScript(path) {
    await this.page.addScriptTag({ content: readFileSync(path, "utf8") });
  }
}

// WebKitGTK: WebKitWebDriver on a port of its own starts MiniBrowser in automation
// mode, with this process's locale, on the tests' X server.
class WebKitBrowser extends Browser {
  static async open(environment, downloads) {
    const { remote } = await import(require.resolve("webdriverio"));
    const port = await freePort();
    // MiniBrowser saves a download in the user's download folder: here the
    // browser's own.
    const home = mkdtempSync(join(tmpdir(), "ionetta-webkit-home-"));
    mkdirSync(join(home, ".config"));
    writeFileSync(join(home, ".config", "user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
    const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
      env: { ...environment, HOME: home, XDG_DOWNLOAD_DIR: downloads, XDG_CONFIG_HOME: join(home, ".config") },
      stdio: "ignore",
    });
    // The driver takes a moment to listen; a session asked for before then would
    // only be refused.
    for (let tries = 0; !(await listening(port)); ++tries) {
      if (tries >= 100 || driver.exitCode !== null) {
        driver.kill();
        throw new Error(`WebKitWebDriver did not listen on port ${port}`);
      }
      await sleep(100);
    }
    for (let tries = 0; ; ++tries) {
      try {
        const session = await remote({
          hostname: "127.0.0.1",
          port,
          logLevel: "error",
          connectionRetryCount: 0,
          capabilities: {
            browserName: "MiniBrowser",
            "wdio:enforceWebDriverClassic": true,
            "webkitgtk:browserOptions": { binary: miniBrowser, args: ["--automation"] },
          },
        });
        const browser = new WebKitBrowser("webkit", downloads);
        browser.session = session;
        browser.driver = driver;
        browser.cleanUp.push(() => rmSync(home, { recursive: true, force: true }));
        return browser;
      } catch (error) {
        if (tries >= 50) {
          driver.kill();
          throw error;
        }
        await sleep(100);
      }
    }
  }

  process() {
    return { pid: this.driver.pid };
  }

  async newPage(url) {
    await this.session.setWindowSize(820, 720);
    await this.session.url(url);
    return new WebKitPage(this, this.session);
  }

  async quit() {
    try {
      await this.session.deleteSession();
    } finally {
      this.driver.kill();
    }
  }
}

const webdriverKeys = {
  Control: "\uE009",
  Shift: "\uE008",
  Alt: "\uE00A",
  Enter: "\uE007",
  Escape: "\uE00C",
  Tab: "\uE004",
  Backspace: "\uE003",
  End: "\uE010",
  Home: "\uE011",
  PageUp: "\uE00E",
  PageDown: "\uE00F",
  ArrowUp: "\uE013",
  ArrowDown: "\uE015",
  ArrowLeft: "\uE012",
  ArrowRight: "\uE014",
};
const webdriverKey = (key) => webdriverKeys[key] ?? key;
const shiftedKeys = { "+": "=", "(": "9", ")": "0", "_": "-", ":": ";", "*": "8", "<": ",", ">": ".", "?": "/", "!": "1" };

class WebKitPage extends Page {
  constructor(browser, session) {
    super(browser);
    this.session = session;
    // WebDriver classic hands over no console messages: the page's own error
    // events are kept where the test reads them.
    this.errors = [];
  }

  async reload() {
    await this.session.refresh();
    await this.waitForReady();
  }

  async goto(url, { ready = true } = {}) {
    await this.session.url(url);
    if (ready) {
      await this.waitForReady();
    }
  }

  async evaluate(fn, ...args) {
    return this.session.execute(fn, ...args);
  }

  async waitFor(fn, args = [], timeout = 30_000) {
    await this.session.waitUntil(async () => Boolean(await this.session.execute(fn, ...args)), {
      timeout,
      interval: 50,
      timeoutMsg: `waited ${timeout} ms for ${String(fn).slice(0, 200)}`,
    });
  }

  async click(selector, { button = "left", shift = false } = {}) {
    if (shift) {
      await this.session.action("key").down(webdriverKeys.Shift).perform(true);
    }
    await clickingReplaced(
      async () => (await this.session.$(selector)).click({ button: button === "right" ? "right" : "left" }),
      (error) => error.name === "stale element reference" || /stale element/i.test(String(error)),
    );
    if (shift) {
      await this.session.action("key").up(webdriverKeys.Shift).perform();
    }
  }

  async hover(selector) {
    await (await this.session.$(selector)).moveTo();
  }

  // WebKitWebDriver types a character that takes Shift as its key without it (a
  // capital as its small letter, "+" as "="): those are typed with Shift held, on a
  // US keyboard, as a person types them.
  async type(text) {
    const keys = this.session.action("key");
    for (const character of text) {
      const small = character.toLowerCase();
      const unshifted = small !== character && small.toUpperCase() === character ? small : shiftedKeys[character];
      if (unshifted) {
        keys.down(webdriverKeys.Shift).down(unshifted).up(unshifted).up(webdriverKeys.Shift);
      } else {
        keys.down(character).up(character);
      }
    }
    await keys.perform();
  }

  async press(key) {
    await this.session.action("key").down(webdriverKey(key)).up(webdriverKey(key)).perform();
  }

  async keyChord(modifier, key) {
    const [held, pressed] = [webdriverKey(modifier), webdriverKey(key)];
    await this.session.action("key").down(held).down(pressed).up(pressed).up(held).perform();
  }

  async wheel(selector, deltaY) {
    const element = await this.session.$(selector);
    await this.session.action("wheel").scroll({ origin: element, deltaY, duration: 0 }).perform();
  }

  // WebDriver sizes MiniBrowser's window, toolbar and all: the window is sized again
  // by what the page's view lacks, until the view is as asked where the screen lets it.
  async setViewport(width, height) {
    let [outerWidth, outerHeight] = [width + 20, height + 120];
    for (let tries = 0; tries < 3; ++tries) {
      await this.session.setWindowSize(outerWidth, outerHeight);
      const view = await this.evaluate(() => [innerWidth, innerHeight]);
      if (view[0] === width && view[1] === height) {
        break;
      }
      outerWidth += width - view[0];
      outerHeight += height - view[1];
    }
  }

  async screenshot(path) {
    await this.session.saveScreenshot(path);
  }

  async addScript(path) {
    await this.session.execute((source) => {
      const script = document.createElement("script");
      script.textContent = source;
      document.head.append(script);
    }, readFileSync(path, "utf8"));
  }
}
