// The canvas against tools/render_screen: the same screen memory gives the same pixels, and
// at any size and device pixel ratio a click lands on the cell under the pointer.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const s = require('./page_support.cjs');
const { rendered, differingCells, showAtScale } = require('./screen_pictures.cjs');

const SLOW = { timeout: 120000 };  // a browser, clicks and their end-of-key pauses
const { readPng } = require('./png.cjs');

const shared = s.sharedBrowser();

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
    await showAtScale(page, 1);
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
