// Every screen of the machine that waits (the card dialog and its number field, its message,
// the memory screen, the help pages, the page's EDIT dialog) keeps the page alive when it is
// clicked where it takes no click: the browser gets its turns, the click is dropped or kept
// as the screen says, and the machine answers the next key.
//
// A page that never gives the browser a turn holds its whole browser process, so each check
// runs in a browser of its own under a time limit, killed when the limit passes.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const s = require('./page_support.cjs');

const LIMIT_MS = 45000;
const SLOW = { timeout: LIMIT_MS + 30000 };

let server;
test.before(async () => { server = await s.serve(); });
test.after(() => server.close());

const keyCell = (ch) => s.keyCells().get(s.keyByte(ch));
const clickKey = (page, ch) => { const c = keyCell(ch); return s.click(page, c.row, c.col); };
const screenRow = (page, r) => s.state(page).then((st) => st.screen[r - 1]);

// The page still runs: a script answers, and a frame of the browser comes.
async function alive(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

// Runs the check on a fresh machine in a browser of its own; a page that stops answering
// fails the check once the limit has passed, its browser killed.
async function ownBrowser(check) {
  const { browser, kill, close } = await s.launchKillable();
  let timer, frozen = false;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => {
      frozen = true;
      kill();
      reject(new Error(`the page stopped answering for ${LIMIT_MS / 1000} s`));
    }, LIMIT_MS);
  });
  const run = (async () => {
    const context = await s.newContext(browser);
    const page = await s.openMachine(context, server.url);
    await check(page);
    assert.deepEqual(page.problems, []);
  })();
  try {
    await Promise.race([run, limit]);
  } finally {
    clearTimeout(timer);
    run.catch(() => {});
    if (!frozen) await close();
  }
}

// The machine is back on its main screen and answers a key.
async function answersKeys(page) {
  await s.clickKeys(page, '4');
  assert.equal((await s.state(page)).M, ' 4');
}

// A click on the machine's picture where the screen shown takes none (a key of the keyboard
// under it), and one with the right button.
async function stray(page) {
  await clickKey(page, '7');
  await alive(page);
  const c = keyCell('8');
  await s.click(page, c.row, c.col, 'right');
  await alive(page);
}

test('the card dialog waiting for its number', SLOW, () => ownBrowser(async (page) => {
  await clickKey(page, ';');
  await s.waitForState(page, (st) => /Num\. scheda/.test(st.screen[15]));
  await stray(page);
  assert.match(await screenRow(page, 16), /Num\. scheda/);
  await page.keyboard.type('5');
  await s.press(page, 'Enter');
  await s.waitForState(page, (st) => /SCHEDA NON ESISTENTE/.test(st.screen[15]));
  await s.press(page, 'x');
  await answersKeys(page);
}));

test('the card dialog saying that a card does not exist', SLOW, () => ownBrowser(async (page) => {
  await clickKey(page, ';');
  await s.waitForState(page, (st) => /Num\. scheda/.test(st.screen[15]));
  await page.keyboard.type('6');
  await s.press(page, 'Enter');
  await s.waitForState(page, (st) => /SCHEDA NON ESISTENTE/.test(st.screen[15]));
  await stray(page);
  assert.match(await screenRow(page, 16), /SCHEDA NON ESISTENTE/);
  await s.press(page, 'x');
  await answersKeys(page);
}));

test('the memory screen', SLOW, () => ownBrowser(async (page) => {
  await s.settled(page, () => clickKey(page, '@'));
  await s.waitForState(page, (st) => /Instruction Pointer/.test(st.screen[23]));
  await stray(page);
  assert.match(await screenRow(page, 24), /Instruction Pointer/);
  await s.press(page, 'x');
  await s.waitForState(page, (st) => !/Instruction Pointer/.test(st.screen[23]));
  await answersKeys(page);
}));

test('the help pages', SLOW, () => ownBrowser(async (page) => {
  const main = (await s.state(page)).screen;
  await clickKey(page, '\\');
  const help = await s.waitForState(page, (st) => st.screen[0] !== main[0]);
  await stray(page);
  assert.deepEqual((await s.state(page)).screen, help.screen);
  await s.press(page, 'x');
  await s.waitForState(page, (st) => st.screen.join() === main.join());
  await answersKeys(page);
}));

test("the page's EDIT dialog", SLOW, () => ownBrowser(async (page) => {
  await clickKey(page, '#');
  await page.locator('#editor').waitFor({ state: 'visible' });
  // The dialog covers the canvas: the click is made on the canvas itself.
  const box = await page.locator('#screen').boundingBox();
  await page.locator('#screen').click({ position: { x: box.width / 2, y: box.height / 2 },
                                        force: true });
  await alive(page);
  await s.settled(page, () => page.click('#editor-close'));
  await answersKeys(page);
}));
