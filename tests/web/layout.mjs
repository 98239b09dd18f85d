// SPDX-License-Identifier: GPL-3.0-or-later
// Where the page's texts land, measured as a person sees them: each text node's boxes
// as the browser lays them out (a Range's client rectangles), compared with each other
// and with the boxes that hold them. The functions below run inside the page, each
// whole in itself, as a driver hands a function over.

// The faults of one layer of the page (the main window, an open menu, a window or a
// dialog), as sentences naming the texts: two texts drawn over each other, a text
// reaching out of its item or cut off by a box that clips it. `designedOverlaps` lists
// ids of elements whose texts overlap one another by design.
export function textFaults(layerSelector, designedOverlaps = []) {
  const layer = document.querySelector(layerSelector);
  if (layer === null) {
    return [`${layerSelector} is not on the page`];
  }
  const faults = [];
  const shown = (element) => {
    for (let at = element; at !== null; at = at.parentElement) {
      const style = getComputedStyle(at);
      if (at.hidden || style.display === "none" || style.visibility === "hidden" || Number(style.opacity) === 0) {
        return false;
      }
    }
    return true;
  };
  const name = (node) => JSON.stringify(node.textContent.trim().slice(0, 40));
  const inside = (inner, outer, slack) =>
    inner.left >= outer.left - slack &&
    inner.right <= outer.right + slack &&
    inner.top >= outer.top - slack &&
    inner.bottom <= outer.bottom + slack;
  // The part of a box its content shows: inside its borders and scroll bars.
  const view = (element) => {
    const box = element.getBoundingClientRect();
    const left = box.left + element.clientLeft;
    const top = box.top + element.clientTop;
    return { left, top, right: left + element.clientWidth, bottom: top + element.clientHeight };
  };
  const texts = [];
  const walker = document.createTreeWalker(layer, NodeFilter.SHOW_TEXT);
  while (walker.nextNode()) {
    const node = walker.currentNode;
    const owner = node.parentElement;
    // A list's options and a text box's own text are drawn by the browser's
    // controls, not laid out as text.
    if (node.textContent.trim() === "" || owner.closest("option, select, textarea, datalist, script, style") || !shown(owner)) {
      continue;
    }
    const range = document.createRange();
    range.selectNodeContents(node);
    let boxes = [...range.getClientRects()].filter((box) => box.width > 0 && box.height > 0);
    // A text that a view scrolls partly or wholly out of sight (a table's last row
    // shown in part) is the view's to show: only texts wholly in their views are
    // measured.
    for (let at = owner; at !== null && at !== layer.parentElement; at = at.parentElement) {
      if (/auto|scroll/.test(getComputedStyle(at).overflowX + getComputedStyle(at).overflowY)) {
        const scrolled = view(at);
        boxes = boxes.filter((box) => inside(box, scrolled, 0.5));
      }
    }
    // Cut off by the innermost box that hides what overflows it, or reaching out of
    // the innermost box laid out as one of its own (its item, its cell, its window).
    for (let at = owner; at !== null && at !== layer.parentElement; at = at.parentElement) {
      const style = getComputedStyle(at);
      const clips = style.overflowX !== "visible" || style.overflowY !== "visible";
      const holds = !/^(inline|contents)$/.test(style.display);
      const cut = clips ? boxes.find((box) => !inside(box, view(at), 0.5)) : undefined;
      const out = holds ? boxes.find((box) => !inside(box, at.getBoundingClientRect(), 1)) : undefined;
      if (cut !== undefined || out !== undefined) {
        const how = cut !== undefined ? "is cut off by" : "reaches out of";
        faults.push(`${name(node)} ${how} ${describe(at)} (text ${rounded(cut ?? out)}, box ${rounded(at.getBoundingClientRect())})`);
        break;
      }
    }
    if (boxes.length > 0) {
      texts.push({ node, owner, boxes });
    }
  }
  const designed = (text) => designedOverlaps.some((id) => text.owner.closest(`#${id}`) !== null);
  // Two texts overlap where their boxes share more than a pixel each way: glyphs of
  // neighbouring lines and letters may touch, never cover each other.
  for (let i = 0; i < texts.length; ++i) {
    for (let j = i + 1; j < texts.length; ++j) {
      if (designed(texts[i]) && designed(texts[j])) {
        continue;
      }
      for (const one of texts[i].boxes) {
        const other = texts[j].boxes.find(
          (box) => Math.min(one.right, box.right) - Math.max(one.left, box.left) > 1 && Math.min(one.bottom, box.bottom) - Math.max(one.top, box.top) > 1,
        );
        if (other !== undefined) {
          faults.push(`${name(texts[i].node)} overlaps ${name(texts[j].node)} (${rounded(one)} and ${rounded(other)})`);
          break;
        }
      }
    }
  }
  return faults;

  function rounded(box) {
    return `${Math.round(box.left)},${Math.round(box.top)} to ${Math.round(box.right)},${Math.round(box.bottom)}`;
  }
  function describe(element) {
    return element.id ? `#${element.id}` : `its ${element.tagName.toLowerCase()}${element.className ? `.${element.className}` : ""}`;
  }
}

// The faults of a window, dialog or menu's place: it lies within a view of `width` ×
// `height`, it does not scroll itself (a table or text box inside it may), and each of
// its buttons is wholly in sight.
export function placeFaults(layerSelector, width, height) {
  const layer = document.querySelector(layerSelector);
  if (layer === null) {
    return [`${layerSelector} is not on the page`];
  }
  const faults = [];
  const screen = { left: 0, top: 0, right: Math.min(width, innerWidth), bottom: Math.min(height, innerHeight) };
  const inside = (inner, outer) =>
    inner.left >= outer.left - 0.5 && inner.right <= outer.right + 0.5 && inner.top >= outer.top - 0.5 && inner.bottom <= outer.bottom + 0.5;
  const rounded = (box) => `${Math.round(box.left)},${Math.round(box.top)} to ${Math.round(box.right)},${Math.round(box.bottom)}`;
  const box = layer.getBoundingClientRect();
  if (!inside(box, screen)) {
    faults.push(`${layerSelector} at ${rounded(box)} is not within ${rounded(screen)}`);
  }
  for (const client of [layer, ...layer.querySelectorAll(".client")]) {
    if (client.scrollHeight > client.clientHeight + 1 || client.scrollWidth > client.clientWidth + 1) {
      faults.push(
        `${layerSelector} scrolls: its content is ${client.scrollWidth}×${client.scrollHeight}, its view ${client.clientWidth}×${client.clientHeight}`,
      );
    }
  }
  for (const button of layer.querySelectorAll("button")) {
    if (button.closest("[hidden]") || getComputedStyle(button).display === "none") {
      continue;
    }
    const place = button.getBoundingClientRect();
    let seen = inside(place, screen) && inside(place, box);
    for (let at = button.parentElement; at !== null && at !== layer.parentElement; at = at.parentElement) {
      if (getComputedStyle(at).overflow !== "visible") {
        const clip = at.getBoundingClientRect();
        seen &&= inside(place, clip);
      }
    }
    if (!seen) {
      faults.push(`the button ${JSON.stringify(button.textContent)} at ${rounded(place)} is not wholly in sight`);
    }
  }
  return faults;
}
