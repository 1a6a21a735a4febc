// The page fitted to the window and the finger: the whole machine in view at a desktop's,
// a phone's upright and a phone's sideways size, drawn crisp (whole-pixel scaling where it
// fits, smooth below 1:1), full screen, the digit pad for typed numbers, and what a first
// visit shows (the cards that ship, the card index from its top, no mouse cursor before the
// pointer comes).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const s = require('./page_support.cjs');
const { readPng } = require('./png.cjs');
const { rendered, differingCells, showAtScale } = require('./screen_pictures.cjs');

const SLOW = { timeout: 120000 };  // a browser, clicks and their end-of-key pauses

const { freshMachine } = s.sharedBrowser();

const PHONE = { isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const sizes = [
  { name: 'a desktop window', viewport: { width: 1366, height: 768 }, desktop: true },
  { name: 'a phone held sideways', viewport: { width: 844, height: 390 }, ...PHONE },
  { name: 'a phone held upright', viewport: { width: 390, height: 844 }, ...PHONE, portrait: true },
];

const inView = (box, viewport) => box.x >= 0 && box.y >= 0 &&
  box.x + box.width <= viewport.width + 0.5 && box.y + box.height <= viewport.height + 0.5;

for (const c of sizes) {
  test(`in ${c.name} the whole machine is in view, drawn at its own pixels`, SLOW, async () => {
    const { context, page } = await freshMachine(c);
    const box = await page.locator('#screen').boundingBox();
    assert.ok(inView(box, c.viewport), `the canvas ${JSON.stringify(box)} in ${JSON.stringify(c.viewport)}`);
    assert.ok(Math.abs(box.width * 400 - box.height * 720) <= 720, 'the canvas keeps its shape');
    // The canvas has a pixel for each pixel of the screen: the browser does not scale it.
    const pixels = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      return { width: canvas.width, height: canvas.height, ratio: devicePixelRatio };
    });
    assert.ok(Math.abs(pixels.width - box.width * pixels.ratio) < 1, JSON.stringify({ pixels, box }));
    assert.ok(Math.abs(pixels.height - box.height * pixels.ratio) < 1, JSON.stringify({ pixels, box }));
    if (c.desktop) {
      // Every button of the machine's tab without scrolling past the machine.
      for (const button of await page.locator('#toolbar button:visible, #toolbar .button').all())
        assert.ok(inView(await button.boundingBox(), c.viewport), await button.textContent());
    }
    // Upright, the page says landscape gives larger keys; sideways and on a desktop it does not.
    assert.equal(await page.locator('.portrait-hint').isVisible(), !!c.portrait);
    // A tap or a click lands on the cell under it at this size.
    if (c.hasTouch) {
      for (const key of '789.5') {
        const cell = s.keyCells().get(s.keyByte(key));
        const { x, y } = await s.cellCentre(page, cell.row, cell.col);
        await s.settled(page, () => page.touchscreen.tap(x, y));
      }
    } else {
      await s.clickKeys(page, '789.5');
    }
    assert.equal((await s.state(page)).M, ' 789.5');
    assert.deepEqual(page.problems, []);
    await context.close();
  });
}

test('only the canvas keeps the touch for itself: the page still scrolls', SLOW, async () => {
  const { context, page } = await freshMachine(sizes[2]);
  const touch = await page.evaluate(() => ['html', 'body', '#toolbar', '#screen-area', '#screen']
    .map((q) => getComputedStyle(document.querySelector(q)).touchAction));
  assert.deepEqual(touch, ['auto', 'auto', 'auto', 'auto', 'none']);
  await context.close();
});

test('at a whole scale the canvas is render_screen\'s picture at that scale, pixel for pixel', SLOW, async () => {
  const { context, page } = await freshMachine({ viewport: { width: 1600, height: 1000 }, deviceScaleFactor: 1 });
  await s.clickKeys(page, '12.5+3x');
  await page.mouse.move(1, 1);  // the mouse cursor off the canvas
  await showAtScale(page, 2);
  const shot = readPng(await page.locator('#screen').screenshot());
  const picture = rendered(await page.evaluate(() => Array.from(window.lumo.screenBytes())), 2);
  assert.deepEqual([shot.width, shot.height], [1440, 800]);
  assert.deepEqual(differingCells(shot, picture, 2), []);
  await context.close();
});

