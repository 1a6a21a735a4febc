// The machine for a screen reader, a switch device or voice control: its keys as real buttons
// with names, laid over their cells of the canvas from the screen map (lumo.asc) in reading
// order; the newest tape line and the error light's meaning in a live region; the switches,
// lights and decimal setting as a text status; the help pages and the memory screen as text.
//
// The buttons are transparent and let the pointer through to the canvas; a press of one is a
// click of the left button on its key's cell, so it does exactly what the click does. They
// are one stop of the Tab key (the arrow keys, Home and End move among them), and ESC on
// them stops a running program as on the canvas.
import { say } from './page_words.js';

const COLS = 80, ROWS = 25;
const LEFT = 1;

// The name of each key character of the screen map (code page 437 byte) in page_words.js.
const KEY_WORDS = {
  0x3b: 'key.cards', 0x40: 'key.memory', 0x5c: 'key.help', 0x23: 'key.card-index',
  0x24: 'key.print-files', 0x9c: 'key.clear-prints',
  0x72: 'key.reg', 0x70: 'key.prg', 0x6b: 'key.bloc',
  0x56: 'key.v', 0x57: 'key.w', 0x59: 'key.y', 0x5a: 'key.z', 0x53: 'key.s',
  0x41: 'key.a', 0x52: 'key.r', 0x42: 'key.b', 0x43: 'key.c', 0x44: 'key.d', 0x45: 'key.e',
  0x46: 'key.f', 0x2f: 'key.slash',
  0x18: 'key.up', 0x19: 'key.down', 0x17: 'key.exchange', 0x04: 'key.print', 0x2a: 'key.clear',
  0x4c: 'key.l', 0x62: 'key.back', 0x4e: 'key.sign', 0x2e: 'key.point',
  0xfb: 'key.root', 0xf6: 'key.divide', 0x78: 'key.times', 0x2d: 'key.minus', 0x2b: 'key.plus',
  0x74: 'key.total-reset', 0x4f: 'key.off', 0x64: 'key.decimals-down', 0x75: 'key.decimals-up',
  0xf5: 'key.timer',
};
// The switches and what of the state says they are on.
const SWITCHES = { 0x72: (st) => st.record === 'ON', 0x70: (st) => st.program === 'ON',
                   0x6b: (st) => st.lock !== 'UNLOCK' };

const isDigit = (code) => code >= 0x30 && code <= 0x39;  // named by the digit itself

const ERROR_WORDS = { 1: 'error.1', 2: 'error.2', 3: 'error.3', 4: 'error.4' };

// The keys of the screen map: for each key character, the cells it covers (its box) and the
// cell a press goes to (the middle of its first run). Rows and columns from 1.
export function keysOfMap(mapBytes) {
  const rows = [];
  let line = [];
  for (const b of mapBytes) {
    if (b === 0x0a) { rows.push(line); line = []; } else if (b !== 0x0d) line.push(b);
  }
  if (line.length) rows.push(line);
  const keys = new Map();
  rows.slice(0, ROWS).forEach((cells, r) => {
    for (let c = 0; c < Math.min(cells.length, COLS);) {
      const code = cells[c];
      let end = c;
      while (end + 1 < Math.min(cells.length, COLS) && cells[end + 1] === code) end++;
      if (KEY_WORDS[code] || isDigit(code)) {
        const key = keys.get(code);
        if (!key) {
          keys.set(code, { code, top: r + 1, bottom: r + 1, left: c + 1, right: end + 1,
                           row: r + 1, col: c + 1 + ((end - c) >> 1) });
        } else {
          key.bottom = r + 1;
          key.left = Math.min(key.left, c + 1);
          key.right = Math.max(key.right, end + 1);
        }
      }
      c = end + 1;
    }
  });
  return [...keys.values()].sort((a, b) => a.top - b.top || a.left - b.left);
}

