// The page from the keyboard alone: the machine takes the PC keys only while its canvas has
// the focus (shown by a ring), Tab is its ↨ key and Shift+Tab leaves it; from load every
// button is reached and the machine again. And every PC key the machine takes is kept from
// the browser (F5 must not reload the page), while the browser's own shortcuts stay its own.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const s = require('./page_support.cjs');

const SLOW = { timeout: 120000 };  // a browser, clicks and their end-of-key pauses

const { freshMachine } = s.sharedBrowser();

// What has the focus: an id, or a key button's name.
const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  if (!e || e === document.body) return 'body';
  if (e.closest('#machine-keys')) return `key:${e.getAttribute('aria-label')}`;
  return e.id || e.textContent.trim();
});

const ring = (page) => page.evaluate(() => {
  const style = getComputedStyle(document.activeElement);
  return style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2;
});

test('from load the keyboard alone reaches every button and comes back to the machine', SLOW, async () => {
  const { context, page } = await freshMachine({ viewport: { width: 1366, height: 768 } });
  // At load the machine has the focus, with its ring: keys go to it, Tab is its ↨ key.
  assert.equal(await focused(page), 'screen');
  assert.ok(await ring(page), 'the machine shows that it has the focus');
  await s.press(page, '7');
  await s.press(page, 'Tab');
  assert.equal(await focused(page), 'screen');
  assert.match((await s.state(page)).tape.at(-1), /M↨/);
  // Shift+Tab leaves for the machine's keys as buttons, then the page's buttons.
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(page), 'key:Schede');
  assert.ok(await ring(page), 'a key button shows its focus');
  const visited = [];
  for (let i = 0; i < 30 && (await focused(page)) !== 'tab-machine'; i++) {
    await page.keyboard.press('Shift+Tab');
    visited.push(await focused(page));
  }
  const buttons = ['fullscreen', 'share', 'copy-tape', 'tape-png', 'print-tape', 'download-prn',
                   'download-trace', 'card-list', 'download-card', 'upload-card', 'download-all',
                   'upload-archive', 'forget-files', 'tab-translator', 'tab-machine'];
  assert.deepEqual([...visited].sort(), [...buttons].sort());
  // Keys typed meanwhile were the page's: the tabs' arrow keys turn the tabs, not DECIMALI.
  const before = await s.state(page);
  await page.keyboard.press('ArrowRight');
  assert.equal(await focused(page), 'tab-translator');
  assert.equal(await page.locator('#translator-panel').isVisible(), true);
  await page.keyboard.press('ArrowLeft');
  assert.equal(await focused(page), 'tab-machine');
  assert.equal(await page.locator('#machine-panel').isVisible(), true);
  await page.keyboard.press('5');
  await page.waitForTimeout(500);
  const after = await s.state(page);
  assert.equal(after.decimal_setting, before.decimal_setting);
  assert.equal(after.M, before.M);
  // Forward again through the same buttons, the machine's keys, and into the machine.
  const forward = [];
  for (let i = 0; i < 30 && (await focused(page)) !== 'screen'; i++) {
    await page.keyboard.press('Tab');
    forward.push(await focused(page));
  }
  assert.equal(forward.at(-1), 'screen');
  assert.equal(forward.length, visited.length + 1);
  await s.press(page, '4');
  assert.equal((await s.state(page)).M, ' 4');
  await context.close();
});

test('the machine\'s keys as buttons: arrows move among them, Enter presses one', SLOW, async () => {
  const { context, page } = await freshMachine();
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('End');
  assert.equal(await focused(page), 'key:azzera timer');
  await page.keyboard.press('Home');
  assert.equal(await focused(page), 'key:Schede');
  // Down from the command panel to the switches, along the keyboard's rows to 8.
  const path = [];
  for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowRight']) {
    await page.keyboard.press(key);
    path.push(await focused(page));
  }
  assert.deepEqual(path, ['key:Memoria', 'key:Aiuto', 'key:Indice schede', 'key:Vedi stampe',
                          'key:Cancella stampe']);
  await page.locator('#machine-keys button[aria-label="8"]').focus();
  await s.press(page, 'Enter');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await focused(page), 'key:7');
  await s.press(page, 'Enter');
  assert.equal((await s.state(page)).M, ' 87');
  await context.close();
});

test('ESC on the keys as buttons stops a running program', SLOW, async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, 'rAV+Vr1');
  await page.locator('#machine-keys button[aria-label="V"]').focus();
  await page.keyboard.press('Enter');
  await s.waitForState(page, (st) => st.running);
  await page.keyboard.press('Escape');
  await s.waitForState(page, (st) => !st.running);
  assert.equal(await focused(page), 'key:V');
  await context.close();
});

test('the card index dialog opened from the keyboard gives the keys back when it closes', SLOW, async () => {
  const { context, page } = await freshMachine();
  await page.keyboard.press('F4');
  await page.locator('#editor').waitFor({ state: 'visible' });
  assert.equal(await focused(page), 'editor-text');
  await s.settled(page, () => page.keyboard.press('Escape'));
  await page.locator('#editor').waitFor({ state: 'hidden' });
  assert.equal(await focused(page), 'screen');
  await s.press(page, '9');
  assert.equal((await s.state(page)).M, ' 9');
  await context.close();
});

// Each key of the PC keyboard table, as the canvas gets it: the page keeps it from the
// browser. A browser shortcut with Ctrl, copy and paste, and Shift+Tab, stay the browser's.
const PC_KEYS = [...'0123456789.,nNaAbBcCdDeEfFrRsSvVwWyYzZ/+-xX:qQlL*?',
                 'Backspace', 'Enter', 'Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight',
                 'Home', 'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F12', 'F10'];
const BROWSER_KEYS = [{ key: 'r', ctrlKey: true }, { key: 'c', ctrlKey: true },
                      { key: 'v', ctrlKey: true }, { key: 'Tab', shiftKey: true }];

test('every PC key the machine takes is kept from the browser, Ctrl-R is not', SLOW, async () => {
  const { context, page } = await freshMachine();
  const kept = await page.evaluate(({ pcKeys, browserKeys }) => {
    const canvas = document.getElementById('screen');
    canvas.focus();
    // dispatchEvent answers false when a handler prevented the default.
    const prevented = (init) => !canvas.dispatchEvent(
      new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));
    return { pc: pcKeys.filter((key) => !prevented({ key })),
             browser: browserKeys.filter((init) => prevented(init)).map((init) => init.key) };
  }, { pcKeys: PC_KEYS, browserKeys: BROWSER_KEYS });
  assert.deepEqual(kept, { pc: [], browser: [] });
  await context.close();
});
