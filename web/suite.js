// The page of the web edition: draws the 80x25 cells the program presents,
// shows the cursor, sounds the bell, and hands the browser's keyboard events
// and inserted text to the program's module, which decides what each is.
// The programs themselves are the WebAssembly modules.
"use strict";

const ROWS = 25;
const COLUMNS = 80;
const CURSOR_CLASSES = ["", "underline", "half-block"];  // the terminal's cursor shapes
const BELL_SECONDS = 0.12;
const FLASH_MS = 120;
const BLINK_HALF_MS = 228.5;  // the cursor's on and off halves (suite.css)
const KEYS_PER_TURN = 64;  // pasted keys handed over per turn of the event loop
// Each program's glue and module are the files of this page's build
// (window.suiteFiles, from the page's first script).
const PROGRAMS = {
  talmeris: { script: suiteFiles["talmeris.js"], module: suiteFiles["talmeris.wasm"], factory: "createTalmeris" },
  quorvan: { script: suiteFiles["quorvan.js"], module: suiteFiles["quorvan.wasm"], factory: "createQuorvan" },
};
// What the page needs of the programs' modules before one has started,
// which the build writes in here from the modules (tools/web/page_data.js):
// - each program's first screen as its module shows it when it first waits
//   for a key (its title and first question): a run shows it at once, while
//   its module is still on its way, and the module's own first drawing
//   changes nothing. Each screen: its rows' texts without trailing blanks,
//   its colours as runs (colour, count, colour, count...), and the cursor
//   (row, column, shape);
// - the keys (KeyboardEvent.key) that are never the program's without Ctrl,
//   Alt or Meta, from the modules' key table: until the module has started,
//   the page leaves them to the browser and keeps the others for it.
const FIRST_SCREENS = {};
const KEYS_NEVER_THE_PROGRAMS_ALONE = [];
const KEYS_THE_PROGRAMS_WITH_MODIFIERS = [];
const FIRST_WAIT_MARK = "the program waits for a key";

// The address names a program after the '#', and may give its answers after
// a '?': #quorvan?name=JOHN%20DOE&born=1950-03-10&day=2026-12-25 (talmeris:
// month=2026-12). The part after the '#' stays in the browser.
const PERIOD_FIELDS = { quorvan: "day", talmeris: "month" };

// The program the address names, or "" for none: only the programs' own
// names count, never a name every object inherits ("#constructor").
function programInAddress(hash) {
  const name = hash.slice(1).split("?")[0];
  return Object.hasOwn(PROGRAMS, name) ? name : "";
}

// The answers in the address as the module reads them (name, birth date, day
// or month), or null for none.
function answersInAddress(hash) {
  const at = hash.indexOf("?");
  if (at < 0 || !programInAddress(hash)) return null;
  const fields = new URLSearchParams(hash.slice(at + 1));
  const period = PERIOD_FIELDS[programInAddress(hash)];
  return [fields.get("name") || "", fields.get("born") || "", fields.get(period) || ""];
}

function addressWithAnswers(name, answers) {
  const fields = ["name", "born", PERIOD_FIELDS[name]];
  return "#" + name + "?" + fields.map((field, i) => field + "=" + encodeURIComponent(answers[i])).join("&");
}

// The program named in the address starts at once: its module loads while
// the page builds the screen.
const chosenAtLoad = programInAddress(location.hash);
const scriptLoads = {};
const compiledModules = {};
if (chosenAtLoad) loadScript(PROGRAMS[chosenAtLoad].script);

const byId = (id) => document.getElementById(id);
const screen = byId("screen");
const cursor = byId("cursor");
const cursorGlyph = cursor.firstElementChild;
const lines = byId("lines");
const typing = byId("typing");
const statusLine = byId("status");
const againButton = byId("again");
const soundBox = byId("sound");

// --- the screen ----------------------------------------------------------------

// The screen as 25 rows, each a few runs of cells in equal colours: a run is
// one element as wide as its cells, whose glyphs the letter spacing places
// one to a cell, as in the text rows (fitScreen). A key changes a run or two
// of one row, and each row is laid out and painted on its own, where 2,000
// cells made the browser lay out all of them again.
screen.insertAdjacentHTML("afterbegin", '<div class="row"></div>'.repeat(ROWS));
const rowDivs = Array.from(screen.children).slice(0, ROWS);
const shownBytes = new Uint8Array(2 * ROWS * COLUMNS).fill(0);  // forces the first drawing
// The same rows as text, for copying, selecting and screen readers.
lines.insertAdjacentHTML("afterbegin", "<div></div>".repeat(ROWS));
const lineDivs = Array.from(lines.children).slice(0, ROWS);
const rowTexts = new Array(ROWS).fill("");
// What the program presented last, not yet drawn.
const pendingBytes = new Uint8Array(2 * ROWS * COLUMNS);
let pendingCursor = null;  // [row, column, shape] while something waits to be drawn
let framePending = false;

function rowText(row) {
  let text = "";
  for (let i = row * COLUMNS; i < (row + 1) * COLUMNS; ++i) text += String.fromCharCode(shownBytes[2 * i]);
  return text;
}

// A first screen as the module presents one: two bytes a cell, the
// character and its colours.
function firstScreenBytes({ rows, colours }) {
  const bytes = new Uint8Array(2 * ROWS * COLUMNS).fill(32);
  rows.forEach((text, row) => {
    for (let column = 0; column < text.length; ++column) bytes[2 * (row * COLUMNS + column)] = text.charCodeAt(column);
  });
  for (let i = 0, cell = 0; i < colours.length; i += 2) {
    for (const end = cell + colours[i + 1]; cell < end; ++cell) bytes[2 * cell + 1] = colours[i];
  }
  return bytes;
}

