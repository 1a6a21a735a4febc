// render_screen's pictures of the page's screen memory, and where a screenshot differs from
// one, for the tests that hold the canvas to the native drawing.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { readPng } = require('./png.cjs');
const { BIN_DIR } = require('./page_support.cjs');

// render_screen's picture of a 4000-byte screen memory dump, at a whole scale.
function rendered(screenBytes, scale = 1) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumo_render_'));
  try {
    fs.writeFileSync(path.join(dir, 'screen.bin'), Buffer.from(screenBytes));
    const run = spawnSync(path.join(BIN_DIR, 'render_screen'),
                          ['--scale', String(scale), path.join(dir, 'screen.bin'), path.join(dir, 'screen.png')]);
    assert.equal(run.status, 0, run.stderr.toString());
    return readPng(fs.readFileSync(path.join(dir, 'screen.png')));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The cells (row, column from 1) whose pixels differ between two pictures of the screen at
// the same scale.
function differingCells(a, b, scale = 1) {
  const cells = new Set();
  for (let i = 0; i < a.rgb.length; i += 3) {
    if (a.rgb[i] === b.rgb[i] && a.rgb[i + 1] === b.rgb[i + 1] && a.rgb[i + 2] === b.rgb[i + 2])
      continue;
    const x = (i / 3) % a.width, y = Math.floor(i / 3 / a.width);
    cells.add(`${Math.floor(y / 16 / scale) + 1},${Math.floor(x / 9 / scale) + 1}`);
  }
  return [...cells];
}

// The screen area made exactly room for the screen at the scale, so that the page fits it
// there (page_layout.js) and a screenshot shows it pixel for pixel.
async function showAtScale(page, scale) {
  await page.evaluate((k) => {
    document.getElementById('screen-area').style.cssText =
      `flex: none; width: ${720 * k}px; height: ${400 * k}px`;
  }, scale);
  await page.waitForFunction((k) => document.getElementById('screen').width === 720 * k * devicePixelRatio, scale);
}

module.exports = { rendered, differingCells, showAtScale };
