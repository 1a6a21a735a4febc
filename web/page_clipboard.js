// Copy and paste with the machine. While the canvas has the focus:
//
//   Ctrl+C  copies the newest line of the tape as UTF-8 text; Ctrl+C again, with no key of
//           the machine between, copies the whole tape as the screen shows it
//   Ctrl+V  a number goes into the entry as its digits keyed ("-12,5" is 1 2 . 5 and +/-);
//           with REG ON, a listing (one step a line, as lumobas reads them and as the tape
//           lists them: "007  B+") is recorded step by step as keying it would; a line that
//           is no step stops the paste there with a beep, and the page says which
//
// The button "Copia il nastro" copies the whole tape.
import { say } from './page_words.js';

// The KeyboardEvent key of each character a step is keyed with (the PC keyboard's table).
const STEP_KEYS = {
  '♦': 'Enter', '↨': 'Tab', '↑': 'ArrowUp', '↓': 'ArrowDown', '÷': ':', '√': 'q', 'x': 'x',
  '*': '*', '+': '+', '-': '-', '/': '/',
};
for (const letter of 'ABCDEFRSVWYZ') STEP_KEYS[letter] = letter;

// The operations that end a step (the minus escaped for the character class below).
const OPERATIONS = '+\\-x÷√↓↑↨*♦VWYZ';

// The keys of one listing line, [] for a line with nothing to key, or null when it is no step.
// Letters may be in either case; "M♦" and "M↨" are keyed as ♦ and ↨ alone, which put the M.
export function stepKeys(line) {
  let text = line.replace(/'.*$/, '').trim();
  text = text.replace(/^\d{1,3}\s+(?=\S)/, '');  // a step number, as the tape lists steps
  if (text === '') return [];
  text = [...text].map((c) => (c === 'X' ? 'x' : /[a-wyz]/.test(c) ? c.toUpperCase() : c)).join('');
  let keys;
  if (text === 'S' || text === 'RS') keys = text;
  else if (/^M[♦↨]$/u.test(text)) keys = text.slice(1);
  else if (new RegExp(`^[A-FR]?/?[${OPERATIONS}]$`, 'u').test(text)) keys = text;
  else return null;
  return [...keys].map((c) => STEP_KEYS[c]);
}

// The keys of a number as typed, or null for text that is no number: an optional sign,
// digits with a point or a comma, blanks around; a line of the tape ("37.50  A♦") gives its
// number.
export function numberKeys(text) {
  const line = text.trim().split(/\r?\n/);
  if (line.length !== 1) return null;
  const match = /^([+-]?)(\d*)(?:[.,](\d*))?(?:\s+\S{1,3})?$/.exec(line[0]);
  if (!match || (match[2] + (match[3] || '')).length === 0) return null;
  const keys = [...match[2]];
  if (match[3] !== undefined) keys.push('.', ...match[3]);
  if (match[1] === '-') keys.push('n');
  return keys;
}

// The newest non-blank line of the tape, and the whole tape from its first non-blank line.
export function tapeText(tape, whole) {
  const lines = tape.map((l) => l.trimEnd());
  const first = lines.findIndex((l) => l !== '');
  if (first < 0) return '';
  if (whole) return `${lines.slice(first).join('\n')}\n`;
  return `${lines.filter((l) => l !== '').at(-1).trim()}\n`;
}

export class MachineClipboard {
  // typeKeys(keys) keys them into the machine and resolves once it has handled them; beep()
  // sounds the machine's beep; tell(text) says something on the page.
  // machineShown() tells whether the machine's own screen is shown (no help page, no dialog).
  constructor({ canvas, state, typeKeys, beep, tell, inputsSoFar, machineShown }) {
    Object.assign(this, { canvas, state, typeKeys, beep, tell, inputsSoFar, machineShown });
    this.copiedLineAt = -1;  // the input count when Ctrl+C last copied the newest line
    document.addEventListener('copy', (event) => this.copied(event));
    document.addEventListener('paste', (event) => this.pasted(event));
  }

  ours() {
    return document.activeElement === this.canvas;
  }

  copied(event) {
    if (!this.ours()) return;
    const st = this.state();
    if (!st) return;
    const whole = this.copiedLineAt === this.inputsSoFar();
    const text = tapeText(st.tape, whole);
    event.preventDefault();
    event.clipboardData.setData('text/plain', text);
    this.copiedLineAt = whole ? -1 : this.inputsSoFar();
    this.tell(say(!text ? 'clip.empty' : whole ? 'clip.copied-tape' : 'clip.copied-line'));
  }

  async copyTape() {
    const st = this.state();
    const text = st ? tapeText(st.tape, true) : '';
    if (!text) return this.tell(say('clip.empty'));
    try {
      await navigator.clipboard.writeText(text);
      this.tell(say('clip.copied-tape'));
    } catch (e) {
      this.tell(say('clip.refused'));
    }
  }

  pasted(event) {
    if (!this.ours()) return;
    event.preventDefault();
    this.paste(event.clipboardData.getData('text/plain'));
  }

  async paste(text) {
    const st = this.state();
    if (!st || st.running || !this.machineShown()) return this.tell(say('clip.not-now'));
    if (st.record === 'ON') return this.pasteListing(text);
    const keys = numberKeys(text);
    if (keys) {
      await this.typeKeys(keys);
      return this.tell(say('clip.pasted-number'));
    }
    this.beep();
    this.tell(say(text.includes('\n') ? 'clip.listing-needs-reg' : 'clip.no-number'));
  }

  async pasteListing(text) {
    const lines = text.split(/\r?\n/);
    let keys = [], stored = 0;
    for (let i = 0; i < lines.length; i++) {
      const step = stepKeys(lines[i]);
      if (step === null) {
        await this.typeKeys(keys);
        this.beep();
        const st = this.state();
        return this.tell(say('clip.not-a-step', {
          line: i + 1, text: lines[i].trim(), stored, step: String(st.step_pointer + 1).padStart(3, '0'),
        }));
      }
      if (step.length) stored++;
      keys = keys.concat(step);
    }
    await this.typeKeys(keys);
    this.tell(say('clip.pasted-listing', { stored }));
  }
}
