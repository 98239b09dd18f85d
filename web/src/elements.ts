// SPDX-License-Identifier: GPL-3.0-or-later
// The page's elements by id, each checked to be there and of the kind asked for, so
// that a page changed by mistake fails where the element is looked up.

export function byId<T extends HTMLElement = HTMLElement>(id: string, kind?: new () => T): T {
  const element = document.getElementById(id);
  const expected = kind ?? HTMLElement;
  if (!(element instanceof expected)) {
    throw new Error(`the page has no ${expected.name} with the id ${id}`);
  }
  return element as T;
}

// A control under its caption in a window's form: the label names it for the browser
// and for screen readers.
export function labelled<T extends HTMLElement>(form: HTMLElement, caption: string, control: T, id: string): T {
  const label = document.createElement("label");
  label.textContent = caption;
  label.htmlFor = id;
  control.id = id;
  form.append(label, control);
  return control;
}
