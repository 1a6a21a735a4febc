// The page in Firefox ESR (puppeteer-core over WebDriver BiDi), a subset of the Chromium
// tests: calculations by clicks and by keys, the machine fitted to a desktop window at its
// own pixels, the keys only while the canvas has the focus and kept from the browser, a
// session through the keys as buttons with the live region, a program shared by link, and
// a start with the network off.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const s = require('./page_support.cjs');
const f = require('./firefox_support.cjs');

const SLOW = { timeout: 120000 };  // a browser, clicks and their end-of-key pauses

const shared = f.sharedFirefox();

const TAPE = ['12.5   +', ' 3', ' 3   x', '                   37.50  A♦'];
const tail = (st, n) => st.tape.slice(-n).map((line) => line.trimEnd());

test('Firefox: a calculation by clicks and one by keys', SLOW, async () => {
  const clicks = await shared.freshMachine();
  await f.clickKeys(clicks.page, '12.5+3x');
  assert.deepEqual(tail(await f.state(clicks.page), 4), TAPE);
  assert.deepEqual(clicks.page.problems, []);
  await clicks.context.close();
  const { context, page } = await shared.freshMachine();
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await page.keyboard.type('12.5+3x');
  const st = await f.waitForState(page, (x) => x.A === '37.50');
  assert.deepEqual(tail(st, 4), TAPE);
  await context.close();
});

test('Firefox: the whole machine in a desktop window, at its own pixels', SLOW, async () => {
  const { context, page } = await shared.freshMachine({ width: 1366, height: 768 });
  const fit = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const r = canvas.getBoundingClientRect();
    return { bottom: r.bottom, right: r.right, width: r.width, pixels: canvas.width, ratio: devicePixelRatio,
             inner: [innerWidth, innerHeight] };
  });
  assert.ok(fit.bottom <= fit.inner[1] && fit.right <= fit.inner[0], JSON.stringify(fit));
  assert.ok(Math.abs(fit.pixels - fit.width * fit.ratio) < 1, JSON.stringify(fit));
  await context.close();
});

test('Firefox: keys go to the machine only from its canvas, and are kept from the browser', SLOW, async () => {
  const { context, page } = await shared.freshMachine();
  const kept = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const prevented = (init) => !canvas.dispatchEvent(
      new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));
    return ['5', 'Enter', 'Tab', 'F1', 'F5', 'ArrowLeft'].filter((key) => !prevented({ key }))
      .concat(prevented({ key: 'r', ctrlKey: true }) ? ['Ctrl-R'] : []);
  });
  assert.deepEqual(kept, []);
  await page.keyboard.press('Escape');  // the help page of F1 closed
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Schede');
  await page.focus('#share');
  await page.keyboard.press('7');
  await new Promise((r) => setTimeout(r, 600));
  assert.doesNotMatch((await f.state(page)).M, /7/);
  await context.close();
});

test('Firefox: a session through the keys as buttons, said in the live region', SLOW, async () => {
  const { context, page } = await shared.freshMachine();
  for (const name of ['1', '2', 'punto decimale', '5', 'più', '3', 'per']) {
    await page.focus(`#machine-keys button[aria-label="${name}"]`);
    await f.settled(page, () => page.keyboard.press('Enter'));
  }
  assert.deepEqual(tail(await f.state(page), 4), TAPE);
  await page.waitForFunction(() => /37\.50 A♦/.test(document.getElementById('tape-said').textContent));
  await context.close();
});

test('Firefox: a program shared by link, and a start with the network off', SLOW, async () => {
  const a = await shared.freshMachine();
  await f.clickKeys(a.page, 'rAV+A♦Vr');
  const url = await a.page.evaluate(() => window.lumo.shareUrl());
  await a.context.close();
  const { context, page } = await shared.freshMachine({ url });
  assert.deepEqual((await f.state(page)).steps.slice(0, 5), ['AV', '+', 'A♦', 'V', '']);
  await page.evaluate(() => window.lumo.offlineReady);
  const asked = shared.server.requests.length;
  await page.setOfflineMode(true);
  await page.reload();
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
  assert.equal(shared.server.requests.length, asked, 'nothing asked of the server');
  await f.clickKeys(page, '7');
  assert.equal((await f.state(page)).M, ' 7');
  await context.close();
});
