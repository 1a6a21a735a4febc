// The machine in the page worked as a person works it: clicks on the keys of the canvas, ESC
// on the keyboard, the memory screen and the help pages.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const s = require('./page_support.cjs');

const SLOW = { timeout: 120000 };  // a browser, clicks and their end-of-key pauses

const shared = s.sharedBrowser();
const { freshMachine } = shared;

const tail = (st, n) => st.tape.slice(-n).map((line) => line.trimEnd());

test('a calculation by clicks', SLOW, async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, '12.5+3x');
  const st = await s.state(page);
  assert.equal(st.A, '37.50');
  assert.deepEqual(tail(st, 4), ['12.5   +', ' 3', ' 3   x', '                   37.50  A♦']);
  assert.equal(st.beeps, 0);
  assert.deepEqual(page.problems, []);
  await context.close();
});

// The page's own words follow the browser's language; the machine's picture stays as it is.
test("the page's words in English for a browser that is not Italian", SLOW, async () => {
  const words = (page) => page.evaluate(() => ({
    lang: document.documentElement.lang,
    forget: document.getElementById('forget-files').textContent,
    upload: document.querySelector('label.button span').textContent,
    canvas: document.getElementById('screen').getAttribute('aria-label'),
  }));
  const english = await freshMachine({ locale: 'en-GB' });
  assert.deepEqual(await words(english.page), {
    lang: 'en', forget: 'Forget the saved files', upload: 'Upload a card',
    canvas: 'The calculator: left click on a key, right click to switch it off',
  });
  const screen = (await s.state(english.page)).screen;
  await english.context.close();
  const italian = await freshMachine({ locale: 'it-IT' });
  assert.equal((await words(italian.page)).forget, 'Dimentica i file salvati');
  assert.deepEqual((await s.state(italian.page)).screen, screen);
  await italian.context.close();
});

test('a calculation by keys of the PC keyboard', SLOW, async () => {
  const { context, page } = await freshMachine();
  await page.locator('#screen').focus();
  await page.keyboard.type('12.5+3x');
  const st = await s.waitForState(page, (x) => x.A === '37.50');
  assert.deepEqual(tail(st, 4), ['12.5   +', ' 3', ' 3   x', '                   37.50  A♦']);
  await context.close();
});

// The numeric keypad as a calculator's: its / and * (told by KeyboardEvent.code) divide and
// multiply, where the main keyboard's are the split key and clear.
test('the numeric keypad divides and multiplies', SLOW, async () => {
  const { context, page } = await freshMachine();
  await page.locator('#screen').focus();
  for (const key of ['Numpad1', 'Numpad0', 'ArrowDown', 'Numpad4', 'NumpadDivide', 'Numpad2',
                     'NumpadMultiply']) await page.keyboard.press(key);
  await page.keyboard.type('a');
  await page.keyboard.press('NumpadEnter');
  const st = await s.waitForState(page, (x) => x.tape[13].trimEnd() === '                    5.00  A♦');
  assert.equal(st.A, '5.00');
  assert.equal(st.error_light, false);
  await context.close();
});

test('clicks made fast are all taken, in order', SLOW, async () => {
  const { context, page } = await freshMachine();
  const cells = s.keyCells();
  for (const key of '12.5+3x') {
    const cell = cells.get(s.keyByte(key));
    await s.click(page, cell.row, cell.col);
  }
  const st = await s.waitForState(page, (x) => x.A === '37.50');
  assert.deepEqual(tail(st, 4), ['12.5   +', ' 3', ' 3   x', '                   37.50  A♦']);
  await context.close();
});

test('a program recorded and run from the keyboard alone', SLOW, async () => {
  const { context, page } = await freshMachine();
  await page.locator('#screen').focus();
  // F7 is the record switch; Enter the diamond (print).
  await s.press(page, 'F7');
  await page.keyboard.type('av+a');
  await page.keyboard.press('Enter');
  await page.keyboard.type('v');
  await s.press(page, 'F7');
  const recorded = await s.waitForState(page, (x) => x.record === 'OFF' && x.highest_step === 4);
  assert.deepEqual(recorded.steps.slice(0, 4), ['AV', '+', 'A♦', 'V']);
  await page.keyboard.type('1v');
  await s.waitForState(page, (x) => x.running && Number(x.A) > 20);
  await page.keyboard.press('Escape');
  await s.waitForState(page, (x) => !x.running);
  await context.close();
});

test('a click on a cell that is no key beeps and changes nothing', SLOW, async () => {
  const { context, page } = await freshMachine();
  // The beeps that reach the page's sound.
  await page.evaluate(() => {
    window.lumoTestBeeps = 0;
    const beep = window.lumoPage.beep;
    window.lumoPage.beep = () => { window.lumoTestBeeps++; beep(); };
  });
  const before = await s.state(page);
  await s.settled(page, () => s.click(page, 24, 40));
  const after = await s.state(page);
  assert.equal(after.beeps, before.beeps + 1);
  assert.equal(await page.evaluate(() => window.lumoTestBeeps), 1);
  assert.deepEqual(after.tape, before.tape);
  await context.close();
});