// One row's runs, changing only what differs from what it shows.
function drawRow(row) {
  const div = rowDivs[row];
  const at = (column) => 2 * (row * COLUMNS + column) + 1;
  let count = 0;
  for (let from = 0; from < COLUMNS; ++count) {
    const colours = shownBytes[at(from)];
    let to = from + 1;
    while (to < COLUMNS && shownBytes[at(to)] === colours) ++to;
    const run = div.children[count] || div.appendChild(document.createElement("span"));
    const className = "f" + (colours & 15) + " b" + (colours >> 4);
    if (run.className !== className) run.className = className;
    const text = rowTexts[row].slice(from, to);
    if (run.textContent !== text) run.textContent = text;
    setStyle(run, "--cells", String(to - from));
    from = to;
  }
  while (div.children.length > count) div.lastChild.remove();
}

// Cells as large as the window allows, in the PC's 9:16 shape: whole pixels
// while they are large enough to read, else whatever fits the width in
// quarter pixels, which every engine holds exactly. The glyphs follow the
// cells, and no glyph's box is taller than its row. Where the view is too
// short for 25 rows of readable glyphs (a phone on its side with its
// keyboard up), the rows keep a readable height and the screen scrolls.
const SMALLEST_WHOLE_CELL = 6;
const SMALLEST_READABLE_GLYPH = 9;
const MEASURED_GLYPH = 100;
const frame = byId("frame");
const screenPage = byId("page");
const probe = byId("probe");
probe.textContent = "0".repeat(COLUMNS);  // a row's worth of glyphs, to measure
const fit = { cellHeight: 0, scrolls: false };

const inQuarters = (pixels) => Math.floor(pixels * 4) / 4;
const inQuartersUp = (pixels) => Math.ceil(pixels * 4) / 4;

// The box of one of the probe's glyphs at a font size, in pixels, with a
// letter spacing.
function glyphBox(size, spacing = 0) {
  probe.style.fontSize = size + "px";
  probe.style.letterSpacing = spacing + "px";
  const range = document.createRange();
  range.selectNodeContents(probe);
  const box = range.getBoundingClientRect();
  return { width: box.width / probe.textContent.length, height: box.height };
}

function fitScreen() {
  followVisualViewport();
  const keyboardUp = followKeyboard();
  const width = frame.clientWidth;
  const height = frame.clientHeight;
  let cellHeight = Math.floor(height / ROWS);
  let cellWidth = Math.round(cellHeight * 9 / 16);
  while (cellHeight > 1 && cellWidth * COLUMNS > width) {
    --cellHeight;
    cellWidth = Math.round(cellHeight * 9 / 16);
  }
  const measured = glyphBox(MEASURED_GLYPH);
  if (!measured.width) return;  // no screen shown yet
  const shape = { width: measured.width / MEASURED_GLYPH, height: measured.height / MEASURED_GLYPH };
  const cramped = cellWidth < SMALLEST_WHOLE_CELL;
  if (cramped) {
    // With the keyboard up the cells stay wide enough for readable glyphs,
    // and the screen scrolls sideways too.
    cellWidth = inQuarters(keyboardUp ? Math.max(width / COLUMNS, SMALLEST_WHOLE_CELL) : width / COLUMNS);
    const widest = cellWidth / shape.width;  // the glyphs the width allows
    // Rows as tall as those glyphs where the height allows, and never less
    // than a readable glyph needs.
    cellHeight = Math.min(inQuarters(height / ROWS),
                          Math.max(inQuarters(cellWidth * 16 / 9), inQuartersUp(widest * shape.height)));
    const readable = Math.min(widest, SMALLEST_READABLE_GLYPH);
    cellHeight = Math.max(cellHeight, inQuartersUp(glyphBox(readable).height));
  }
  let glyph = Math.min(cellWidth / shape.width, cellHeight / shape.height);
  if (cramped) glyph = Math.max(glyph, Math.min(cellWidth / shape.width, SMALLEST_READABLE_GLYPH));
  // Font metrics are rounded: the box as drawn decides.
  let box = glyphBox(glyph);
  while (glyph > 1 && box.height > cellHeight) box = glyphBox(glyph -= 0.25);
  // The spacing that puts a row's glyphs one to a cell, less what the
  // engine's rounding of each glyph's place adds up to along a row.
  let spacing = cellWidth - box.width;
  spacing += cellWidth - glyphBox(glyph, spacing).width;
  probe.style.fontSize = probe.style.letterSpacing = "";
  setStyle(screenPage, "--cell-width", cellWidth + "px");
  setStyle(screenPage, "--cell-height", cellHeight + "px");
  setStyle(screenPage, "--glyph-size", glyph + "px");
  // The runs and the text rows over them: one character to a cell.
  setStyle(screenPage, "--letter-spacing", spacing + "px");
  document.body.classList.toggle("cramped", cramped);
  fit.cellHeight = cellHeight;
  fit.cellWidth = cellWidth;
  fit.scrolls = cellHeight * ROWS > height + 0.5 || cellWidth * COLUMNS > width + 0.5;
  frame.classList.toggle("scrolls", fit.scrolls);
  keepRowInView(page.cursorAt, page.cursorColumn);
}

// With the screen larger than its frame, the row the program writes on, and
// its prompt, stay in view, and sideways the cursor's column, as far to the
// left as it allows; a swipe reaches the others.
function keepRowInView(row, column = 1) {
  if (!fit.scrolls || !row) return;
  const top = screenPage.offsetTop + (row - 1) * fit.cellHeight;
  const bottom = top + fit.cellHeight;
  if (top < frame.scrollTop) frame.scrollTop = top;
  else if (bottom > frame.scrollTop + frame.clientHeight) frame.scrollTop = bottom - frame.clientHeight;
  const right = screenPage.offsetLeft + column * fit.cellWidth;
  if (right > frame.scrollLeft + frame.clientWidth || right - fit.cellWidth < frame.scrollLeft) {
    frame.scrollLeft = Math.max(0, right - frame.clientWidth);
  }
}