// Which screen the machine shows, from its rows: the memory screen, a help page, the card
// dialog over the machine, or the machine.
export function screenKind(st) {
  const help = /^\s*\S+\s+(\d+)\/(\d+)\s/.exec(st.screen[0]);
  if (/Instruction Pointer/.test(st.screen[23])) return { kind: 'memory' };
  if (help && st.screen[0].trimEnd().endsWith('X')) return { kind: 'help', page: help[1], pages: help[2] };
  if (/Num\. scheda|SCHEDA NON ESISTENTE/.test(st.screen[15])) {
    return { kind: 'card', line: st.screen[15].replace(/[^\x20-\x7e]/g, ' ').trim().replace(/\s+/g, ' ') };
  }
  return { kind: 'machine' };
}

// The lines printed since the last look, the newest three at most: the tape's shift that
// keeps its other lines in place, and the lines below them (the bottom line of the old tape
// may be an entry rewritten in place).
export function newTapeLines(before, after) {
  const a = before.map((l) => l.trimEnd()), b = after.map((l) => l.trimEnd()), n = b.length;
  let lines = b;
  for (let shift = 0; shift <= n; shift++) {
    let same = true;
    for (let i = 0; i < n - shift - 1 && same; i++) same = b[i] === a[i + shift];
    if (!same) continue;
    lines = b.slice(n - shift);
    const overlapped = n - shift - 1;
    if (overlapped >= 0 && b[overlapped] !== a[n - 1]) lines.unshift(b[overlapped]);
    break;
  }
  return lines.filter((l) => l.trim() !== '').slice(-3).map((l) => l.trim().replace(/\s+/g, ' '));
}

export class MachineAccess {
  constructor({ group, status, live, text, title, body, press, sendKey }) {
    Object.assign(this, { group, status, live, text, title, body, press, sendKey });
    this.keys = [];
    this.kind = null;
    this.last = null;
    this.tape = null;  // the tape as last seen on the machine's own screen
    this.current = 0;
    group.addEventListener('keydown', (event) => this.keydown(event));
  }

  setMap(mapBytes) {
    this.keys = keysOfMap(mapBytes);
    this.kind = null;
  }

