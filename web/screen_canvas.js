// Frames of the text screen drawn on a canvas, pixel for pixel as tools/render_screen draws
// the same screen memory: 9 x 16 cells of the VGA font, the ninth column repeating the eighth
// for the line characters C0h to DFh, attribute bit 7 a bright background.
//
//   const font = await loadFont('lumo_font.bin');
//   const screen = new ScreenCanvas(canvas, font);
//   screen.drawFrame(cells, cursor);   // cells: 2000 x (character | attribute << 8)
//   screen.drawScreenMemory(bytes);    // 4000 bytes: character, attribute, ...
//   screen.showAt(width, height);      // the canvas's own pixels: the screen scaled to them
//
// Only the cells that changed since the last frame are drawn again. Scaled (showAt), the
// frame is drawn at 720 x 400 out of sight and copied to the canvas at its size in device
// pixels, so that the browser does not scale it again: by whole pixels when the scale is a
// whole number; above 1:1 by the next whole number and then smoothly down to the size (each
// pixel of the font a sharp block, at most one blended row or column at its edge); below 1:1
// smoothly, so that thin strokes fade instead of vanishing.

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
    this.canvas = canvas;
    this.shownContext = canvas.getContext('2d', { alpha: false });
    this.context = this.shownContext;  // where the frame is drawn at 720 x 400
    this.scale = 1;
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
    if (this.context !== this.shownContext) this.copyRows(top, bottom);
  }

  // The canvas made width x height device pixels, the screen drawn to fill it.
  showAt(width, height) {
    if (width === this.canvas.width && height === this.canvas.height) return;
    const scale = width / WIDTH;
    if (this.context === this.shownContext) {
      const source = document.createElement('canvas');
      source.width = WIDTH;
      source.height = HEIGHT;
      this.context = source.getContext('2d', { alpha: false });
      this.context.putImageData(this.image, 0, 0);
    }
    this.canvas.width = width;
    this.canvas.height = height;
    this.scale = scale;
    this.whole = Math.abs(scale - Math.round(scale)) < 1e-9;
    this.step = null;
    if (!this.whole && scale > 1) {
      // The whole-number enlargement the smooth step starts from.
      const n = Math.ceil(scale);
      this.step = document.createElement('canvas');
      this.step.width = WIDTH * n;
      this.step.height = HEIGHT * n;
      this.stepContext = this.step.getContext('2d', { alpha: false });
      this.stepContext.imageSmoothingEnabled = false;
      this.stepContext.drawImage(this.context.canvas, 0, 0, this.step.width, this.step.height);
    }
    this.copyRows(0, HEIGHT);
  }

  // Rows top to bottom (of the 400) of the frame copied to the shown canvas.
  copyRows(top, bottom) {
    const c = this.shownContext, k = this.scale, W = this.canvas.width, H = this.canvas.height;
    if (this.whole) {
      c.imageSmoothingEnabled = false;
      c.drawImage(this.context.canvas, 0, top, WIDTH, bottom - top, 0, top * k, W, (bottom - top) * k);
      return;
    }
    if (this.step) {
      const n = this.step.width / WIDTH;
      this.stepContext.drawImage(this.context.canvas, 0, top, WIDTH, bottom - top,
                                 0, top * n, WIDTH * n, (bottom - top) * n);
    }
    // A smooth copy reads a few rows on either side: rows around the changed ones are copied
    // too and cut away, so that the rows kept are the same as a copy of the whole screen.
    const margin = Math.ceil(2 / Math.min(k, 1)) + 1;
    const from = Math.max(0, top - margin), to = Math.min(HEIGHT, bottom + margin);
    const y0 = top === 0 ? 0 : Math.floor(top * k), y1 = bottom === HEIGHT ? H : Math.ceil(bottom * k);
    c.save();
    c.beginPath();
    c.rect(0, y0, W, y1 - y0);
    c.clip();
    c.imageSmoothingEnabled = true;
    c.imageSmoothingQuality = k < 1 ? 'high' : 'low';
    const source = this.step || this.context.canvas, n = source.width / WIDTH;
    c.drawImage(source, 0, from * n, source.width, (to - from) * n, 0, from * k, W, (to - from) * k);
    c.restore();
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