// Below 1:1 the strokes of the font are blended into the paper, not dropped or kept by
// chance: the cells of "PRONTO" show grey levels between the ink and the paper.
test('below 1:1 the screen is scaled smoothly', SLOW, async () => {
  const { context, page } = await freshMachine({ viewport: { width: 420, height: 700 }, deviceScaleFactor: 1 });
  const box = await page.locator('#screen').boundingBox();
  assert.ok(box.width < 720 * 0.7, `the canvas is ${box.width} wide`);
  const at = await s.cellCentre(page, 13, 59);
  const shot = readPng(await page.screenshot({
    clip: { x: at.x - box.width / 160, y: at.y - box.height / 50, width: box.width * 6 / 80, height: box.height / 25 },
  }));
  const greys = new Set();
  for (let i = 0; i < shot.rgb.length; i += 3) greys.add(shot.rgb[i]);
  // Ink and paper are two colours; a smooth scaling gives many more.
  assert.ok(greys.size > 6, `${greys.size} levels in "PRONTO"`);
  await context.close();
});

test('full screen shows the machine alone, as large as the screen allows, and ends', SLOW, async () => {
  const { context, page } = await freshMachine({ viewport: { width: 1000, height: 700 } });
  const before = await page.locator('#screen').boundingBox();
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement === document.getElementById('machine-panel'));
  await page.waitForFunction(() => document.getElementById('fullscreen').textContent === 'Esci dallo schermo intero');
  await page.waitForFunction((w) => document.getElementById('screen').getBoundingClientRect().width >= w, before.width);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await page.click('#fullscreen');
  await page.waitForFunction(() => !document.fullscreenElement &&
                             document.getElementById('fullscreen').textContent === 'Schermo intero');
  await context.close();
});

// A phone cannot type on a canvas: the card dialog's number comes from the pad.
test('on a phone the card number is tapped on the digit pad', SLOW, async () => {
  const { context, page } = await freshMachine(sizes[1]);
  const tap = async (locator) => {
    const b = await locator.boundingBox();
    await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
  };
  assert.equal(await page.locator('#digit-pad').isVisible(), false);
  const cards = s.keyCells().get(s.keyByte(';'));
  const at = await s.cellCentre(page, cards.row, cards.col);
  await page.touchscreen.tap(at.x, at.y);
  await page.locator('#digit-pad').waitFor({ state: 'visible' });
  for (const digit of '907') await tap(page.locator(`#digit-pad button[data-key="${digit}"]`));
  await tap(page.locator('#digit-pad button[data-key="Backspace"]'));
  await tap(page.locator('#digit-pad button[data-key="5"]'));
  await s.settled(page, () => tap(page.locator('#digit-pad button[data-key="Enter"]')));
  const read = await s.waitForState(page, (st) => st.highest_step > 0);
  assert.ok(read.steps[0] !== '', 'card 905 is in program memory');
  await page.locator('#digit-pad').waitFor({ state: 'hidden' });
  // A card that does not exist: its message waits for a key, which the pad gives too.
  await page.touchscreen.tap(at.x, at.y);
  await page.locator('#digit-pad').waitFor({ state: 'visible' });
  for (const key of ['4', '4', 'Enter']) await tap(page.locator(`#digit-pad button[data-key="${key}"]`));
  await s.waitForState(page, (st) => /SCHEDA NON ESISTENTE/.test(st.screen[15]));
  await page.waitForFunction(() => document.querySelectorAll('#digit-pad button').length === 1);
  await s.settled(page, () => tap(page.locator('#digit-pad button[data-key="Enter"]')));
  await page.locator('#digit-pad').waitFor({ state: 'hidden' });
  assert.doesNotMatch((await s.state(page)).screen[15], /SCHEDA/);
  await context.close();
});

test('a first visit lists the cards that ship and shows no mouse cursor off the canvas', SLOW, async () => {
  const { context, page } = await freshMachine({ deviceScaleFactor: 1 });
  const options = await page.locator('#card-list option').allTextContents();
  assert.equal(options.length, 17);
  assert.deepEqual([options[0], options[16]], ['lumocard.901', 'lumocard.917']);
  // The pointer has not come over the canvas: the canvas is the screen memory, no more.
  await showAtScale(page, 1);
  const shot = readPng(await page.locator('#screen').screenshot());
  const picture = rendered(await page.evaluate(() => Array.from(window.lumo.screenBytes())));
  assert.deepEqual(differingCells(shot, picture), []);
  await context.close();
});

test('the card index opens at its top', SLOW, async () => {
  const { context, page } = await freshMachine();
  const index = s.keyCells().get(s.keyByte('#'));
  await s.click(page, index.row, index.col);
  await page.locator('#editor').waitFor({ state: 'visible' });
  const at = await page.evaluate(() => {
    const text = document.getElementById('editor-text');
    return { scroll: text.scrollTop, caret: text.selectionStart, tall: text.scrollHeight > text.clientHeight };
  });
  assert.ok(at.tall, 'the index is longer than the dialog');
  assert.deepEqual([at.scroll, at.caret], [0, 0]);
  await s.settled(page, () => page.click('#editor-close'));
  await context.close();
});