// A phone's or a tablet's keyboard is up while the text input has the
// focus and the page is left well under the height of the screen in this
// orientation: then the bar folds into its Menu key and the function keys
// close, so that the screen gets the room; they come back as they were
// when the keyboard goes down.
const keyboard = { up: false, functionKeys: false };
function followKeyboard() {
  const view = window.visualViewport || { height: innerHeight };
  const { width, height } = window.screen;  // the device's, not the page's screen
  const short = Math.min(width, height);
  const fullHeight = innerWidth <= short + 1 ? Math.max(width, height) : short;
  // A finger as the main pointer: a laptop's touch screen keeps its bar.
  const up = matchMedia("(pointer: coarse)").matches && document.activeElement === typing
    && view.height < 0.75 * fullHeight;
  if (up !== keyboard.up) {
    keyboard.up = up;
    const functionKeys = byId("function-keys");
    if (up) keyboard.functionKeys = !functionKeys.hidden;
    showToggled(byId("more"), up ? false : keyboard.functionKeys);
    showToggled(byId("menu"), false);
    document.body.classList.toggle("keyboard", up);
  }
  return up;
}

// An on-screen key that shows or hides a part of the page: the function
// keys, or the bar while the keyboard is up.
function showToggled(button, shown) {
  button.setAttribute("aria-expanded", String(shown));
  if (button.id === "more") byId("function-keys").hidden = !shown;
  else document.body.classList.toggle("bar-open", shown);
}

// The page fills the visual viewport, the part a phone's keyboard leaves,
// where a browser shrinks only that for its keyboard. A pinch's zoom is the
// user's and is left alone.
function followVisualViewport() {
  const view = window.visualViewport;
  if (!view) return;
  const zoomed = view.scale > 1.01;
  setStyle(document.body, "height", (zoomed ? innerHeight : Math.min(innerHeight, view.height)) + "px");
  setStyle(document.body, "top", (zoomed ? 0 : view.offsetTop) + "px");
}

// A style set only when it changes, so that a fit that changes nothing
// restyles nothing.
function setStyle(element, name, value) {
  if (element.style.getPropertyValue(name) !== value) element.style.setProperty(name, value);
}

let fitPending = false;
function fitSoon() {
  if (fitPending) return;
  fitPending = true;
  requestAnimationFrame(() => {
    fitPending = false;
    fitScreen();
  });
}
window.addEventListener("resize", fitSoon);
if (window.visualViewport) {
  visualViewport.addEventListener("resize", fitSoon);
  visualViewport.addEventListener("scroll", fitSoon);
}
if (document.fonts) document.fonts.ready.then(fitSoon);

// --- announcements for screen readers ------------------------------------------------

const announcer = byId("announce");
const answerSoFar = byId("answer");
const announcedTexts = new Array(ROWS).fill("");
let announcedCursorRow = 0;
let announcedBells = 0;
// The question being answered: its row, and the part of the row before the
// answer, which began where the cursor stood when the program first waited there.
const question = { row: 0, from: 0, text: "" };

// Told when the program waits for a key: the rows that changed since the
// last wait, other than the one being typed on (a new prompt, a message, a
// whole page once a reading is done; a chart's rows as its sentence). A
// bell since then says the key or the answer was refused: "Not accepted",
// and the question again.
function announceChanges(cursorRow) {
  const refused = page.bells > announcedBells;
  announcedBells = page.bells;
  const asked = followQuestion(refused);
  const said = refused ? ["Not accepted."] : [];
  const summary = followChart();
  for (let row = 0; row < ROWS; ++row) {
    if (rowTexts[row] === announcedTexts[row]) continue;
    const typedOn = row === cursorRow - 1 && cursorRow === announcedCursorRow;
    const inChart = chartShown && row >= CHART_FIRST_ROW && row <= CHART_LAST_ROW;
    if (!typedOn && !inChart) said.push(rowTexts[row].trim());
    announcedTexts[row] = rowTexts[row];
  }
  if (refused && asked && !said.includes(asked)) said.push(asked);
  // A chart newly shown is said as its summary, after its header, in
  // place of its rows.
  if (summary) {
    const at = said.indexOf(rowTexts[ROWS - 1].trim());
    said.splice(at < 0 ? said.length : at, 0, summary);
  }
  announcedCursorRow = cursorRow;
  const text = said.filter(Boolean).join("\n");
  if (text) announcer.textContent = text;
}

// --- the month chart for screen readers ----------------------------------------------

// A drawn month chart, read off its cells: for each day drawn, its levels
// (-8 to +8) of the physical, emotional and intellectual cycles. A day's
// column holds a mark per cycle at the row of its level: P, E and I in
// colours 2, 3 and 5, "*" where two share a row, in the later one's colour
// (3: physical and emotional; 5: intellectual and the one without its own
// letter), and "3" in colour 5 where all three do. Null when no chart is shown.
const CHART_FIRST_ROW = 3;  // rows 4 to 24, from 0: the levels and the day rulers
const CHART_LAST_ROW = 23;
const CHART_CYCLES = ["physical", "emotional", "intellectual"];
// Rows 4 to 11 are the levels +8 to +1, row 13 is 0, rows 15 to 22 -1 to -8.
const chartLevel = (row) => (row === 13 ? 0 : row < 13 ? 12 - row : 14 - row);

function chartDays() {
  if (page.program !== "talmeris" || rowTexts[12].slice(70, 78) !== "CRITICAL") return null;
  const days = [];
  for (let day = 1; day <= 31; ++day) {
    const at = {};  // a mark and its colour, as "P2", to its level
    for (let row = 4; row <= 22; ++row) {
      const cell = 2 * ((row - 1) * COLUMNS + 4 + 2 * day);  // column 5 + 2 * day
      at[String.fromCharCode(shownBytes[cell]) + (shownBytes[cell + 1] & 15)] = chartLevel(row);
    }
    const all = at["35"], shared = at["*5"];
    if (all !== undefined) days.push([day, all, all, all]);
    else if ((at.I5 ?? shared) !== undefined) {
      days.push([day, at.P2 ?? at["*3"] ?? shared, at.E3 ?? at["*3"] ?? shared, at.I5 ?? shared]);
    }
  }
  return days;
}

const signed = (level) => (level > 0 ? "+" : "") + level;

