// The tape out of the page: lumo.prn drawn as the paper roll (its 28 characters wide in the
// machine's own font, black ink on the tape's grey, the newest line last) on a canvas and
// offered as a PNG, and "Stampa il nastro" through the print style sheet of lumo.css, which
// prints the tape's text alone (the browser's print dialog makes the PDF).
import { say } from './page_words.js';

const TAPE_COLS = 28, CELL_W = 9, CELL_H = 16;
const SCALE = 2, MARGIN = 2;  // font pixels doubled; two cells of paper around the text
// A canvas stays below 32767 pixels a side in every browser.
export const MOST_PNG_LINES = Math.floor(32000 / (CELL_H * SCALE)) - 2 * MARGIN;
const INK = 0, PAPER = 7;  // VGA black and light grey, as the tape on the screen

// The lines of lumo.prn's code-page-437 bytes, without their CR LF ends.
export function tapeLines(bytes) {
  const lines = [];
  let from = 0;
  for (let i = 0; i < bytes.length; i++) {
    if (bytes[i] !== 0x0a) continue;
    lines.push(bytes.subarray(from, i > from && bytes[i - 1] === 0x0d ? i - 1 : i));
    from = i + 1;
  }
  if (from < bytes.length) lines.push(bytes.subarray(from));
  return lines;
}

// A canvas with the newest lines of the tape drawn on it.
export function drawTape(lines, font) {
  const shown = lines.slice(-MOST_PNG_LINES);
  const cols = Math.max(TAPE_COLS, ...shown.map((l) => l.length));
  const width = (cols + 2 * MARGIN) * CELL_W, height = (shown.length + 2 * MARGIN) * CELL_H;
  const image = new ImageData(width, height);
  const pixels = new Uint32Array(image.data.buffer);
  const ink = font.palette[INK], paper = font.palette[PAPER];
  pixels.fill(paper);
  shown.forEach((line, r) => {
    for (let c = 0; c < line.length; c++) {
      const ch = line[c];
      let at = (MARGIN + r) * CELL_H * width + (MARGIN + c) * CELL_W;
      for (let y = 0; y < CELL_H; y++, at += width) {
        const bits = font.glyphs[ch * CELL_H + y];
        for (let x = 0; x < 8; x++) if (bits & (0x80 >> x)) pixels[at + x] = ink;
        if (ch >= 0xc0 && ch <= 0xdf && bits & 1) pixels[at + 8] = ink;
      }
    }
  });
  const small = document.createElement('canvas');
  small.width = width;
  small.height = height;
  small.getContext('2d').putImageData(image, 0, 0);
  const canvas = document.createElement('canvas');
  canvas.width = width * SCALE;
  canvas.height = height * SCALE;
  const context = canvas.getContext('2d');
  context.imageSmoothingEnabled = false;
  context.drawImage(small, 0, 0, canvas.width, canvas.height);
  return { canvas, lines: shown.length, left: lines.length - shown.length };
}

export class TapeOut {
  // tapeBytes() gives lumo.prn's bytes, tapeText() its text as UTF-8, font() the VGA font.
  constructor({ tapeBytes, tapeText, font, tell, printArea }) {
    Object.assign(this, { tapeBytes, tapeText, font, tell, printArea });
    // The browser's own Print prints the tape as well.
    addEventListener('beforeprint', () => { this.printArea.textContent = this.text(); });
    addEventListener('afterprint', () => { this.printArea.textContent = ''; });
  }

  async png() {
    const lines = tapeLines(this.tapeBytes());
    if (!lines.length) return this.tell(say('tape.empty'));
    const drawn = drawTape(lines, this.font());
    const blob = await new Promise((resolve) => drawn.canvas.toBlob(resolve, 'image/png'));
    const url = URL.createObjectURL(blob);
    const link = Object.assign(document.createElement('a'), { href: url, download: 'nastro.png' });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    this.tell(say(drawn.left ? 'tape.png-newest' : 'tape.png-done', { lines: drawn.lines }));
  }

  text() {
    return this.tapeText().replaceAll('\r\n', '\n');
  }

  print() {
    const text = this.text();
    if (!text.trim()) return this.tell(say('tape.empty'));
    this.printArea.textContent = text;
    window.print();
  }
}
