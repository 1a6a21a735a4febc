// The page tests' means for Firefox: Debian's Firefox ESR driven headless by puppeteer-core
// over WebDriver BiDi (playwright's own Firefox is a patched build, which cannot drive
// firefox-esr), with the same server, screen map and state as page_support.cjs.
'use strict';
const test = require('node:test');
const s = require('./page_support.cjs');

const FIREFOX = process.env.LUMO_FIREFOX || '/usr/bin/firefox-esr';

function launch() {
  const puppeteer = require('puppeteer-core');
  // An Italian browser, as the Chromium tests' contexts are, unless a test sets ?lang=.
  return puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, headless: true,
                            extraPrefsFirefox: { 'intl.accept_languages': 'it-IT, it' } });
}

// The server and browser a test file shares; freshMachine opens the page in a browser
// context of its own (no saved files), in a window of the given size.
function sharedFirefox() {
  const shared = {};
  test.before(async () => {
    shared.server = await s.serve();
    shared.browser = await launch();
  });
  test.after(async () => {
    await shared.browser.close();
    shared.server.close();
  });
  shared.freshMachine = async ({ width = 1280, height = 1000, url = shared.server.url } = {}) => {
    const context = await shared.browser.createBrowserContext();
    const page = await context.newPage();
    page.problems = [];
    page.on('pageerror', (e) => page.problems.push(String(e)));
    page.on('dialog', (d) => d.accept());
    await page.setViewport({ width, height });
    await openMachine(page, url);
    return { context, page };
  };
  return shared;
}

async function openMachine(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
}

const state = (page) => page.evaluate(() => window.lumo.state());

async function waitForState(page, test, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  let st;
  while (Date.now() < end) {
    st = await state(page);
    if (st && test(st)) return st;
    await new Promise((r) => setTimeout(r, 20));
  }
  throw new Error(`the state never came: ${JSON.stringify(st && { tape: st.tape, A: st.A, M: st.M })}`);
}

// As page_support's settled: the action, then the machine waiting again.
async function settled(page, action) {
  await page.evaluate(() => { window.lumoTestSettled = window.lumo.waiting(); });
  await action();
  await page.evaluate(() => window.lumoTestSettled);
}

async function cellCentre(page, row, col) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  return { x: box.x + (col - 0.5) * box.width / 80, y: box.y + (row - 0.5) * box.height / 25 };
}

async function clickKeys(page, keys, cells = s.keyCells()) {
  for (const ch of keys) {
    const cell = cells.get(s.keyByte(ch));
    const { x, y } = await cellCentre(page, cell.row, cell.col);
    await settled(page, () => page.mouse.click(x, y));
  }
}

module.exports = { launch, sharedFirefox, openMachine, state, waitForState, settled, cellCentre, clickKeys };
