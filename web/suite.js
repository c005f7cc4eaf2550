// The page of the web edition: draws the 80x25 cells the program presents,
// shows the cursor, sounds the bell and hands keyboard events to the program
// as PC key numbers. The programs themselves are the WebAssembly modules.
"use strict";

const ROWS = 25;
const COLUMNS = 80;
const CURSOR_CLASSES = ["", "underline", "half-block"];  // the terminal's cursor shapes
const BELL_SECONDS = 0.12;
const FLASH_MS = 120;
const PROGRAMS = {
  talmeris: { script: "talmeris.js", factory: "createTalmeris" },
  quorvan: { script: "quorvan.js", factory: "createQuorvan" },
};

// The program named in the address starts at once: its module loads while
// the page builds the screen.
const chosenAtLoad = location.hash.slice(1);
const scriptLoads = {};
if (chosenAtLoad in PROGRAMS) loadScript(PROGRAMS[chosenAtLoad].script);

// --- keys --------------------------------------------------------------------
// A key number is a character 1..255, or 256 plus the PC scan code of a key
// without a character.
const SCAN = (code) => 256 + code;
const UNKNOWN_KEY = SCAN(255);  // a PC key without a meaning here: the program beeps

// Keys without a character: [plain, with Ctrl]; Shift gives the plain key, as on the PC.
const NAMED_KEYS = {
  ArrowUp: [SCAN(72)], ArrowDown: [SCAN(80)],
  ArrowLeft: [SCAN(75), SCAN(115)], ArrowRight: [SCAN(77), SCAN(116)],
  Home: [SCAN(71), SCAN(119)], End: [SCAN(79), SCAN(117)],
  PageUp: [SCAN(73)], PageDown: [SCAN(81)], Insert: [SCAN(82)], Delete: [SCAN(83)],
  F1: [SCAN(59)], F2: [SCAN(60)], F3: [SCAN(61)], F4: [SCAN(62)], F5: [SCAN(63)],
  F6: [SCAN(64)], F7: [SCAN(65)], F8: [SCAN(66)], F9: [SCAN(67)], F10: [SCAN(68)],
  F11: [SCAN(133)], F12: [SCAN(134)],
};
// Keys with a character of their own (Tab below: Shift+Tab is the PC's back-tab).
const CHARACTER_KEYS = { Enter: 13, Backspace: 8, Escape: 27 };
// Ctrl with a punctuation key: the PC's control characters.
const CTRL_PUNCTUATION = { "[": 27, "\\": 28, "]": 29 };
// Keys that are no key press of their own.
const IGNORED_KEYS = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock",
  "ScrollLock", "Dead", "Process", "Unidentified", "Compose", "Fn", "OS"]);

function ctrlLetter(event) {
  const letter = /^Key([A-Z])$/.exec(event.code);
  if (letter) return letter[1].charCodeAt(0) - 64;
  if (/^[a-z]$/i.test(event.key)) return event.key.toUpperCase().charCodeAt(0) - 64;
  return null;
}

// The key number of a keydown event; null for events that are no key press.
function keyNumber(event) {
  if (event.metaKey || IGNORED_KEYS.has(event.key)) return null;
  // AltGr arrives as Ctrl+Alt on some systems and gives a character.
  const ctrl = event.ctrlKey && !event.altKey;
  const alt = event.altKey && !event.ctrlKey;
  if (event.key === "Tab") return event.shiftKey ? SCAN(15) : ctrl || alt ? UNKNOWN_KEY : 9;
  if (event.key in CHARACTER_KEYS) return ctrl || alt ? UNKNOWN_KEY : CHARACTER_KEYS[event.key];
  if (event.key in NAMED_KEYS) {
    const [plain, withCtrl] = NAMED_KEYS[event.key];
    if (alt) return UNKNOWN_KEY;
    if (ctrl) return withCtrl === undefined ? UNKNOWN_KEY : withCtrl;
    return plain;
  }
  if (alt) return UNKNOWN_KEY;
  if (ctrl) {
    if (event.key === "@" || event.key === "2") return SCAN(3);  // the PC's Ctrl+2: character 0
    if (event.key in CTRL_PUNCTUATION) return CTRL_PUNCTUATION[event.key];
    return ctrlLetter(event) ?? UNKNOWN_KEY;
  }
  if (event.key.length === 1) {
    const code = event.key.charCodeAt(0);
    return code >= 32 && code <= 126 ? code : UNKNOWN_KEY;
  }
  return UNKNOWN_KEY;
}

// --- the screen ----------------------------------------------------------------

const screen = document.getElementById("screen");
const cursor = document.getElementById("cursor");
const statusLine = document.getElementById("status");
const againButton = document.getElementById("again");
const soundBox = document.getElementById("sound");

// One piece of markup for all cells is much quicker to build than 2000 elements.
screen.insertAdjacentHTML("afterbegin", '<span class="f7 b0"> </span>'.repeat(ROWS * COLUMNS));
const cellSpans = Array.from(screen.querySelectorAll("span"));
const shownBytes = new Uint8Array(2 * ROWS * COLUMNS).fill(0);  // forces the first drawing

function shownCharacter(code) {
  return code >= 32 && code <= 126 ? String.fromCharCode(code) : "?";
}