// The chart's sentence: each cycle's highest and lowest level over the days
// drawn, and its critical days (level 0).
function chartSummary(month, days) {
  const [first, last] = [days[0][0], days.at(-1)[0]];
  const drawn = first === last ? "day " + first : "days " + first + " to " + last;
  return month + ", " + drawn + ": " + CHART_CYCLES.map((name, cycle) => {
    const levels = days.map((day) => day[cycle + 1]);
    const on = (level) => " on " + days.filter((day) => day[cycle + 1] === level).map((day) => day[0]).join(", ");
    const high = Math.max(...levels), low = Math.min(...levels);
    return name + " highest " + signed(high) + on(high) + ", lowest " + signed(low) + on(low)
      + (levels.includes(0) ? ", critical" + on(0) : "");
  }).join("; ") + ".";
}

// The chart as a table of the days and their three levels, with its
// sentence, in place of the chart's rows, which screen readers then skip.
// The summary when a chart is newly shown, else "".
const chartFigure = byId("chart");
lines.insertBefore(chartFigure, lineDivs[CHART_FIRST_ROW]);
let chartShown = "";
function followChart() {
  const days = chartDays();
  const shown = days && days.length ? rowTexts[0] + days.join(";") : "";
  if (shown === chartShown) return "";
  chartShown = shown;
  for (const div of lineDivs.slice(CHART_FIRST_ROW, CHART_LAST_ROW + 1)) div.ariaHidden = shown ? "true" : null;
  chartFigure.hidden = !shown;
  if (!shown) return "";
  const month = rowTexts[0].split(":")[1].trim().replace(/ +/g, " ");
  const summary = chartSummary(month, days);
  const [table, caption] = chartFigure.children;
  table.caption.textContent = month + ", levels -8 to +8";
  // Numbers only; the parser closes each cell and row.
  table.tBodies[0].innerHTML = days.map(([day, ...levels]) => "<tr><th>" + day
    + levels.map((level) => "<td>" + signed(level) + (level ? "" : " critical")).join("")).join("");
  caption.textContent = summary;
  return summary;
}

// The text input is labelled by the question, and described by the answer
// typed so far, so that a screen reader can review it.
function followQuestion(refused) {
  const row = page.cursorAt;
  const text = row >= 1 && row <= ROWS ? rowTexts[row - 1] : "";
  const from = page.cursorColumn - 1;
  if (row !== question.row || refused || text.slice(0, question.from) !== question.text) {
    Object.assign(question, { row, from, text: text.slice(0, from) });
  }
  const asked = question.text.trim();
  typing.setAttribute("aria-label", asked || "Type here");
  answerSoFar.textContent = text.slice(question.from).trim();
  return asked;
}

// --- the page's side of the program's terminal -----------------------------------------

const page = {
  program: null,     // the name of the running or last program
  run: null,         // what the running program's module sees as its page
  module: null,      // the running program's module
  running: false,
  ending: null,      // {kind, status, message} once the program has ended
  ahead: null,       // the answers the address gives the running program
  keys: [],          // key numbers not yet taken
  pasted: [],        // key numbers of inserted text not yet handed over
  held: [],          // keys and text given before the module could take them, in order
  keyWaiter: null,   // resolves the program's wait for a key
  cursorRow: 0,
  cursorAt: 0,       // the row the program last placed the cursor on, shown or not
  cursorColumn: 1,
  textColours: 15,   // what the program writes text in next: a composed word's colours
  bells: 0,
  cursorRests: null,  // the timer that brings the cursor's blink back
  waited: false,      // the running program has waited for a key
  framesHeld: false,  // a turn for input alone is under way: frames draw nothing

  // The program may present many times between two frames (a chart polls
  // once a day): the page keeps the latest and draws it once, in the next
  // animation frame, or at once when the program waits for a key.
  show(bytes, row, column, shape, textColours) {
    pendingBytes.set(bytes);
    this.textColours = textColours;
    pendingCursor = [row, column, shape];
    if (!framePending) {
      framePending = true;
      requestAnimationFrame(() => this.draw());
    }
  },

  draw() {
    framePending = false;
    if (!pendingCursor) return;
    if (this.framesHeld) {  // drawn in a frame after the turn
      framePending = true;
      requestAnimationFrame(() => this.draw());
      return;
    }
    const bytes = pendingBytes;
    const [row, column, shape] = pendingCursor;
    pendingCursor = null;
    const changedRows = [];
    for (let r = 0; r < ROWS; ++r) {
      for (let i = 2 * r * COLUMNS; i < 2 * (r + 1) * COLUMNS; ++i) {
        if (bytes[i] !== shownBytes[i]) {
          changedRows.push(r);
          break;
        }
      }
    }
    shownBytes.set(bytes);
    for (const r of changedRows) {
      rowTexts[r] = rowText(r);
      drawRow(r);
      // An empty row keeps its line in a copied selection.
      const text = rowTexts[r].trimEnd();
      if (text) lineDivs[r].textContent = text;
      else lineDivs[r].replaceChildren(document.createElement("br"));
    }
    this.placeCursor(row, column, shape);
  },

  // Placed and coloured (the cell's foreground, the character in the cell's
  // background) by the style sheet, so that drawing never waits for a layout.
  placeCursor(row, column, shape) {
    const kind = CURSOR_CLASSES[shape] || "";
    cursor.hidden = !kind;
    this.cursorRow = kind ? row : 0;
    this.cursorAt = row;
    this.cursorColumn = column;
    keepRowInView(row, column);
    if (!kind) return;
    const at = 2 * ((row - 1) * COLUMNS + column - 1);
    // The blink starts again, on, wherever the cursor goes: the cursor
    // stays on, and its blink comes back in the off half once it has stood
    // for the on half. Restarting the animation at once would cost every
    // key's frame a new animation.
    const className = kind + " f" + (shownBytes[at + 1] & 15);
    if (cursor.className !== className) cursor.className = className;
    clearTimeout(this.cursorRests);
    this.cursorRests = setTimeout(() => cursor.classList.add("blinks"), BLINK_HALF_MS);
    cursorGlyph.className = "f" + (shownBytes[at + 1] >> 4);
    cursorGlyph.textContent = String.fromCharCode(shownBytes[at]);
    // On the elements that use the place (the composed word's preview
    // too): on a parent of theirs, it would restyle every cell at every move.
    for (const element of [cursor, typing, preview]) {
      element.style.setProperty("--row", row);
      element.style.setProperty("--column", column - 1);
    }
  },

  // One turn of the browser's event loop, for keys and frames to come in:
  // a message to ourselves, which no timer's clamp delays. A tap begun on an
  // on-screen key is waited for, turn after turn: the browser hands over a
  // tap's click only once the page has run after the click before it.
  // `inputAlone`: a turn for the input the browser holds, whose frames draw
  // nothing. Chromium runs nothing but input after a key until its next
  // frame, and a frame that draws nothing is over soonest.
  async nextTurn(inputAlone) {
    this.framesHeld = Boolean(inputAlone);
    try {
      do {
        await new Promise((resolve) => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => {
            channel.port1.close();
            resolve();
          };
          channel.port2.postMessage(0);
        });
      } while (tapsBegun.waiting());
    } finally {
      this.framesHeld = false;
    }
  },

  // Whether the browser may hold input it has not handed to the page yet.
  // Where it can tell (isInputPending), it counts the key events and taps it
  // holds, but not the text a soft keyboard inserts, which comes only on a
  // touch device while the text input has the focus.
  mayHoldInput() {
    const scheduling = navigator.scheduling;
    if (!scheduling || !scheduling.isInputPending) return true;
    return scheduling.isInputPending()
      || (document.body.classList.contains("touch") && document.activeElement === typing);
  },

  takeKey() {
    return this.keys.length ? this.keys.shift() : -1;
  },

  keyQueued() {
    if (!this.waited) {
      this.waited = true;
      // From here keys go to the program at once (tools/web/measure.py reads this).
      performance.mark(FIRST_WAIT_MARK);
      registerOffline();
    }
    if (this.keys.length) return Promise.resolve();
    this.draw();
    announceChanges(this.cursorRow);
    return new Promise((resolve) => { this.keyWaiter = resolve; });
  },

  queueKey(number) {
    this.keys.push(number);
    const waiter = this.keyWaiter;
    this.keyWaiter = null;
    if (waiter) waiter();
  },

  // A paste is typed ahead: thrown away with the rest.
  discardKeys() {
    this.keys.length = 0;
    this.pasted.length = 0;
  },

  beep() {
    ++this.bells;
    ringBell();
  },

  aheadField(field) {
    return this.ahead ? this.ahead[field] : "";
  },

  // An answer from the address that the program cannot take at all, or one
  // its dialog refused: the user types on from there.
  aheadProblem(problem) {
    statusLine.textContent = "The address's answers were not typed: " + problem + ".";
  },

  aheadRefused() {
    statusLine.textContent = "An answer from the address was refused: type on from there.";
  },

  ended(kind, status, message) {
    this.draw();  // the last screen, before the page says the program ended
    this.running = false;
    document.body.classList.remove("running");
    armCtrl(false);
    askBreak(false);
    this.run = null;
    this.module = null;
    this.ending = { kind, status, message };
    cursor.hidden = preview.hidden = true;
    statusLine.textContent = kind === 0
      ? this.program + " has ended (exit status " + status + ")."
      : this.program + " stopped: " + message;
    // The end is told, and what the live region held before it goes.
    announcer.textContent = statusLine.textContent;
    typing.setAttribute("aria-label", "Type here");
    answerSoFar.textContent = "";
    againButton.hidden = false;
    againButton.focus();
  },
};

