#!/usr/bin/env node
// Writes the page's script with what it needs of the programs' modules
// before one has started, got by running each module here under node, with
// a page that hands it no key:
// - each program's first screen: the screen and cursor its module shows
//   when it first waits for a key. The page draws it as soon as a run
//   starts, while the module is still on its way; the module's own first
//   drawing then changes nothing. It comes from the build's settings alone
//   (the version, the date of the update, the notice line), never from the
//   day or the visitor;
// - the keys that are never a program's without Ctrl, Alt or Meta, and the
//   key events with them that are, from the modules' key table, as the
//   build's key_lists program (terminals/web/key_lists.cpp) prints them:
//   the page keeps the program's keys typed before the module has started
//   and leaves the others to the browser.
//
// The stand-in page is made from the page's own table of the calls a module
// makes on it (PAGE_CALLS in SCRIPT, with what each answers where no key
// comes), and the table is checked against the calls in each module's glue:
// a call the table lacks, or one no module makes, fails the build.
//
// usage: node page_data.js SCRIPT OUTPUT SITE KEY_LISTS NAME=FACTORY...
// SCRIPT holds the lines `const FIRST_SCREENS = {};`,
// `const KEYS_NEVER_THE_PROGRAMS_ALONE = [];` and
// `const KEYS_THE_PROGRAMS_WITH_MODIFIERS = [];`, which OUTPUT has filled
// in from the programs named, whose NAME.js and NAME.wasm are in SITE, and
// from KEY_LISTS, the key_lists program's glue.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");
const vm = require("vm");

const ROWS = 25;
const COLUMNS = 80;
const SCREENS_LINE = "const FIRST_SCREENS = {};";
// Each list of key names: its line in the script, by the name key_lists
// prints before each of its keys.
const KEY_LISTS = {
  never: "const KEYS_NEVER_THE_PROGRAMS_ALONE = [];",
  modified: "const KEYS_THE_PROGRAMS_WITH_MODIFIERS = [];",
};
const TIMEOUT_MS = 10000;
const CALLS_TABLE = /^const PAGE_CALLS = (\{[^}]*\});$/m;
const ANSWERS_WITHOUT_PAGE = { nothing: () => undefined, "no key": () => -1, never: () => new Promise(() => {}) };

// The page's table of its calls, read from the page's script.
function pageCalls(text) {
  const table = CALLS_TABLE.exec(text);
  if (!table) throw new Error("the page's script lacks its table `const PAGE_CALLS = {...};`");
  const calls = vm.runInNewContext("(" + table[1] + ")");
  for (const [call, answer] of Object.entries(calls)) {
    if (!(answer in ANSWERS_WITHOUT_PAGE)) throw new Error("PAGE_CALLS." + call + ": no answer " + answer);
  }
  return calls;
}