test('a program with a loop runs until ESC stops it', SLOW, async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, 'rAV+A♦Vr1');
  const v = s.keyCells().get(s.keyByte('V'));
  await s.click(page, v.row, v.col);
  const running = await s.waitForState(page, (st) => st.running && Number(st.A) > 50);
  assert.ok(running.tape.some((line) => line.includes('A♦')));
  await page.keyboard.press('Escape');
  const stopped = await s.waitForState(page, (st) => !st.running);
  // The run stops after the character it was on: A stays where it was left.
  await page.waitForTimeout(300);
  const later = await s.state(page);
  assert.equal(later.A, stopped.A);
  assert.equal(later.running, false);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('the page stays responsive while a program runs', SLOW, async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, 'rAV+Vr1');
  const v = s.keyCells().get(s.keyByte('V'));
  await s.click(page, v.row, v.col);
  await s.waitForState(page, (st) => st.running);
  // Animation frames keep coming: the canvas is drawn while the program runs.
  const frames = await page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const end = performance.now() + 1000;
    const frame = (t) => (t < end ? (n++, requestAnimationFrame(frame)) : resolve(n));
    requestAnimationFrame(frame);
  }));
  assert.ok(frames >= 20, `${frames} frames in a second`);
  // The run timer goes on, and so does its display on the screen.
  const timers = await page.evaluate(async () => {
    const a = window.lumo.state();
    await new Promise((r) => setTimeout(r, 200));
    const b = window.lumo.state();
    return [a.timer, b.timer, a.screen[24], b.screen[24]];
  });
  assert.ok(timers[1] > timers[0], 'the run timer goes on');
  assert.notEqual(timers[3], timers[2], 'the timer on the screen goes on');
  await page.keyboard.press('Escape');
  await s.waitForState(page, (st) => !st.running);
  await context.close();
});

const row = (st, r) => st.screen[r - 1];

test('the memory screen shows the registers and closes with its spot', SLOW, async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, '7');
  const mainScreen = (await s.state(page)).screen;
  const memory = s.keyCells().get(s.keyByte('@'));
  await s.settled(page, () => s.click(page, memory.row, memory.col));
  const shown = await s.state(page);
  assert.match(row(shown, 24), /Instruction Pointer : 000/);
  assert.match(row(shown, 3), / 7 /);
  await s.settled(page, () => s.click(page, 1, 79));
  const back = await s.waitForState(page, (st) => !/Instruction Pointer/.test(row(st, 24)));
  assert.deepEqual(back.screen, mainScreen);
  await context.close();
});

test('the help pages turn with the corner arrows and close with a key', SLOW, async () => {
  const { context, page } = await freshMachine();
  const mainScreen = (await s.state(page)).screen;
  const help = s.keyCells().get(s.keyByte('\\'));
  await s.click(page, help.row, help.col);
  const first = await s.waitForState(page, (st) => st.screen[0] !== mainScreen[0]);
  await s.click(page, 25, 80);
  const second = await s.waitForState(page, (st) => st.screen.join() !== first.screen.join());
  assert.notDeepEqual(second.screen, mainScreen);
  await page.keyboard.press('x');
  const back = await s.waitForState(page, (st) => st.screen.join() === mainScreen.join());
  assert.equal(back.running, false);
  await context.close();
});

// The machine's help pages follow the browser's language as the terminal's follow LUMO_LANG;
// the machine's own picture stays Italian.
test('the help pages in English for a browser that is not Italian', SLOW, async () => {
  const title = async (locale, query = '') => {
    const context = await s.newContext(shared.browser, { locale });
    const page = await s.openMachine(context, shared.server.url + query);
    const mainScreen = (await s.state(page)).screen;
    const help = s.keyCells().get(s.keyByte('\\'));
    await s.click(page, help.row, help.col);
    const shown = await s.waitForState(page, (st) => st.screen[0] !== mainScreen[0]);
    await context.close();
    return shown.screen[0];
  };
  assert.match(await title('en-GB'), /^ HELP {2}1\/7 {3}Mouse, PC keyboard/);
  assert.match(await title('it-IT'), /^ AIUTO {2}1\/7 {3}Mouse, tastiera del PC/);
  // The page's own choice of language (?lang=) holds for the machine's help pages too.
  assert.match(await title('en-GB', '?lang=it'), /^ AIUTO {2}1\/7/);
});

test('the right button ends the machine with its settings saved', SLOW, async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, 'u');  // decimal setting 3
  const cell = s.keyCells().get(s.keyByte('u'));
  await s.click(page, cell.row, cell.col, 'right');
  await page.locator('#notice').waitFor({ state: 'visible' });
  assert.match(await page.locator('#notice').innerText(), /spenta/);
  await Promise.all([page.waitForEvent('load'), page.locator('#notice button').click()]);
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
  const restarted = await s.state(page);
  assert.equal(restarted.decimal_setting, 3);
  await context.close();
});
