// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's language as the browser gives it, read before anything else of the
// page runs. uPlot formats numbers in that language as soon as it is loaded; a tag
// no browser can format for (WebKitGTK under the C locale names its language "C")
// would stop the page right there. uPlot is then given the tag it takes when there is
// no browser, and the page reads its separator from the tag as given: the core's rule
// makes a tag with no decimal point give the full stop.

export const browserLanguage = navigator.language;

function formatsFor(language: string): boolean {
  try {
    new Intl.NumberFormat(language);
    return true;
  } catch {
    return false;
  }
}

if (!formatsFor(browserLanguage)) {
  Object.defineProperty(navigator, "language", { value: "en-US", configurable: true });
}