// The calls a program's module makes on its page (terminals/web/), each with
// what it answers for a run that no longer has the page: nothing, no key
// (-1), or a wait that never ends. The build's stand-in page
// (tools/web/page_data.js) is made from this table too, and checks it
// against the calls in the modules' glue.
const PAGE_CALLS = {
  show: "nothing", takeKey: "no key", mayHoldInput: "nothing", keyQueued: "never", nextTurn: "never",
  discardKeys: "nothing",
  beep: "nothing", ended: "nothing", aheadField: "nothing", aheadProblem: "nothing", aheadRefused: "nothing",
};
const ANSWERS_WITHOUT_PAGE = { nothing: () => undefined, "no key": () => -1, never: () => new Promise(() => {}) };

// What one run's module sees as its page: once another run has started, an
// earlier one (still drawing, or waiting for a key that never comes) no
// longer reaches the screen.
function pageForRun() {
  const run = {};
  for (const [name, without] of Object.entries(PAGE_CALLS)) {
    run[name] = (...args) => (page.run === run ? page[name](...args) : ANSWERS_WITHOUT_PAGE[without]());
  }
  return run;
}

// --- the bell --------------------------------------------------------------------

let audio = null;
const TONE_WAIT_MS = 150;  // how long a bell waits for the audio to start

function audioContext() {
  try {
    audio = audio || new AudioContext();
  } catch (error) {
    audio = null;
  }
  return audio;
}

// A browser starts a page's audio only in answer to a key or a tap: the
// first of them starts it, so that the first bell can sound.
function unlockAudio() {
  const context = audioContext();
  if (context && context.state !== "running") context.resume().catch(() => {});
}
for (const kind of ["keydown", "pointerdown", "touchend"]) {
  document.addEventListener(kind, unlockAudio, { capture: true, passive: true });
}

// The bell: a tone, or a flash of the screen where none can play (the sound
// off, no audio, or audio that does not start in time).
function ringBell() {
  const context = soundBox.checked && audioContext();
  if (!context) return flashScreen();
  if (context.state === "running") return playTone(context) || flashScreen();
  let rung = false;
  const ring = (sounded) => {
    if (rung) return;
    rung = true;
    if (!sounded || !playTone(context)) flashScreen();
  };
  setTimeout(() => ring(false), TONE_WAIT_MS);
  context.resume().then(() => ring(true), () => ring(false));
}

// A short tone; false when it cannot play.
function playTone(context) {
  try {
    const tone = context.createOscillator();
    const volume = context.createGain();
    tone.frequency.value = 800;
    volume.gain.value = 0.2;
    tone.connect(volume).connect(context.destination);
    tone.start();
    tone.stop(context.currentTime + BELL_SECONDS);
    return true;
  } catch (error) {
    return false;
  }
}

