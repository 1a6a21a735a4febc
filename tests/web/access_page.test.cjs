// The page for a screen reader: the machine's keys as named buttons over their cells, the
// newest tape line and the error light's meaning in a live region, the switches, lights and
// decimal setting as a status, the help pages and the memory screen as text; and a session
// worked only through the buttons gives the tape that the mouse gives.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const s = require('./page_support.cjs');

const SLOW = { timeout: 120000 };  // a browser, clicks and their end-of-key pauses

const { freshMachine } = s.sharedBrowser();

const keysSnapshot = (page) => page.locator('#machine-keys').ariaSnapshot();
const live = (page) => page.locator('#tape-said').textContent();
const status = (page) => page.locator('#machine-status').textContent();

// The machine's keys pressed as a screen reader or a switch device presses buttons: each
// found by its name, focused and pressed with Enter, once the last was handled.
async function pressButtons(page, names) {
  for (const name of names) {
    const button = page.getByRole('button', { name, exact: true });
    await button.focus();
    await s.settled(page, () => page.keyboard.press('Enter'));
  }
}

// Each key character of the map: its button's name.
const NAMES = {
  '7': '7', '+': 'più', '÷': 'diviso', '√': 'radice quadrata', 'A': 'registro A', '/': 'barra',
  '♦': 'stampa', 'u': 'DECIMALI più uno', 'x': 'per', '.': 'punto decimale', 'r': 'interruttore REG',
  'V': 'V', 'S': 'S, avvio e arresto', '↑': 'freccia su, da M', '↓': 'freccia giù, ad A',
  '0': '0', '1': '1', '2': '2', '3': '3', '5': '5', 'D': 'registro D', 'N': 'più meno',
};

test('the machine\'s keys are buttons with names, over their cells, in reading order', SLOW, async () => {
  const { context, page } = await freshMachine();
  const snapshot = await keysSnapshot(page);
  for (const name of Object.values(NAMES))
    assert.ok(snapshot.includes(`button "${name}"`), `no button "${name}" in\n${snapshot}`);
  const order = ['Schede', 'interruttore REG', 'V', 'W', '7', '8', '9', 'diviso', 'stampa', 'più'];
  const at = order.map((name) => snapshot.indexOf(`button "${name}"`));
  assert.deepEqual([...at].sort((a, b) => a - b), at, 'reading order');
  // Each lies over its key's cells on the canvas.
  const cells = s.keyCells();
  for (const [key, name] of Object.entries({ '7': '7', '÷': 'diviso', 'A': 'registro A' })) {
    const box = await page.getByRole('button', { name, exact: true }).boundingBox();
    const cell = cells.get(s.keyByte(key));
    const centre = await s.cellCentre(page, cell.row, cell.col);
    assert.ok(centre.x >= box.x && centre.x <= box.x + box.width &&
              centre.y >= box.y && centre.y <= box.y + box.height, `${name} over its cell`);
  }
  // In English, the same keys in English.
  const english = await freshMachine({ locale: 'en-GB' });
  const words = await keysSnapshot(english.page);
  for (const name of ['plus', 'divided by', 'square root', 'register A', 'slash', 'print', 'DECIMALI plus one'])
    assert.ok(words.includes(`button "${name}"`), name);
  await english.context.close();
  await context.close();
});

test('a session through the buttons alone gives the tape of the same session by mouse', SLOW, async () => {
  const keys = 'u12.5+3x√A↓÷5D↑';
  const mouse = await freshMachine();
  await s.clickKeys(mouse.page, keys);
  const byMouse = await s.state(mouse.page);
  await mouse.context.close();
  const { context, page } = await freshMachine();
  await pressButtons(page, [...keys].map((k) => NAMES[k]));
  const byButtons = await s.state(page);
  assert.deepEqual(byButtons.tape, byMouse.tape);
  assert.deepEqual([byButtons.A, byButtons.D, byButtons.decimal_setting],
                   [byMouse.A, byMouse.D, byMouse.decimal_setting]);
  await context.close();
});

test('the live region says the newest tape line and the error light\'s meaning', SLOW, async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, '12.5+3x');
  await page.waitForFunction(() => /37\.50 A♦/.test(document.getElementById('tape-said').textContent));
  assert.match(await live(page), /3 x\. 37\.50 A♦$/);
  assert.match(await page.locator('body').ariaSnapshot(), /37\.50 A♦/);
  await s.clickKeys(page, '0÷');
  await page.waitForFunction(() => /errore 3/.test(document.getElementById('tape-said').textContent));
  assert.match(await live(page), /errore 3: divisione per zero o radice di un numero negativo/);
  assert.match(await status(page), /ERR\. accesa/);
  await context.close();
});

test('the status says the switches, lights and decimal setting, and the switch buttons are pressed', SLOW, async () => {
  const { context, page } = await freshMachine();
  assert.match(await status(page), /REG OFF, PRG OFF, BLOC UNLOCK\. Spie: PRONTO accesa, ERR\. spenta\. DECIMALI 2/);
  await pressButtons(page, ['interruttore REG', 'DECIMALI più uno']);
  await page.waitForFunction(() => /REG ON/.test(document.getElementById('machine-status').textContent));
  assert.match(await status(page), /REG ON, PRG OFF, BLOC UNLOCK\..*DECIMALI 3/);
  assert.match(await keysSnapshot(page), /button "interruttore REG" \[pressed\]/);
  assert.match(await page.locator('#machine-panel').ariaSnapshot(), /status "Stato della macchina": .*REG ON/);
  await context.close();
});

test('the help pages and the memory screen read as text, with their buttons', SLOW, async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, '12.5+');
  await pressButtons(page, ['Aiuto']);
  await page.waitForFunction(() => /Aiuto, pagina 1 di 7/.test(document.getElementById('tape-said').textContent));
  const help = await page.locator('#screen-text').ariaSnapshot();
  assert.match(help, /Aiuto, pagina 1 di 7/);
  assert.match(help, /LA TASTIERA DEL PC/);
  await pressButtons(page, ['pagina seguente']);
  await page.waitForFunction(() => /pagina 2 di 7/.test(document.getElementById('screen-text-title').textContent));
  await pressButtons(page, ['chiudi']);
  await s.waitForState(page, (st) => !/AIUTO/.test(st.screen[0]));
  await page.locator('#screen-text').waitFor({ state: 'hidden' });
  await pressButtons(page, ['Memoria']);
  await page.waitForFunction(() => /Memoria/.test(document.getElementById('screen-text-title').textContent));
  const memory = await page.locator('#screen-text-body').textContent();
  assert.match(memory, /^A {3}12\.50$/m);
  assert.match(memory, /^M {3}12\.5$/m);
  assert.match(memory, /Passi \(0\)/);
  await pressButtons(page, ['chiudi']);
  await s.waitForState(page, (st) => !/Instruction Pointer/.test(st.screen[23]));
  assert.match(await keysSnapshot(page), /button "più"/);
  await context.close();
});
