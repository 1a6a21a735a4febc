// What the page tests share: the built page served on 127.0.0.1 (a free port of the system's
// choosing), Debian's Chromium driven headless by playwright-core, and the machine worked as a
// person works it: clicks on cells of the canvas, keys, the state read back.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const WEB_DIR = process.env.LUMO_WEB_DIR || path.join(__dirname, '../../build/web');
const CHROMIUM = process.env.LUMO_CHROMIUM || '/usr/bin/chromium';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.bin': 'application/octet-stream',
};

// A static server of the page's folder, as any static host serves it.
function serve(dir = WEB_DIR) {
  if (!fs.existsSync(path.join(dir, 'lumo.wasm')))
    throw new Error(`no page in ${dir}: run make web first`);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      return response.end();
    }
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

function launch() {
  const args = ['--disable-background-networking', '--disable-component-update',
                '--disable-default-apps', '--disable-sync', '--no-first-run',
                '--disable-extensions', '--mute-audio'];
  if (typeof process.geteuid === 'function' && process.geteuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args });
}

// A page of the machine, loaded and waiting for its first key. Storage is the context's:
// a new context starts with no saved files.
async function openMachine(context, url, { dialogs = 'accept' } = {}) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('dialog', (d) => (dialogs === 'accept' ? d.accept() : d.dismiss()));
  await page.goto(url);
  await page.evaluate(() => window.lumo && window.lumo.ready).catch(() => {});
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
  page.problems = problems;
  return page;
}

// The centre of a cell of the machine's canvas, in page coordinates.
async function cellCentre(page, row, col, selector = '#screen') {
  const box = await page.locator(selector).boundingBox();
  return { x: box.x + (col - 0.5) * box.width / 80, y: box.y + (row - 0.5) * box.height / 25 };
}

async function click(page, row, col, button = 'left') {
  const { x, y } = await cellCentre(page, row, col);
  await page.mouse.click(x, y, { button });
}

const state = (page) => page.evaluate(() => window.lumo.state());

// Polls the state until the test holds; the last state otherwise.
async function waitForState(page, test, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  let s;
  while (Date.now() < end) {
    s = await state(page);
    if (s && test(s)) return s;
    await page.waitForTimeout(20);
  }
  throw new Error(`the state never came: ${JSON.stringify(s && { tape: s.tape, A: s.A, M: s.M })}`);
}

// Where each key character of the machine is on the screen, from the map of the build.
function keyCells(machineDir = path.join(WEB_DIR, '../default/machine')) {
  const map = fs.readFileSync(path.join(machineDir, 'lumo.asc'), 'latin1').split('\r\n');
  const cells = new Map();
  map.slice(0, 25).forEach((line, r) => {
    for (let c = 0; c < line.length && c < 80; c++) {
      const ch = line.charCodeAt(c);
      if (ch !== 32 && !cells.has(ch)) cells.set(ch, { row: r + 1, col: c + 1 });
    }
  });
  return cells;
}

// Clicks the machine's keys one after another, each once the machine has taken the last
// (the state's pause-free view: the key has gone through when the machine waits again).
async function clickKeys(page, keys, cells = keyCells()) {
  for (const ch of keys) {
    const code = ch.charCodeAt(0);
    const cell = cells.get(code);
    if (!cell) throw new Error(`no key ${ch} on the screen map`);
    const waited = page.evaluate(() => window.lumo.waiting());
    await click(page, cell.row, cell.col);
    await waited;
  }
}

module.exports = { WEB_DIR, serve, launch, openMachine, click, cellCentre, state, waitForState,
                   keyCells, clickKeys };