function flashScreen() {
  screen.classList.add("flash");
  setTimeout(() => screen.classList.remove("flash"), FLASH_MS);
}

// --- keys and text in --------------------------------------------------------------

// The module's number for a key event: > 0 the program's key, 0 no key
// press, -1 one of the browser's own keys. `onScreenCtrl`: the page's own
// Ctrl goes with it, which no browser shortcut shares, so that every key is
// the program's.
function keyEventNumber(module, key, code, modifiers, onScreenCtrl) {
  const texts = [key, code].map((value) => {
    const size = 4 * value.length + 1;
    const at = module._malloc(size);
    module.stringToUTF8(value, at, size);
    return at;
  });
  try {
    return module._suite_key_event(texts[0], texts[1], modifiers.ctrlKey, modifiers.altKey,
                                   modifiers.shiftKey, modifiers.metaKey, onScreenCtrl);
  } finally {
    texts.forEach((at) => module._free(at));
  }
}

// A key event to the program; true when the program took it. An armed
// on-screen Ctrl goes with the next key press, whoever takes it.
function sendKey(key, code, modifiers) {
  if (!page.running) return false;
  if (!page.module) return holdKey(key, code, modifiers);
  const sticky = stickyCtrl.armed && !modifiers.ctrlKey;
  const number = keyEventNumber(page.module, key, code, modifiers, sticky);
  if (number === 0) return false;  // no key press: a modifier, or the input method's
  armCtrl(false);
  if (number < 0) return false;
  takeComposedWord();
  // After the rest of a paste, not before it.
  if (page.pasted.length) page.pasted.push(number);
  else page.queueKey(number);
  return true;
}

// A key given while the module is still on its way, to be sent once it has
// started. The browser keeps meanwhile the keys the module's key table
// (baked into this script by the build) leaves to it: with Ctrl, Alt or
// Meta every one but those listed by their modifiers and code or key, or
// by their modifiers and "*", which are as without them.
function holdKey(key, code, modifiers) {
  const { ctrlKey, altKey, shiftKey, metaKey } = modifiers;
  const held = [[ctrlKey, "ctrl"], [altKey, "alt"], [shiftKey, "shift"], [metaKey, "meta"]]
    .filter(([down]) => down).map(([, name]) => name).join("+");
  const listed = (name) => KEYS_THE_PROGRAMS_WITH_MODIFIERS.includes(held + " " + name);
  const alone = !(ctrlKey || altKey || metaKey) || listed("*");
  if (alone ? KEYS_NEVER_THE_PROGRAMS_ALONE.includes(key) : ![code, key].some(listed)) return false;
  page.held.push(() => sendKey(key, code, { ctrlKey, altKey, shiftKey, metaKey }));
  return true;
}

document.addEventListener("keydown", (event) => {
  // A key the input method takes for the word it composes.
  if (event.isComposing && event.keyCode === 229) return;
  if (sendKey(event.key, event.code, event)) event.preventDefault();
});

// Inserted text (a paste, a soft keyboard, an input method) is typed as keys,
// one per character, a few at a time so that a long paste never stalls the page.
// With the on-screen Ctrl armed its first character goes with Ctrl, as the
// physical combination does.
function typeText(text) {
  if (stickyCtrl.armed && text && page.running) {
    const [first] = text;
    sendKey(first, "", NO_MODIFIERS);
    text = text.slice(first.length);
  }
  typeTextAsIs(text);
}

function typeTextAsIs(text) {
  const module = page.module;
  if (!page.running || !text) return;
  if (!module) {
    page.held.push(() => typeTextAsIs(text));
    return;
  }
  let previous = 0;
  for (const character of text) {
    const code = character.codePointAt(0);
    const number = module._suite_text_key(code, previous);
    if (number > 0) page.pasted.push(number);
    previous = code;
  }
  handOverPasted();
}

function handOverPasted() {
  const count = Math.min(page.pasted.length, Math.max(0, KEYS_PER_TURN - page.keys.length));
  for (const number of page.pasted.splice(0, count)) page.queueKey(number);
  if (page.pasted.length) setTimeout(handOverPasted, 0);
}

// What soft keyboards send to the text input: text, line breaks and
// deletions, as input events rather than key events.
const INPUT_KEYS = {
  insertLineBreak: ["Enter", "Enter"], insertParagraph: ["Enter", "Enter"],
  deleteContentBackward: ["Backspace", "Backspace"], deleteContentForward: ["Delete", "Delete"],
};
const NO_MODIFIERS = { ctrlKey: false, altKey: false, shiftKey: false, metaKey: false };

typing.addEventListener("beforeinput", (event) => {
  if (event.isComposing || event.inputType === "insertCompositionText") return;
  event.preventDefault();
  if (event.inputType === "insertText" || event.inputType === "insertReplacementText") {
    typeText(event.data ?? (event.dataTransfer && event.dataTransfer.getData("text/plain")));
  } else if (event.inputType in INPUT_KEYS) {
    const [key, code] = INPUT_KEYS[event.inputType];
    sendKey(key, code, NO_MODIFIERS);
  }
});
// A word being composed (an input method, a soft keyboard's suggestions) is
// taken as it stands before a key, a tap or a paste that comes after it, so
// that everything reaches the program in the order it was given; the commit
// that follows then brings only what was not taken yet.
const composition = { active: false, text: "", taken: "" };

function untakenPart(text) {
  const taken = composition.taken;
  let same = 0;
  while (same < text.length && same < taken.length && text[same] === taken[same]) ++same;
  return text.slice(same);
}

function takeComposedWord() {
  if (!composition.active) return;
  typeTextAsIs(untakenPart(composition.text));
  composition.taken = composition.text;
  showComposition();
}

// The part of the word the program has not been given yet shows at the
// cursor, in the colours the program writes text in, until it is.
const preview = byId("preview");
function showComposition() {
  const text = composition.active && page.running ? untakenPart(composition.text) : "";
  preview.hidden = !text;
  preview.textContent = text;
  preview.className = "f" + (page.textColours & 15) + " b" + (page.textColours >> 4);
  setStyle(preview, "--cells", String(text.length));
}

