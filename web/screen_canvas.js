// Frames of the text screen drawn on a canvas, pixel for pixel as tools/render_screen draws
// the same screen memory: 9 x 16 cells of the VGA font, the ninth column repeating the eighth
// for the line characters C0h to DFh, attribute bit 7 a bright background.
//
//   const font = await loadFont('lumo_font.bin');
//   const screen = new ScreenCanvas(canvas, font);
//   screen.drawFrame(cells, cursor);   // cells: 2000 x (character | attribute << 8)
//   screen.drawScreenMemory(bytes);    // 4000 bytes: character, attribute, ...
//
// Only the cells that changed since the last frame are drawn again.

const COLS = 80, ROWS = 25, CELL_W = 9, CELL_H = 16;
export const WIDTH = COLS * CELL_W, HEIGHT = ROWS * CELL_H;

// lumo_font.bin: 256 glyphs of 16 rows (bit 7 the leftmost pixel), then 16 RGB colours.
export async function loadFont(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  const bytes = new Uint8Array(await response.arrayBuffer());
  if (bytes.length !== 256 * 16 + 16 * 3) throw new Error(`${url}: not a font file`);
  const palette = new Uint32Array(16);
  for (let i = 0; i < 16; i++) {
    const [r, g, b] = bytes.subarray(4096 + 3 * i, 4096 + 3 * i + 3);
    palette[i] = (0xff << 24 | b << 16 | g << 8 | r) >>> 0;  // RGBA bytes, little-endian
  }
  return { glyphs: bytes.subarray(0, 4096), palette };
}

export class ScreenCanvas {
  constructor(canvas, font) {
    this.context = canvas.getContext('2d', { alpha: false });
    this.image = this.context.createImageData(WIDTH, HEIGHT);
    this.pixels = new Uint32Array(this.image.data.buffer);
    this.font = font;
    this.shown = new Uint32Array(COLS * ROWS).fill(0xffffffff);  // nothing drawn yet
    this.cursor = -1;
  }

  drawFrame(cells, cursor) {
    let first = COLS * ROWS, last = -1;
    const mark = (i) => { if (i < first) first = i; if (i > last) last = i; };
    const cursorCell = cursor < 0 ? -1 : cursor >> 2;
    const oldCursorCell = this.cursor < 0 ? -1 : this.cursor >> 2;
    for (let i = 0; i < COLS * ROWS; i++) {
      if (cells[i] === this.shown[i] && i !== cursorCell && i !== oldCursorCell) continue;
      this.shown[i] = cells[i];
      this.drawCell(i, cells[i]);
      mark(i);
    }
    if (cursorCell >= 0) this.drawCursor(cursorCell, cursor & 3, cells[cursorCell]);
    this.cursor = cursor;
    if (last < 0) return;
    // The rows from the first changed cell to the last: one copy to the canvas.
    const top = Math.floor(first / COLS) * CELL_H, bottom = (Math.floor(last / COLS) + 1) * CELL_H;
    this.context.putImageData(this.image, 0, 0, 0, top, WIDTH, bottom - top);
  }

  drawScreenMemory(bytes) {
    const cells = new Uint16Array(COLS * ROWS);
    for (let i = 0; i < cells.length; i++) cells[i] = bytes[2 * i] | bytes[2 * i + 1] << 8;
    this.drawFrame(cells, -1);
  }

  drawCell(i, cell) {
    const ch = cell & 0xff, attr = cell >> 8 & 0xff;
    const ink = this.font.palette[attr & 15], paper = this.font.palette[attr >> 4];
    const lineCharacter = ch >= 0xc0 && ch <= 0xdf;
    let at = Math.floor(i / COLS) * CELL_H * WIDTH + (i % COLS) * CELL_W;
    for (let y = 0; y < CELL_H; y++, at += WIDTH) {
      const bits = this.font.glyphs[ch * CELL_H + y];
      for (let x = 0; x < 8; x++) this.pixels[at + x] = bits & (0x80 >> x) ? ink : paper;
      this.pixels[at + 8] = lineCharacter && bits & 1 ? ink : paper;
    }
  }

  // The text cursor in the cell's ink: an underline, or the tall block of the field editor.
  drawCursor(i, shape, cell) {
    const ink = this.font.palette[cell >> 8 & 15];
    const from = shape === 2 ? 2 : 14;
    let at = (Math.floor(i / COLS) * CELL_H + from) * WIDTH + (i % COLS) * CELL_W;
    for (let y = from; y < CELL_H; y++, at += WIDTH) this.pixels.fill(ink, at, at + 8);
  }
}

// The cell (row and column from 1) under a point of the page, for a canvas drawn whole in
// its box at any size.
export function cellAt(canvas, clientX, clientY) {
  const box = canvas.getBoundingClientRect();
  const col = Math.floor((clientX - box.left) / box.width * COLS) + 1;
  const row = Math.floor((clientY - box.top) / box.height * ROWS) + 1;
  return { row: Math.min(Math.max(row, 1), ROWS), col: Math.min(Math.max(col, 1), COLS) };
}
