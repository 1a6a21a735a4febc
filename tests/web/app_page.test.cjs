// The page as an application: installable (its manifest and icons), offline after one visit
// (the service worker), a new build replacing the old whole; a program shared by link; copy
// and paste with the machine; the tape as a PNG and printed.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const s = require('./page_support.cjs');
const { readPng } = require('./png.cjs');

const SLOW = { timeout: 120000 };  // a browser, clicks and their end-of-key pauses

const shared = s.sharedBrowser();
const { freshMachine } = shared;

const pixel = (png, x, y) => Array.from(png.rgb.subarray((y * png.width + x) * 3, (y * png.width + x) * 3 + 3));
const GREY = [170, 170, 170], BLACK = [0, 0, 0];

test('the manifest makes the page an application with the machine as its icon', SLOW, async () => {
  const { context, page } = await freshMachine();
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.short_name, 'LUMO');
  assert.match(manifest.name, /LUMO/);
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.start_url, './');
  assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
  for (const icon of manifest.icons) {
    const png = readPng(fs.readFileSync(path.join(s.WEB_DIR, icon.src)));
    const side = Number(icon.sizes.split('x')[0]);
    assert.deepEqual([png.width, png.height], [side, side]);
    // The picture's grey around the LUMO lettering (black) and the keys (white digits on black).
    assert.deepEqual(pixel(png, 1, 1), GREY);
    let black = 0, white = 0;
    for (let i = 0; i < png.rgb.length; i += 3) {
      if (png.rgb[i] === 0 && png.rgb[i + 1] === 0 && png.rgb[i + 2] === 0) black++;
      if (png.rgb[i] === 255 && png.rgb[i + 1] === 255 && png.rgb[i + 2] === 255) white++;
    }
    assert.ok(black > side * side / 20 && white > side * side / 400, `${icon.src}: ${black} black, ${white} white`);
  }
  await context.close();
});

test('after one visit the page starts with the network off', SLOW, async () => {
  const { context, page } = await freshMachine();
  await page.evaluate(() => window.lumo.offlineReady);
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
  assert.ok(await page.evaluate(() => window.lumo.firstPicture()) > 0);
  await s.clickKeys(page, '12.5+3x');
  assert.equal((await s.state(page)).A, '37.50');
  assert.deepEqual(page.problems, []);
  await context.close();
});

// The page's folder copied, served, and changed as a new build changes it.
function pageCopy() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumo_build_'));
  for (const name of fs.readdirSync(s.WEB_DIR))
    if (fs.statSync(path.join(s.WEB_DIR, name)).isFile()) fs.copyFileSync(path.join(s.WEB_DIR, name), path.join(dir, name));
  return dir;
}
// The service worker for the files of dir, as the build writes it.
function writeServiceWorker(dir) {
  const web = path.join(__dirname, '../../web');
  const run = spawnSync('cmake', [`-DDIR=${dir}`, `-DTEMPLATE=${path.join(web, 'service_worker.js.in')}`,
                                  '-P', path.join(web, 'page_version.cmake')]);
  assert.equal(run.status, 0, run.stderr.toString());
}
const caches = (page) => page.evaluate(() => window.caches.keys());
const workerState = (page) => page.evaluate(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  return { installing: !!r.installing, waiting: !!r.waiting };
});
const lookForUpdate = (page) => page.evaluate(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  await r.update().catch(() => {});
});