typing.addEventListener("compositionstart", () => {
  Object.assign(composition, { active: true, text: "", taken: "" });
});
typing.addEventListener("compositionupdate", (event) => {
  composition.text = event.data || "";
  showComposition();
  // A soft keyboard composes even one letter: with Ctrl armed, the first
  // new letter goes at once, with Ctrl.
  const fresh = untakenPart(composition.text);
  if (!stickyCtrl.armed || !fresh) return;
  composition.taken = composition.text;
  typeText(fresh);
  showComposition();
});
typing.addEventListener("compositionend", (event) => {
  const rest = untakenPart(event.data || "");
  Object.assign(composition, { active: false, text: "", taken: "" });
  showComposition();
  typeText(rest);
  typing.value = "";
});
typing.addEventListener("input", (event) => {
  if (!event.isComposing) typing.value = "";
});

// A paste anywhere on the page (Ctrl+V, Cmd+V, the context menu) while a
// program runs types the text.
document.addEventListener("paste", (event) => {
  if (!page.running) return;
  event.preventDefault();
  takeComposedWord();
  typeText(event.clipboardData.getData("text/plain"));
  // Emptied but for a word being composed: that would end its composition.
  if (!composition.active) typing.value = "";
});

// Tapping the screen opens the on-screen keyboard; a selection is left alone.
frame.addEventListener("click", () => {
  if (page.running && String(getSelection()) === "") typing.focus({ preventScroll: true });
});

// A right click on the screen opens the text input's menu there, so that it
// offers Paste, and Copy of what is selected.
frame.addEventListener("mousedown", (event) => {
  if (event.button !== 2 || !page.running) return;
  const selected = String(getSelection());
  const box = screenPage.getBoundingClientRect();
  typing.style.left = event.clientX - box.left - 2 + "px";
  typing.style.top = event.clientY - box.top - 2 + "px";
  typing.value = selected;
  typing.focus({ preventScroll: true });
  if (selected) typing.select();
});
typing.addEventListener("focus", fitSoon);
typing.addEventListener("blur", () => {
  fitSoon();
  typing.value = "";
  typing.style.left = typing.style.top = "";
});

// The keys a soft keyboard lacks send what the physical keys send; they
// leave the focus (and so the soft keyboard) where it is.
const onScreenKeys = byId("keys");
const BREAK_CONFIRM_MS = 2000;
const stickyCtrl = { armed: false, button: byId("ctrl") };
const breakKey = { button: byId("break"), asked: null };

function armCtrl(armed) {
  stickyCtrl.armed = armed;
  stickyCtrl.button.setAttribute("aria-pressed", String(armed));
}

// The on-screen Ctrl+C breaks the program off only when tapped twice: one
// tap beside Enter must not lose every answer.
function askBreak(on) {
  clearTimeout(breakKey.asked);
  breakKey.asked = on ? setTimeout(() => askBreak(false), BREAK_CONFIRM_MS) : null;
  breakKey.button.classList.toggle("asking", on);
  if (on) {
    breakKey.statusBefore = statusLine.textContent;
    statusLine.textContent = "Tap again to break";
  } else if (statusLine.textContent === "Tap again to break") {
    statusLine.textContent = breakKey.statusBefore;
  }
}

// The taps begun on the on-screen keys whose clicks have not come yet, by
// when they began; one that has not clicked within TAP_WAIT_MS (a finger
// that slid off, a swipe) is no longer waited for.
const TAP_WAIT_MS = 100;
const tapsBegun = {
  times: [],
  waiting() {
    const now = performance.now();
    this.times = this.times.filter((time) => now - time < TAP_WAIT_MS);
    return this.times.length > 0;
  },
};

onScreenKeys.addEventListener("pointerdown", (event) => {
  if (event.target.closest("button")) tapsBegun.times.push(performance.now());
});
onScreenKeys.addEventListener("mousedown", (event) => event.preventDefault());
onScreenKeys.addEventListener("click", (event) => {
  const button = event.target.closest("button");
  if (!button) return;
  tapsBegun.times.shift();
  if (button.id === "more" || button.id === "menu") {
    showToggled(button, button.getAttribute("aria-expanded") !== "true");
    fitScreen();
    return;
  }
  const confirmed = breakKey.asked !== null;
  askBreak(false);
  if (button === stickyCtrl.button) {
    takeComposedWord();  // a word before Ctrl comes as typed, without it
    armCtrl(!stickyCtrl.armed);
  } else if (button === breakKey.button && !confirmed) {
    askBreak(true);
  } else {
    sendKey(button.dataset.key, button.dataset.code || button.dataset.key,
            { ...NO_MODIFIERS, ctrlKey: "ctrl" in button.dataset });
  }
});
if (matchMedia("(pointer: coarse)").matches || navigator.maxTouchPoints > 0) {
  document.body.classList.add("touch");
}

// The bar's buttons leave the text input its focus while a program runs, so
// that a phone's keyboard stays up and the next key reaches the program.
const bar = byId("bar");
bar.addEventListener("mousedown", (event) => {
  if (page.running && document.activeElement === typing && event.target.closest("button, label")) {
    event.preventDefault();
  }
});
bar.addEventListener("click", (event) => {
  if (event.target.closest("button, label, input") && page.running) typing.focus({ preventScroll: true });
});

// --- copying the screen -------------------------------------------------------------

function screenText() {
  page.draw();
  return rowTexts.map((text) => text.trimEnd()).join("\n") + "\n";
}

byId("copy").addEventListener("click", async () => {
  try {
    await navigator.clipboard.writeText(screenText());
    statusLine.textContent = "The screen's text is on the clipboard.";
  } catch (error) {
    statusLine.textContent = "The browser did not allow copying.";
  }
});

// --- running a program -------------------------------------------------------------

