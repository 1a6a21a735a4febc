// The page of make web in headless Chromium: steps per second of the add loop against the
// native lumokeys in the same run, the first picture after load (from the server, and from
// the service worker with the network off), the idle page's CPU, and a click to the changed
// canvas; then the add loop in Firefox ESR against native. Needs build/web and the page
// tests' npm packages:
//
//   NODE_PATH=build/npm/node_modules node bench/page_bench.cjs [BIN_DIR]
//
// BIN_DIR holds the native lumokeys (build/release/bin by default, else build/default/bin).
'use strict';
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const root = path.join(__dirname, '..');
// Absolute: lumokeys is started in a machine folder of its own, not where this runs.
const binDir = path.resolve(process.argv[2] ||
  [path.join(root, 'build/release/bin'), path.join(root, 'build/default/bin')]
    .find((d) => fs.existsSync(path.join(d, 'lumokeys'))) || '.');
if (!fs.existsSync(path.join(binDir, 'lumokeys'))) {
  console.error(`page_bench: no lumokeys in ${binDir}`);
  process.exit(2);
}
process.env.LUMO_BIN_DIR = binDir;
// The machine folders of the native runs come from the same build's template.
const templates = path.join(binDir, '..', 'machine_template.txt');
if (!process.env.LUMO_TEMPLATE_LIST && fs.existsSync(templates))
  process.env.LUMO_TEMPLATE_LIST = templates;
const s = require(path.join(root, 'tests/web/page_support.cjs'));
const f = require(path.join(root, 'tests/web/firefox_support.cjs'));

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const ms = (v) => `${v.toFixed(1)} ms`;

// The add loop AV + V with M = 1, as the release benchmarks run it: two steps a pass.
function nativeStepsPerSecond(steps) {
  const dir = s.machineCopy();
  const start = process.hrtime.bigint();
  const run = spawnSync(path.join(binDir, 'lumokeys'), [], {
    cwd: dir, input: `{limit ${steps}}rAV+Vr1V`,
  });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  if (run.status !== 0) throw new Error(`lumokeys: ${run.stderr}`);
  fs.rmSync(dir, { recursive: true, force: true });
  return steps / seconds;
}

// The add loop keyed, started by a click on V, and counted over a few seconds of its run; in
// Chromium (playwright, page_support) or Firefox (puppeteer, firefox_support).
async function pageStepsPerSecond(page, seconds, b = s) {
  const pause = (ms) => new Promise((r) => setTimeout(r, ms));
  await b.clickKeys(page, 'rAV+Vr1');
  const v = s.keyCells().get(s.keyByte('V'));
  const at = await b.cellCentre(page, v.row, v.col);
  await page.mouse.click(at.x, at.y);
  await b.waitForState(page, (st) => st.running);
  await pause(1000);  // the code tiered up
  const sample = () => page.evaluate(() => [performance.now(), Number(window.lumo.state().A)]);
  const [t0, a0] = await sample();
  await pause(seconds * 1000);
  const [t1, a1] = await sample();
  await page.keyboard.press('Escape');
  await b.waitForState(page, (st) => !st.running);
  return (2 * (a1 - a0)) / ((t1 - t0) / 1000);
}

// The first picture of a reload with the network off, the page's files from the service
// worker's cache.
async function offlineFirstPicture(browser, url) {
  const context = await s.newContext(browser);
  const page = await s.openMachine(context, url);
  await page.evaluate(() => window.lumo.offlineReady);
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
  const first = await page.evaluate(() => window.lumo.firstPicture());
  await context.close();
  return first;
}

// The page's main thread busy time over a wait (Chromium's TaskDuration), as a share of a core.
async function idleCpu(context, page, seconds) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const b0 = await busy();
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const b1 = await busy();
  return (b1 - b0) / ((Date.now() - t0) / 1000);
}