// Cells of whole pixels, as large as the window allows, in the PC's 9:16 shape.
function fitScreen() {
  const frame = document.getElementById("frame");
  const width = frame.clientWidth;
  const height = frame.clientHeight;
  let cellHeight = Math.max(8, Math.floor(height / ROWS));
  let cellWidth = Math.round(cellHeight * 9 / 16);
  while (cellHeight > 8 && cellWidth * COLUMNS > width) {
    --cellHeight;
    cellWidth = Math.round(cellHeight * 9 / 16);
  }
  document.documentElement.style.setProperty("--cell-width", cellWidth + "px");
  document.documentElement.style.setProperty("--cell-height", cellHeight + "px");
}
window.addEventListener("resize", fitScreen);
fitScreen();

const page = {
  program: null,     // the name of the running or last program
  running: false,
  ending: null,      // {kind, status, message} once the program has ended
  keys: [],          // key numbers not yet taken
  keyWaiter: null,   // resolves the program's wait for a key
  bells: 0,
  // For the measuring script: when the program first waited for a key and the
  // frame after it, when the last key came and the cells it changed were drawn.
  timing: { firstWait: null, firstFrame: null, keyDown: null, echoed: null, echoFrame: null },

  show(bytes, row, column, shape) {
    for (let i = 0; i < ROWS * COLUMNS; ++i) {
      const character = bytes[2 * i];
      const colours = bytes[2 * i + 1];
      if (character === shownBytes[2 * i] && colours === shownBytes[2 * i + 1]) continue;
      const span = cellSpans[i];
      span.textContent = shownCharacter(character);
      span.className = "f" + (colours & 15) + " b" + (colours >> 4);
    }
    shownBytes.set(bytes);
    this.placeCursor(row, column, shape);
    const timing = this.timing;
    if (timing.keyDown !== null && timing.echoed === null) {
      timing.echoed = performance.now();
      requestAnimationFrame(() => { timing.echoFrame = performance.now(); });
    }
  },

  // Placed and coloured (the cell's foreground) by the style sheet, so that
  // drawing never waits for a layout.
  placeCursor(row, column, shape) {
    const kind = CURSOR_CLASSES[shape] || "";
    cursor.hidden = !kind;
    if (!kind) return;
    cursor.className = kind + " f" + (shownBytes[2 * ((row - 1) * COLUMNS + column - 1) + 1] & 15);
    cursor.style.setProperty("--row", row);
    cursor.style.setProperty("--column", column - 1);
  },

  takeKey() {
    return this.keys.length ? this.keys.shift() : -1;
  },

  keyQueued() {
    const timing = this.timing;
    if (timing.firstWait === null) {
      timing.firstWait = performance.now();
      requestAnimationFrame(() => { timing.firstFrame = performance.now(); });
    }
    if (this.keys.length) return Promise.resolve();
    return new Promise((resolve) => { this.keyWaiter = resolve; });
  },

  queueKey(number) {
    this.keys.push(number);
    const waiter = this.keyWaiter;
    this.keyWaiter = null;
    if (waiter) waiter();
  },

  discardKeys() {
    this.keys.length = 0;
  },

  beep() {
    ++this.bells;
    if (!soundBox.checked || !playTone()) flashScreen();
  },

  ended(kind, status, message) {
    this.running = false;
    this.ending = { kind, status, message };
    cursor.hidden = true;
    statusLine.textContent = kind === 0
      ? this.program + " has ended (exit status " + status + ")."
      : this.program + " stopped: " + message;
    againButton.hidden = false;
    againButton.focus();
  },
};

// --- the bell --------------------------------------------------------------------

let audio = null;

// A short tone; false when the browser keeps the sound off.
function playTone() {
  try {
    audio = audio || new AudioContext();
    if (audio.state !== "running") {
      audio.resume();
      return false;
    }
    const tone = audio.createOscillator();
    const volume = audio.createGain();
    tone.frequency.value = 800;
    volume.gain.value = 0.2;
    tone.connect(volume).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + BELL_SECONDS);
    return true;
  } catch (error) {
    return false;
  }
}

function flashScreen() {
  screen.classList.add("flash");
  setTimeout(() => screen.classList.remove("flash"), FLASH_MS);
}

// --- running a program -------------------------------------------------------------

document.addEventListener("keydown", (event) => {
  if (!page.running) return;
  const number = keyNumber(event);
  if (number === null) return;
  event.preventDefault();
  page.timing.keyDown = event.timeStamp;
  page.timing.echoed = null;
  page.timing.echoFrame = null;
  page.queueKey(number);
});

function loadScript(source) {
  scriptLoads[source] = scriptLoads[source] || new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = source;
    script.onload = resolve;
    script.onerror = () => reject(new Error("cannot load " + source));
    document.head.appendChild(script);
  });
  return scriptLoads[source];
}

// Every run is a fresh instance of the program's module.
async function start(name) {
  const program = PROGRAMS[name];
  if (!program || page.running) return;
  page.program = name;
  page.running = true;
  page.ending = null;
  page.keys = [];
  page.keyWaiter = null;
  page.timing.firstWait = null;
  page.timing.firstFrame = null;
  againButton.hidden = true;
  statusLine.textContent = name + " is running.";
  document.activeElement.blur();
  location.hash = name;
  try {
    await loadScript(program.script);
    await window[program.factory]({ page, onAbort: (what) => page.ended(1, 1, "aborted: " + what) });
  } catch (error) {
    page.ended(1, 1, String(error));
  }
}

for (const button of document.querySelectorAll("button[data-program]")) {
  button.addEventListener("click", () => start(button.dataset.program));
}
againButton.addEventListener("click", () => start(page.program));

window.suitePage = page;
if (chosenAtLoad in PROGRAMS) start(chosenAtLoad);