// The program's script, once; the page's head may have started it.
function loadScript(source) {
  const early = window.suiteEarly;
  if (!scriptLoads[source] && early && PROGRAMS[early.name].script === source) scriptLoads[source] = early.script;
  scriptLoads[source] = scriptLoads[source] || new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = source;
    script.onload = resolve;
    script.onerror = () => reject(new Error("cannot load " + source));
    document.head.appendChild(script);
  });
  return scriptLoads[source];
}

// A program's WebAssembly, compiled once as it downloads (the page's head
// starts that for the program in the address) and instantiated for each run.
function compiledModule(name) {
  if (!compiledModules[name]) {
    const file = PROGRAMS[name].module;
    const early = window.suiteEarly;
    const streamed = early && early.name === name && early.module ? early.module
      : WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch(file)) : Promise.reject();
    // Streaming needs the server to send the file as WebAssembly; else from its bytes.
    compiledModules[name] = streamed.catch(() => fetch(file).then((response) => response.arrayBuffer())
      .then((bytes) => WebAssembly.compile(bytes)))
      .catch((error) => {
        delete compiledModules[name];  // the next start tries again
        throw error;
      });
  }
  return compiledModules[name];
}

// The page's state of a run, afresh: `run` is the page a new run's module
// sees (pageForRun), null for the start page, where none runs.
function freshRunState(run) {
  Object.assign(page, { run, module: null, running: run !== null, ending: null, keys: [], pasted: [],
                        held: [], keyWaiter: null });
}

// Every run is a fresh instance of the program's module; choosing a program
// while one runs ends that run. `ahead`: the answers the address gives it.
async function start(name, ahead = null) {
  if (!Object.hasOwn(PROGRAMS, name)) return;
  const program = PROGRAMS[name];
  const run = pageForRun();
  page.program = name;
  page.ahead = ahead;
  freshRunState(run);
  page.waited = false;
  document.body.classList.add("started", "running");
  const first = FIRST_SCREENS[name];
  if (first) {
    page.show(firstScreenBytes(first), ...first.cursor);
    page.draw();
  }
  fitSoon();  // before the next frame, while the module comes in
  againButton.hidden = true;
  statusLine.textContent = name + " is running.";
  if (document.activeElement !== typing) document.activeElement.blur();
  const address = ahead ? addressWithAnswers(name, ahead) : "#" + name;
  if (location.hash !== address) history.replaceState(null, "", address);
  try {
    compiledModule(name).catch(() => {});  // downloads beside the script; a failure shows below
    await loadScript(program.script);
    await window[program.factory]({
      page: run,
      onRuntimeInitialized() {
        if (page.run !== run) return;
        page.module = this;
        for (const give of page.held.splice(0)) give();
      },
      instantiateWasm(imports, receive) {
        compiledModule(name).then((module) => WebAssembly.instantiate(module, imports)
          .then((instance) => receive(instance, module)))
          .catch((error) => run.ended(1, 1, "cannot start: " + error));
        return {};
      },
      onAbort: (what) => run.ended(1, 1, "aborted: " + what),
    });
  } catch (error) {
    run.ended(1, 1, String(error));
  }
}

for (const button of document.querySelectorAll("button[data-program]")) {
  button.addEventListener("click", () => start(button.dataset.program));
}
againButton.addEventListener("click", () => start(page.program));
// The page shows what the address names: a program's name starts it afresh
// (with the answers it gives), anything else shows the start page. The run
// on screen ends first, so that no key reaches a run the address no longer
// names.
window.addEventListener("hashchange", () => {
  const name = programInAddress(location.hash);
  if (name) start(name, answersInAddress(location.hash));
  else showStartPage();
});

// The start page again: the run on screen ends without a word, and its
// module, cut off from the page, waits for good.
function showStartPage() {
  freshRunState(null);
  armCtrl(false);
  askBreak(false);
  cursor.hidden = true;
  document.body.classList.remove("started", "running");
  againButton.hidden = true;
  statusLine.textContent = "Choose a program.";
  typing.setAttribute("aria-label", "Type here");
  answerSoFar.textContent = "";
  if (document.activeElement === typing) typing.blur();
  fillPeriods();
  fitScreen();
  registerOffline();
}

// --- the start page's forms: the answers into the address --------------------------

// The local date as the date fields give it: YYYY-MM-DD.
function localDate() {
  const now = new Date();
  const two = (n) => String(n).padStart(2, "0");
  return now.getFullYear() + "-" + two(now.getMonth() + 1) + "-" + two(now.getDate());
}

for (const form of document.querySelectorAll("form[data-program]")) {
  const name = form.dataset.program;
  const field = (which) => form.elements.namedItem(which);
  const period = field(PERIOD_FIELDS[name]);
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    const address = addressWithAnswers(name, [field("name").value, field("born").value, period.value]);
    if (location.hash === address) start(name, answersInAddress(address));
    else location.hash = address;  // a new entry in the history: Back comes here again
  });
}

// Today's month or day in the forms, for the start page: a program started
// from the address hides it for good, and a date field's value costs a
// moment at the start.
function fillPeriods() {
  for (const form of document.querySelectorAll("form[data-program]")) {
    const name = form.dataset.program;
    form.elements.namedItem(PERIOD_FIELDS[name]).value = name === "talmeris" ? localDate().slice(0, 7) : localDate();
  }
}

// --- offline ---------------------------------------------------------------------

// The service worker keeps the site for visits without the network; it is
// registered once the first screen is up, so that it never slows the start.
// The page it replaced is gone by then: the worker may drop the builds that
// no open page shows.
let offlineRegistered = false;
function registerOffline() {
  if (offlineRegistered || !("serviceWorker" in navigator)) return;
  offlineRegistered = true;
  navigator.serviceWorker.register("sw.js").catch(() => {});
  const worker = navigator.serviceWorker.controller;
  if (worker) worker.postMessage("drop unused builds");
}

window.suitePage = page;
// A program named in the address starts before anything is laid out, so
// that the start page, which it hides, is never laid out at all.
if (chosenAtLoad) {
  start(chosenAtLoad, answersInAddress(location.hash));
} else {
  fillPeriods();
  fitScreen();
  window.addEventListener("load", registerOffline);
}