// From the press of a click to the canvas drawn with its key's effect (the digit on the
// tape), and to the next animation frame, which the browser shows.
async function clickToCanvas(page, clicks) {
  await page.evaluate(() => {
    window.lumoBench = [];
    const canvas = document.getElementById('screen');
    const draw = window.lumoPage.draw;
    let pressedAt = null;
    canvas.addEventListener('pointerdown', () => { pressedAt = performance.now(); }, true);
    window.lumoPage.draw = (cells, cursor) => {
      draw(cells, cursor);
      if (pressedAt === null) return;
      const drawn = performance.now(), from = pressedAt;
      pressedAt = null;
      requestAnimationFrame(() => window.lumoBench.push([drawn - from, performance.now() - from]));
    };
  });
  const cells = s.keyCells();
  for (let i = 0; i < clicks; i++) {
    const cell = cells.get(s.keyByte(String(i % 10)));
    await s.settled(page, () => s.click(page, cell.row, cell.col));
    await page.waitForTimeout(50);
  }
  return page.evaluate(() => window.lumoBench);
}

(async () => {
  const server = await s.serve();
  const browser = await s.launch();
  const wasm = fs.statSync(path.join(s.WEB_DIR, 'lumo.wasm')).size;
  const gzipped = require('zlib').gzipSync(fs.readFileSync(path.join(s.WEB_DIR, 'lumo.wasm')),
                                           { level: 9 }).length;
  console.log(`lumo.wasm: ${wasm} bytes, ${gzipped} gzipped`);

  const firsts = [];
  for (let i = 0; i < 5; i++) {
    const context = await s.newContext(browser);
    const page = await s.openMachine(context, server.url);
    firsts.push(await page.evaluate(() => window.lumo.firstPicture()));
    await context.close();
  }
  console.log(`first picture after load: median ${ms(median(firsts))}, ` +
              `range ${ms(Math.min(...firsts))} to ${ms(Math.max(...firsts))} (5 loads)`);

  const offline = [];
  for (let i = 0; i < 5; i++) offline.push(await offlineFirstPicture(browser, server.url));
  console.log(`first picture offline, from the service worker: median ${ms(median(offline))}, ` +
              `range ${ms(Math.min(...offline))} to ${ms(Math.max(...offline))} (5 loads)`);

  const context = await s.newContext(browser);
  const page = await s.openMachine(context, server.url);
  await page.waitForTimeout(2000);
  console.log(`idle page, main thread busy: ${(100 * await idleCpu(context, page, 20)).toFixed(2)}% ` +
              'of a core over 20 s');

  const delays = await clickToCanvas(page, 20);
  if (process.env.LUMO_BENCH_VERBOSE) console.log(JSON.stringify(delays.map((d) => d.map((x) => +x.toFixed(1)))));
  const drawn = delays.map((d) => d[0]), shown = delays.map((d) => d[1]);
  console.log(`click to changed canvas: median ${ms(median(drawn))}, max ${ms(Math.max(...drawn))}; ` +
              `to the next frame: median ${ms(median(shown))}, max ${ms(Math.max(...shown))} ` +
              `(${delays.length} clicks)`);

  const rates = [];
  for (let i = 0; i < 3; i++) {
    const native = nativeStepsPerSecond(3000000);
    const fresh = await s.newContext(browser);
    const inPage = await pageStepsPerSecond(await s.openMachine(fresh, server.url), 5);
    await fresh.close();
    rates.push([inPage, native]);
    console.log(`add loop: page ${(inPage / 1e6).toFixed(2)} M steps/s, native lumokeys ` +
                `${(native / 1e6).toFixed(2)} M steps/s, ratio ${(inPage / native).toFixed(3)}`);
  }
  const ratios = rates.map(([p, n]) => p / n);
  console.log(`add loop ratio page / native: median ${median(ratios).toFixed(3)}`);
  await browser.close();

  const firefox = await f.launch();
  const firefoxRatios = [];
  for (let i = 0; i < 3; i++) {
    const native = nativeStepsPerSecond(3000000);
    const fresh = await firefox.createBrowserContext();
    const page = await fresh.newPage();
    await page.setViewport({ width: 1280, height: 1000 });
    await f.openMachine(page, server.url);
    const inPage = await pageStepsPerSecond(page, 5, f);
    await fresh.close();
    firefoxRatios.push(inPage / native);
    console.log(`add loop in Firefox: page ${(inPage / 1e6).toFixed(2)} M steps/s, native lumokeys ` +
                `${(native / 1e6).toFixed(2)} M steps/s, ratio ${(inPage / native).toFixed(3)}`);
  }
  console.log(`add loop ratio Firefox page / native: median ${median(firefoxRatios).toFixed(3)}`);
  await firefox.close();
  server.close();
})().catch((e) => { console.error(e); process.exit(1); });