  // Buttons for the keys at their cells: the machine's keys, or the corner spots of a help
  // page and the memory screen.
  layButtons(kind) {
    let spots;
    if (kind.kind === 'machine') {
      spots = this.keys.map((k) => ({ ...k, words: KEY_WORDS[k.code] }));
    } else if (kind.kind === 'help') {
      spots = [{ top: 2, bottom: 2, left: 80, right: 80, row: 2, col: 80, words: 'key.previous-page' },
               { top: 25, bottom: 25, left: 80, right: 80, row: 25, col: 80, words: 'key.next-page' },
               { top: 1, bottom: 1, left: 79, right: 79, row: 1, col: 79, words: 'key.close' }];
    } else if (kind.kind === 'memory') {
      spots = [{ top: 1, bottom: 1, left: 79, right: 79, row: 1, col: 79, words: 'key.close' }];
    } else {
      spots = [];
    }
    this.buttons = spots.map((spot, i) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.tabIndex = i === 0 ? 0 : -1;
      b.setAttribute('aria-label', spot.words ? say(spot.words) : String.fromCharCode(spot.code));
      b.dataset.row = spot.row;
      b.dataset.col = spot.col;
      if (spot.code !== undefined) b.dataset.code = spot.code;
      Object.assign(b.style, {
        left: `${(spot.left - 1) / COLS * 100}%`, top: `${(spot.top - 1) / ROWS * 100}%`,
        width: `${(spot.right - spot.left + 1) / COLS * 100}%`,
        height: `${(spot.bottom - spot.top + 1) / ROWS * 100}%`,
      });
      b.addEventListener('click', () => this.press(spot.row, spot.col));
      b.addEventListener('focus', () => this.rove(i));
      return b;
    });
    const hadFocus = this.group.contains(document.activeElement);
    this.group.replaceChildren(...this.buttons);
    this.current = 0;
    this.group.hidden = this.buttons.length === 0;
    if (hadFocus && this.buttons.length) this.buttons[0].focus();
  }

  rove(i) {
    this.buttons.forEach((b, n) => { b.tabIndex = n === i ? 0 : -1; });
    this.current = i;
  }

  // The arrow keys move in reading order (left and right) and to the nearest key of the
  // row above or below (up and down).
  keydown(event) {
    if (event.key === 'Escape') {
      event.preventDefault();
      this.sendKey('Escape');
      return;
    }
    const moves = { ArrowLeft: -1, ArrowRight: 1, Home: -Infinity, End: Infinity };
    let to = null;
    if (event.key in moves) {
      to = Math.min(Math.max(this.current + moves[event.key], 0), this.buttons.length - 1);
    } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      to = this.nearestRow(event.key === 'ArrowUp' ? -1 : 1);
    }
    if (to === null) return;
    event.preventDefault();
    if (to !== this.current) this.buttons[to].focus();
  }

  nearestRow(direction) {
    const here = this.buttons[this.current];
    const row = Number(here.dataset.row), col = Number(here.dataset.col);
    let best = null, bestScore = Infinity;
    this.buttons.forEach((b, i) => {
      const r = Number(b.dataset.row), c = Number(b.dataset.col);
      if ((r - row) * direction <= 0) return;
      const score = Math.abs(r - row) * 1000 + Math.abs(c - col);
      if (score < bestScore) { bestScore = score; best = i; }
    });
    return best;
  }

  // The page looks at the state each time the machine has shown something new and waits.
  look(st) {
    if (!st) return;
    const kind = screenKind(st);
    const said = [];
    if (!this.kind || kind.kind !== this.kind.kind || kind.page !== this.kind.page) {
      if (this.kind) said.push(this.kindSaid(kind));
      this.layButtons(kind);
      this.kind = kind;
    }
    this.showText(kind, st);
    for (const b of this.buttons) {
      const on = SWITCHES[Number(b.dataset.code)];
      if (on) b.setAttribute('aria-pressed', on(st));
    }
    this.status.textContent = say('access.status-text', {
      record: st.record, program: st.program, lock: st.lock,
      ready: say(st.running ? 'access.light-off' : 'access.light-on'),
      error: say(st.error_light ? 'access.light-on' : 'access.light-off'),
      decimals: st.decimal_setting,
    });
    // The tape is read from its cells: only while the machine's own screen shows them.
    if (kind.kind === 'machine') {
      if (this.tape) said.push(...newTapeLines(this.tape, st.tape));
      this.tape = st.tape;
    }
    if (st.error_light && !(this.last && this.last.error_light))
      said.push(say(ERROR_WORDS[st.error_code] || 'error.0', { code: st.error_code }));
    if (said.length) this.say(said.join('. '));
    this.last = st;
  }

  // A live region speaks when its text changes: the same line twice (two equal results) is
  // made different by a no-break space that comes and goes.
  say(text) {
    this.live.textContent = this.live.textContent === text ? `${text}\u00a0` : text;
  }

  kindSaid(kind) {
    if (kind.kind === 'help') return say('access.help-page', kind);
    if (kind.kind === 'memory') return say('access.memory');
    if (kind.kind === 'card') return kind.line;
    return say('access.machine');
  }

  // A help page as its text, the memory screen as its registers and steps.
  showText(kind, st) {
    if (kind.kind === 'help') {
      this.title.textContent = say('access.help-page', kind);
      this.body.textContent = st.screen.map((l) => l.trimEnd()).join('\n');
    } else if (kind.kind === 'memory') {
      this.title.textContent = say('access.memory');
      const names = ['M', 'A', 'R', 'B', 'B/', 'C', 'C/', 'D', 'D/', 'E', 'E/', 'F', 'F/'];
      const registers = names.map((n) => `${n.padEnd(3)} ${String(st[n]).trim() || '0'}`);
      const steps = st.steps.map((s, i) => (s ? `${String(i + 1).padStart(3, '0')} ${s}` : ''))
        .filter(Boolean);
      this.body.textContent = [say('access.registers'), ...registers, '',
        say('access.steps', { count: steps.length }), ...steps].join('\n');
    }
    this.text.hidden = kind.kind !== 'help' && kind.kind !== 'memory';
  }
}
