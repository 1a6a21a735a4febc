// What the page tests share: the built page served on 127.0.0.1 (a free port of the system's
// choosing), Debian's Chromium driven headless by playwright-core, and the machine worked as a
// person works it: clicks on cells of the canvas, keys, the state read back.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const test = require('node:test');
const os = require('os');
const { spawnSync } = require('child_process');

const WEB_DIR = process.env.LUMO_WEB_DIR || path.join(__dirname, '../../build/web');
// The native build the page is compared with: its programs and the list of the machine
// folder's template files (one "path<TAB>source" line a file).
const BIN_DIR = process.env.LUMO_BIN_DIR || path.join(__dirname, '../../build/default/bin');
const TEMPLATE_LIST = process.env.LUMO_TEMPLATE_LIST ||
  path.join(__dirname, '../../build/default/machine_template.txt');

function templateFiles() {
  return fs.readFileSync(TEMPLATE_LIST, 'utf8').split('\n').filter((l) => l.includes('\t'))
    .map((l) => l.split('\t'));
}
const CHROMIUM = process.env.LUMO_CHROMIUM || '/usr/bin/chromium';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.bin': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// A static server of the page's folder, as any static host serves it; requests lists the
// addresses asked for.
function serve(dir = WEB_DIR) {
  if (!fs.existsSync(path.join(dir, 'lumo.wasm')))
    throw new Error(`no page in ${dir}: run make web first`);
  const requests = [];
  const server = http.createServer((request, response) => {
    requests.push(request.url);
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
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close(), requests });
    });
  });
}

function launchOptions() {
  const args = ['--disable-background-networking', '--disable-component-update',
                '--disable-default-apps', '--disable-sync', '--no-first-run',
                '--disable-extensions', '--mute-audio'];
  if (typeof process.geteuid === 'function' && process.geteuid() === 0) args.push('--no-sandbox');
  return { executablePath: CHROMIUM, headless: true, args };
}

// playwright-core, or a failure that says how to get it (a test run must not wait for a
// browser that cannot be started).
function playwright() {
  try {
    return require('playwright-core');
  } catch (e) {
    throw new Error('the page tests need playwright-core (tests/web/package-lock.json) in ' +
                    'build/npm/node_modules, on NODE_PATH: run tools/make/check_prereqs.sh test');
  }
}

function launch() {
  return playwright().chromium.launch(launchOptions());
}

// A browser of its own that can be killed even when a page holds it fast: { browser, kill }.
async function launchKillable() {
  const { chromium } = playwright();
  const server = await chromium.launchServer(launchOptions());
  const browser = await chromium.connect(server.wsEndpoint());
  return { browser, kill: () => server.process().kill('SIGKILL'), close: () => server.close() };
}

// A browser context whose window shows the whole canvas (a click is made where a person
// would see the cell); its storage starts empty. Its language is Italian, the machine's own,
// unless the test asks for another (locale).
// Headless Chromium never promises to keep a page's storage, and the page says so at its
// first save, a line that moves the machine down while a test may be clicking: the context
// is a browser that promises (a test of the refusal says otherwise in a script of its own).
async function newContext(browser, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1000 },
                                             acceptDownloads: true, locale: 'it-IT', ...options });
  await context.addInitScript(() => {
    if (!navigator.storage) return;
    navigator.storage.persisted = async () => true;
    navigator.storage.persist = async () => true;
  });
  return context;
}

// The server and browser that a test file's tests share, started before them and closed after
// them; freshMachine opens the page in a new context of its own (no saved files).
function sharedBrowser() {
  const shared = {};
  test.before(async () => {
    shared.browser = await launch();
    shared.server = await serve();
  });
  // Whatever started is ended, so that a failed start ends the run at once.
  test.after(async () => {
    if (shared.server) shared.server.close();
    if (shared.browser) await shared.browser.close();
  });
  shared.freshMachine = async (options = {}) => {
    const context = await newContext(shared.browser, options);
    const page = await openMachine(context, shared.server.url);
    return { context, page };
  };
  return shared;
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
function keyCells() {
  const [, source] = templateFiles().find(([file]) => file === 'lumo.asc');
  const map = fs.readFileSync(source, 'latin1').split('\r\n');
  const cells = new Map();
  map.slice(0, 25).forEach((line, r) => {
    for (let c = 0; c < line.length && c < 80; c++) {
      const ch = line.charCodeAt(c);
      if (ch !== 32 && !cells.has(ch)) cells.set(ch, { row: r + 1, col: c + 1 });
    }
  });
  return cells;
}

// Does what gives the machine input (a click, a key, closing the page's dialog) and comes
// back once the machine has handled it and waits for more.
async function settled(page, action, timeoutMs = 20000) {
  // Asked for in the page before the action: input events and evaluations reach the page by
  // different ways, and an event may otherwise come first.
  await page.evaluate(() => { window.lumoTestSettled = window.lumo.waiting(); });
  await action();
  const waited = page.evaluate(() => window.lumoTestSettled);
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error('the machine never waited again')), timeoutMs);
  });
  try {
    await Promise.race([waited, late]);
  } finally {
    clearTimeout(timer);
  }
}

// A key of the PC keyboard, once handled.
const press = (page, key) => settled(page, () => page.keyboard.press(key));

// The machine's symbols as the screen map holds them (code page 437 bytes).
const SYMBOL_BYTES = { '♦': 4, '↨': 23, '↑': 24, '↓': 25, '÷': 246, '√': 251, '£': 156, '⌡': 245 };
const keyByte = (ch) => SYMBOL_BYTES[ch] ?? ch.charCodeAt(0);

// Clicks the machine's keys one after another, each once the machine has handled the last
// (its end-of-key pause included).
async function clickKeys(page, keys, cells = keyCells()) {
  for (const ch of keys) {
    const code = keyByte(ch);
    const cell = cells.get(code);
    if (!cell) throw new Error(`no key ${ch} on the screen map`);
    await settled(page, () => click(page, cell.row, cell.col));
  }
}

// A new machine folder made from the template, as the suite's other tests make theirs,
// removed at the end of the process.
const copies = [];
process.on('exit', () => copies.forEach((dir) => fs.rmSync(dir, { recursive: true, force: true })));
function machineCopy() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumo_page_'));
  fs.mkdirSync(path.join(dir, 'schede'));
  for (const [file, source] of templateFiles()) {
    fs.mkdirSync(path.dirname(path.join(dir, file)), { recursive: true });
    fs.copyFileSync(source, path.join(dir, file));
  }
  copies.push(dir);
  return dir;
}

// A native program of the build run in a folder with the input on its standard input.
function runNative(program, input, dir) {
  const run = spawnSync(path.join(BIN_DIR, program), [], { cwd: dir, input, timeout: 60000 });
  if (run.error) throw run.error;
  return { status: run.status, stdout: run.stdout.toString(), stderr: run.stderr.toString() };
}

// The bytes of a file the page offered for download, after clicking what offers it.
async function downloaded(page, click) {
  const [download] = await Promise.all([page.waitForEvent('download'), click()]);
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
}

module.exports = { settled, press, BIN_DIR, TEMPLATE_LIST, machineCopy, runNative, downloaded, WEB_DIR, serve, launch, launchKillable, newContext, openMachine, sharedBrowser, click, cellCentre, state, waitForState,
                   keyCells, keyByte, clickKeys };