test('a new build replaces the cache whole; a server holding two builds changes nothing', SLOW, async () => {
  const dir = pageCopy();
  const server = await s.serve(dir);
  try {
    const context = await s.newContext(shared.browser);
    let page = await s.openMachine(context, server.url);
    const first = await page.evaluate(() => window.lumo.offlineReady);
    assert.deepEqual(await caches(page), [`lumo-${first}`]);
    // A new worker whose list has a file the server does not have yet: its install fails.
    const css = fs.readFileSync(path.join(dir, 'lumo.css'));
    fs.writeFileSync(path.join(dir, 'lumo.css'), Buffer.concat([css, Buffer.from('\n/* build 2 */\n')]));
    writeServiceWorker(dir);
    fs.writeFileSync(path.join(dir, 'lumo.css'), css);
    await lookForUpdate(page);
    for (let i = 0; i < 100; i++) {
      const w = await workerState(page);
      if (!w.installing) break;
      await page.waitForTimeout(100);
    }
    assert.deepEqual(await workerState(page), { installing: false, waiting: false });
    assert.deepEqual(await caches(page), [`lumo-${first}`]);
    assert.equal(await page.locator('#update').isVisible(), false);
    // The whole new build: offered, taken, and the old cache gone.
    fs.writeFileSync(path.join(dir, 'lumo.css'), Buffer.concat([css, Buffer.from('\n/* build 2 */\n')]));
    await lookForUpdate(page);
    await page.locator('#update').waitFor({ state: 'visible', timeout: 20000 });
    await Promise.all([page.waitForEvent('load'), page.click('#update-now')]);
    await page.waitForFunction(() => window.lumo && window.lumo.state());
    const second = await page.evaluate(() => window.lumo.offlineReady);
    assert.notEqual(second, first);
    assert.deepEqual(await caches(page), [`lumo-${second}`]);
    assert.match(await page.evaluate(() => fetch('lumo.css').then((r) => r.text())), /build 2/);
    await context.close();
  } finally {
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

const shareOf = (page) => page.evaluate(() => window.lumo.shareUrl());

test('a program shared by link opens with its registers in another browser, asking first', SLOW, async () => {
  const a = await freshMachine();
  await s.clickKeys(a.page, 'rAV+A♦Vr7.5D↑');
  const program = await s.state(a.page);
  const url = await shareOf(a.page);
  assert.ok(url.startsWith(`${shared.server.url}#card=1.`), url);
  await a.context.close();
  // A fresh browser: no program in memory, no question.
  const context = await s.newContext(shared.browser);
  const asked = [];
  const page = await s.openMachine(context, url);
  page.on('dialog', (d) => asked.push(d.message()));
  let st = await s.state(page);
  assert.deepEqual(st.steps, program.steps);
  // As a card is read: the blank in front of a positive number is not kept.
  assert.equal(st.D, program.D.trim());
  assert.equal(st.highest_step, 4);
  assert.equal(await page.evaluate(() => location.hash), '');
  assert.match(await page.textContent('#files-message'), /4 passi/);
  // Nothing of the program went to the server.
  assert.ok(!shared.server.requests.some((r) => r.includes('card') || r.includes(url.split('#')[1])));
  // Another link over that program: asked first (accepted here).
  const other = url.replace(/#.*/, '#card=1.') + Buffer.from('S\n#0\n0\n0\n0\n0\n0\n0\n').toString('base64url');
  await page.evaluate((u) => { location.href = u; }, other);
  st = await s.waitForState(page, (x) => x.steps[0] === 'S');
  assert.equal(st.D, '0');
  assert.equal(asked.length, 1);
  // Links that are not a program's change nothing, and say why.
  for (const [link, why] of [['#card=1.QV8K!', /rovinato/], ['#card=2.AAAA', /versione/],
                             [`#card=1.${Buffer.from('AV\nhello\n#0\n').toString('base64url')}`, /passo 2/],
                             [`#card=1.${Buffer.from('AV\n#0\n12x\n').toString('base64url')}`, /registro/]]) {
    await page.evaluate((h) => { location.hash = h; }, link);
    await page.waitForFunction((w) => new RegExp(w).test(document.getElementById('files-message').textContent), why.source);
    assert.equal((await s.state(page)).steps[0], 'S');
  }
  await context.close();
  // A program in memory is kept when the user says no.
  const keep = await s.newContext(shared.browser);
  const kept = await s.openMachine(keep, shared.server.url, { dialogs: 'dismiss' });
  await s.clickKeys(kept, 'rVr');
  await kept.evaluate((u) => { location.hash = u.slice(u.indexOf('#')); }, url);
  await kept.waitForFunction(() => location.hash === '');
  await kept.waitForTimeout(200);
  assert.deepEqual((await s.state(kept)).steps.slice(0, 2), ['V', '']);
  await keep.close();
});

const clipboard = (page) => page.evaluate(() => navigator.clipboard.readText());
const toClipboard = (page, text) => page.evaluate((t) => navigator.clipboard.writeText(t), text);
const CLIPBOARD = { permissions: ['clipboard-read', 'clipboard-write'] };

test('Ctrl+C copies the newest tape line, again the whole tape; the button the whole tape', SLOW, async () => {
  const { context, page } = await freshMachine(CLIPBOARD);
  await s.clickKeys(page, '12.5+3x');
  await page.keyboard.press('Control+c');
  assert.equal(await clipboard(page), '37.50  A♦\n');
  await page.keyboard.press('Control+c');
  // As the screen shows it: the entries (red) and the printed lines.
  const whole = ' 12.5\n12.5   +\n 3\n 3   x\n                   37.50  A♦\n';
  assert.equal(await clipboard(page), whole);
  await toClipboard(page, '');
  await page.click('#copy-tape');
  await page.waitForFunction(() => /nastro/.test(document.getElementById('files-message').textContent));
  assert.equal(await clipboard(page), whole);
  await context.close();
});

test('Ctrl+V keys a number into the entry, and with REG ON records a listing', SLOW, async () => {
  const { context, page } = await freshMachine(CLIPBOARD);
  await page.locator('#screen').focus();
  await toClipboard(page, ' -12,5 ');
  await s.settled(page, () => page.keyboard.press('Control+v'));
  assert.equal((await s.state(page)).M, '-12.5');
  // A listing as the tape lists it, with a comment, recorded with REG ON and run.
  await s.press(page, 'F7');
  await toClipboard(page, "001  AV\n002  +    ' add M\nA♦\nV\n");
  await s.settled(page, () => page.keyboard.press('Control+v'));
  await page.waitForFunction(() => /4 passi/.test(document.getElementById('files-message').textContent));
  await s.press(page, 'F7');
  const recorded = await s.state(page);
  assert.deepEqual(recorded.steps.slice(0, 5), ['AV', '+', 'A♦', 'V', '']);
  await page.keyboard.type('l1v');  // M cleared (the pasted number is still open), then 1
  await s.waitForState(page, (st) => st.running && Number(st.A) > 5);
  await page.keyboard.press('Escape');
  await s.waitForState(page, (st) => !st.running);
  // A line that is no step stops the paste there, and the page says where.
  await s.clickKeys(page, 't');  // total reset
  await s.press(page, 'F7');
  await toClipboard(page, 'B+\n7\nC+\n');
  await s.settled(page, () => page.keyboard.press('Control+v'));
  await page.waitForFunction(() => /riga 2/.test(document.getElementById('files-message').textContent));
  assert.match(await page.textContent('#files-message'), /«7» non è un passo.*Registrati 1 passi; il prossimo andrebbe al passo 002/);
  assert.deepEqual((await s.state(page)).steps.slice(0, 2), ['B+', '']);
  // With REG OFF a listing is not taken.
  await s.press(page, 'F7');
  await toClipboard(page, 'AV\n+\n');
  await page.keyboard.press('Control+v');
  await page.waitForFunction(() => /REG su ON/.test(document.getElementById('files-message').textContent));
  await context.close();
});

test('the tape as a PNG of the paper roll, and printed alone', SLOW, async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, '12.5+3x');
  const { name, bytes } = await s.downloaded(page, () => page.click('#tape-png'));
  assert.equal(name, 'nastro.png');
  const png = readPng(bytes);
  // Three lines of 28 characters, two cells of paper around them, every font pixel doubled.
  assert.deepEqual([png.width, png.height], [(28 + 4) * 9 * 2, (3 + 4) * 16 * 2]);
  assert.deepEqual(pixel(png, 0, 0), GREY);
  // The ♦ of "A♦" on the third line, column 28: ink in its cell's middle.
  const x = (2 + 27) * 18 + 8, y = (2 + 2) * 32 + 16;
  assert.deepEqual(pixel(png, x, y), BLACK);
  // Print: the tape's text alone on the paper.
  await page.evaluate(() => { window.print = () => { window.lumoTestPrinted = true; }; });
  await page.click('#print-tape');
  assert.equal(await page.evaluate(() => window.lumoTestPrinted), true);
  await page.emulateMedia({ media: 'print' });
  const printed = (await page.locator('#tape-print').innerText()).split('\n').map((l) => l.trimEnd());
  assert.deepEqual(printed.filter(Boolean), ['12.5   +', ' 3   x', '                   37.50  A♦']);
  assert.equal(await page.locator('#machine-panel').isVisible(), false);
  assert.equal(await page.locator('header').isVisible(), false);
  const pdf = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'lumo_pdf_')), 'nastro.pdf');
  await page.pdf({ path: pdf });
  const text = spawnSync('pdftotext', ['-layout', pdf, '-']).stdout.toString();
  // pdftotext may squeeze runs of blanks: compared without them.
  const words = (lines) => lines.map((l) => l.trim().replace(/\s+/g, ' ')).filter(Boolean);
  assert.deepEqual(words(text.split('\n')), ['12.5 +', '3 x', '37.50 A♦']);
  fs.rmSync(path.dirname(pdf), { recursive: true, force: true });
  await context.close();
});
