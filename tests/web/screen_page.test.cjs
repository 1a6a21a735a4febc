// The canvas against tools/render_screen: the same screen memory gives the same pixels, and
// at any size and device pixel ratio a click lands on the cell under the pointer.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const s = require('./page_support.cjs');

const SLOW = { timeout: 120000 };  // a browser, clicks and their end-of-key pauses
const { readPng } = require('./png.cjs');

const shared = s.sharedBrowser();

// render_screen's picture of a 4000-byte screen memory dump.
function rendered(screenBytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumo_render_'));
  try {
    fs.writeFileSync(path.join(dir, 'screen.bin'), Buffer.from(screenBytes));
    const run = spawnSync(path.join(s.BIN_DIR, 'render_screen'),
                          [path.join(dir, 'screen.bin'), path.join(dir, 'screen.png')]);
    assert.equal(run.status, 0, run.stderr.toString());
    return readPng(fs.readFileSync(path.join(dir, 'screen.png')));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The cells (row, column from 1) whose pixels differ between two 720 x 400 pictures.
function differingCells(a, b) {
  const cells = new Set();
  for (let i = 0; i < a.rgb.length; i += 3) {
    if (a.rgb[i] === b.rgb[i] && a.rgb[i + 1] === b.rgb[i + 1] && a.rgb[i + 2] === b.rgb[i + 2])
      continue;
    const x = (i / 3) % 720, y = Math.floor(i / 3 / 720);
    cells.add(`${Math.floor(y / 16) + 1},${Math.floor(x / 9) + 1}`);
  }
  return [...cells];
}

const screens = [
  { name: 'the machine after a calculation, with the light of an error', keys: '12.5+0÷' },
  { name: 'a help page', keys: '\\' },
  { name: 'the memory screen', keys: '7@' },
];

for (const c of screens) {
  test(`screenshot of ${c.name} is render_screen's picture`, SLOW, async () => {
    const { context, page } = await shared.freshMachine({ deviceScaleFactor: 1 });
    for (const key of c.keys) {
      const cell = s.keyCells().get(s.keyByte(key));
      await s.click(page, cell.row, cell.col);
      await page.waitForTimeout(600);
    }
    // The mouse cursor goes to a cell of its own, left out of the comparison.
    await page.mouse.move(...Object.values(await s.cellCentre(page, 25, 1)));
    await page.waitForTimeout(300);
    // The canvas shown at its own size: one screen pixel for each pixel of the picture.
    await page.evaluate(() => { document.querySelector('.screen-box').style.width = '720px'; });
    await page.mouse.move(...Object.values(await s.cellCentre(page, 25, 1)));
    await page.waitForTimeout(300);
    const shot = readPng(await page.locator('#screen').screenshot());
    const picture = rendered(await page.evaluate(() => Array.from(window.lumo.screenBytes())));
    assert.deepEqual([shot.width, shot.height], [720, 400]);
    assert.deepEqual([picture.width, picture.height], [720, 400]);
    assert.deepEqual(differingCells(shot, picture).filter((cell) => cell !== '25,1'), []);
    await context.close();
  });
}

const sizes = [
  { name: 'a wide window', viewport: { width: 1600, height: 1000 }, deviceScaleFactor: 1 },
  { name: 'a narrow window at device pixel ratio 2', viewport: { width: 700, height: 700 },
    deviceScaleFactor: 2 },
  { name: 'a window at device pixel ratio 1.5', viewport: { width: 1000, height: 800 },
    deviceScaleFactor: 1.5 },
];

for (const c of sizes) {
  test(`in ${c.name} a click lands on the right cell`, SLOW, async () => {
    const { context, page } = await shared.freshMachine({
      viewport: c.viewport, deviceScaleFactor: c.deviceScaleFactor });
    const box = await page.locator('#screen').boundingBox();
    assert.ok(Math.abs(box.width * 400 - box.height * 720) <= 720, 'the canvas keeps its shape');
    // Keys side by side: a click a column off would give the neighbour.
    await s.clickKeys(page, '789.5');
    assert.equal((await s.state(page)).M, ' 789.5');
    await context.close();
  });
}