// The page's calls that a module's glue makes: Module.page.NAME(...).
function callsInGlue(glue) {
  return new Set(Array.from(glue.matchAll(/\.page\.(\w+)\(/g), (found) => found[1]));
}

// The lists of key names key_lists prints, each "LIST<tab>KEY" on a line.
function keyLists(program) {
  const keys = Object.fromEntries(Object.keys(KEY_LISTS).map((list) => [list, []]));
  // Without node's fetch, which this emscripten's glue would take for the
  // module's file, as the build's node tests run.
  const printed = childProcess.execFileSync(process.execPath, ["--no-experimental-fetch", program],
                                            { encoding: "utf8" });
  for (const line of printed.split("\n").filter(Boolean)) {
    const [list, key] = line.split("\t");
    if (!(list in keys) || !key) throw new Error(program + " printed " + JSON.stringify(line));
    keys[list].push(key);
  }
  for (const [list, names] of Object.entries(keys)) {
    if (!names.length) throw new Error(program + " printed no keys for " + list);
  }
  return keys;
}

// The module's screen at its first wait (every present, the last one kept).
function firstScreen(site, name, factory, calls) {
  const glue = path.join(site, name + ".js");
  const glueText = fs.readFileSync(glue, "utf8");
  const made = callsInGlue(glueText);
  for (const call of made) {
    if (!(call in calls)) throw new Error(name + " calls page." + call + ", which the page's PAGE_CALLS lacks");
  }
  const context = vm.createContext({ TextDecoder, TextEncoder, WebAssembly, Date, console, setTimeout, clearTimeout });
  context.window = context;
  vm.runInContext(glueText, context, { filename: glue });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(name + " never waited for a key")), TIMEOUT_MS);
    const fail = (what) => { clearTimeout(timer); reject(new Error(name + ": " + what)); };
    let shown = null;
    // A page that hands no key: the page's answers without a page, but for these.
    const own = {
      show(bytes, row, column, shape) { shown = { bytes: Uint8Array.from(bytes), cursor: [row, column, shape] }; },
      keyQueued() {
        clearTimeout(timer);
        if (shown) resolve({ ...shown, made });
        else fail("waited for a key without showing a screen");
        return new Promise(() => {});  // and waits for good
      },
      nextTurn: () => new Promise((next) => setImmediate(next)),
      aheadField: () => "",
      aheadProblem(problem) { fail("refused answers it was not given: " + problem); },
      ended(kind, status, message) { fail("ended before it waited (" + [kind, status, message] + ")"); },
    };
    const page = {};
    for (const [call, answer] of Object.entries(calls)) page[call] = own[call] || ANSWERS_WITHOUT_PAGE[answer];
    context[factory]({
      page,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(fs.readFileSync(path.join(site, name + ".wasm")), imports)
          .then((result) => receive(result.instance, result.module), (error) => fail(String(error)));
        return {};
      },
      onAbort: (what) => fail("aborted: " + what),
    });
  });
}

// The screen as the page's script holds it: each row's text without its
// trailing blanks, and the colours as runs (colour, count, colour, ...).
function packed({ bytes, cursor }) {
  if (bytes.length !== 2 * ROWS * COLUMNS) throw new Error("a screen of " + bytes.length + " bytes");
  const rows = [];
  for (let row = 0; row < ROWS; ++row) {
    let text = "";
    for (let column = 0; column < COLUMNS; ++column) text += String.fromCharCode(bytes[2 * (row * COLUMNS + column)]);
    rows.push(text.replace(/ +$/, ""));
  }
  const colours = [];
  for (let cell = 0; cell < ROWS * COLUMNS; ++cell) {
    const colour = bytes[2 * cell + 1];
    if (colours.length && colours[colours.length - 2] === colour) ++colours[colours.length - 1];
    else colours.push(colour, 1);
  }
  return { rows, colours, cursor };
}

async function main([script, output, site, keyListsProgram, ...programs]) {
  if (!script || !output || !site || !keyListsProgram || !programs.length) {
    throw new Error("usage: page_data.js SCRIPT OUTPUT SITE KEY_LISTS NAME=FACTORY...");
  }
  let text = fs.readFileSync(script, "utf8");
  for (const line of [SCREENS_LINE, ...Object.values(KEY_LISTS)]) {
    if (text.split(line).length !== 2) throw new Error(script + " lacks one line " + line);
  }
  const calls = pageCalls(text);
  const made = new Set();
  const screens = {};
  const keys = keyLists(keyListsProgram);
  for (const program of programs) {
    const [name, factory] = program.split("=");
    const shown = await firstScreen(site, name, factory, calls);
    shown.made.forEach((call) => made.add(call));
    screens[name] = packed(shown);
  }
  const unmade = Object.keys(calls).filter((call) => !made.has(call));
  if (unmade.length) throw new Error("the page's PAGE_CALLS lists " + unmade + ", which no module calls");
  // Characters past ASCII as escapes: the script's bytes do not depend on
  // how it is decoded.
  const written = (value) => JSON.stringify(value).replace(/[\u007f-\uffff]/g,
    (c) => "\\u" + c.charCodeAt(0).toString(16).padStart(4, "0"));
  text = text.replace(SCREENS_LINE, () => "const FIRST_SCREENS = " + written(screens) + ";");
  for (const [list, line] of Object.entries(KEY_LISTS)) {
    text = text.replace(line, () => line.replace("[]", written(keys[list])));
  }
  fs.writeFileSync(output, text);
}

main(process.argv.slice(2)).then(() => process.exit(0), (error) => {
  console.error("page_data.js: " + error.message);
  process.exit(1);
});
