// SPDX-License-Identifier: GPL-3.0-or-later
// The records, the Calculator's functions and the module's functions that
// web/core.cpp registers, against how web/src/core.d.ts declares them to the
// Worker: each value_object "Name" is the interface CoreName with the same fields,
// class_ "Calculator" is CoreCalculator, and each function() is a member of
// CoreModule. Any field or function on one side only fails the check.
//
//   node web/check-core-types.mjs [BINDING_CPP CORE_D_TS]

import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const [bindingPath = join(here, "core.cpp"), declarationsPath = join(here, "src", "core.d.ts")] = process.argv.slice(2);

// The binding's registrations: each statement from value_object<…>("Name") or
// class_<…>("Name") to its semicolon, with the names of its .field()s or .function()s.
function registered(source) {
  const records = new Map();
  for (const [, kind, name, chain] of source.matchAll(/\b(value_object|class_)<[^>]+>\("(\w+)"\)([^;]*);/g)) {
    const member = kind === "class_" ? "function" : "field";
    const names = [...chain.matchAll(new RegExp(`\\.${member}\\("(\\w+)"`, "g"))].map((match) => match[1]);
    records.set(kind === "class_" ? `class ${name}` : name, names);
  }
  const functions = [...source.matchAll(/^\s*function\("(\w+)"/gm)].map((match) => match[1]);
  return { records, functions };
}

// The declarations' interfaces and the names of their members: the lines that begin
// at the interface's own level of braces and outside any parentheses.
function declared(source) {
  const interfaces = new Map();
  for (const match of source.matchAll(/^interface (\w+)(?:<[^>]*>)? \{\n/gm)) {
    const members = [];
    let braces = 1;
    let parentheses = 0;
    let atLineStart = true;
    for (let i = match.index + match[0].length; braces > 0 && i < source.length; ++i) {
      if (atLineStart && braces === 1 && parentheses === 0) {
        const member = /^\s*(\w+)\??\s*[:(]/.exec(source.slice(i, source.indexOf("\n", i)));
        if (member) {
          members.push(member[1]);
        }
      }
      const c = source[i];
      braces += c === "{" ? 1 : c === "}" ? -1 : 0;
      parentheses += c === "(" ? 1 : c === ")" ? -1 : 0;
      atLineStart = c === "\n";
    }
    interfaces.set(match[1], members);
  }
  return interfaces;
}

function differences(what, bound, typed) {
  const onlyBound = bound.filter((name) => !typed.includes(name));
  const onlyTyped = typed.filter((name) => !bound.includes(name));
  return [
    ...onlyBound.map((name) => `${what}: ${name} is bound in core.cpp but not declared in core.d.ts`),
    ...onlyTyped.map((name) => `${what}: ${name} is declared in core.d.ts but not bound in core.cpp`),
  ];
}

const { records, functions } = registered(readFileSync(bindingPath, "utf8"));
const interfaces = declared(readFileSync(declarationsPath, "utf8"));
const problems = [];
const recordInterfaces = new Set();
for (const [name, members] of records) {
  const typeName = name.startsWith("class ") ? `Core${name.slice(6)}` : `Core${name}`;
  recordInterfaces.add(typeName);
  if (!interfaces.has(typeName)) {
    problems.push(`${typeName}: the binding registers ${name}, which core.d.ts does not declare`);
    continue;
  }
  problems.push(...differences(typeName, members, interfaces.get(typeName)));
}
// Beside the records: the vector, the module and the emscripten runtime's own calls.
const unbound = new Set(["CoreVector", "CoreModule"]);
for (const name of interfaces.keys()) {
  if (!recordInterfaces.has(name) && !unbound.has(name)) {
    problems.push(`${name}: core.d.ts declares it, but the binding registers no record of that name`);
  }
}
const moduleMembers = (interfaces.get("CoreModule") ?? []).filter((name) => name !== "FS" && !records.has(`class ${name}`));
problems.push(...differences("CoreModule", functions, moduleMembers));

if (problems.length > 0) {
  console.error(problems.join("\n"));
  console.error(`${problems.length} differences between the binding and its declarations`);
  process.exit(1);
}
console.log(`the binding and core.d.ts agree: ${records.size} records and ${functions.length} functions`);
