// A stand-in for the page under node: records what the terminal shows and
// hands it keys the tests queue, at once or later, as a browser would, or
// holds them until the next turn of the event loop, as a browser holds the
// events it has not dispatched yet.
Module.page = {
  shown: null, cursor: null, keys: [], held: [], holdsInput: true, waiter: null, waits: 0, turns: 0,
  bells: 0, endings: [],
  show(bytes, row, column, shape, textColours) {
    this.shown = Array.from(bytes);
    this.cursor = [row, column, shape, textColours];
  },
  takeKey() { return this.keys.length ? this.keys.shift() : -1; },
  keyQueued() {
    ++this.waits;
    if (this.keys.length) return Promise.resolve();
    return new Promise((resolve) => { this.waiter = resolve; });
  },
  queue(number) {
    this.keys.push(number);
    const waiter = this.waiter;
    this.waiter = null;
    if (waiter) waiter();
  },
  queueLater(number, ms) { setTimeout(() => this.queue(number), ms); },
  hold(number) { this.held.push(number); },
  mayHoldInput() { return this.holdsInput; },
  nextTurn() {
    ++this.turns;
    return new Promise((resolve) => setImmediate(() => {
      for (const number of this.held.splice(0)) this.queue(number);
      resolve();
    }));
  },
  beep() { ++this.bells; },
  discardKeys() { this.keys.length = 0; },
  ended(kind, status, message) { this.endings.push([kind, status, message]); },
};
