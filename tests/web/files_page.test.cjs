// The machine's files in the page: kept in the browser across a reload, downloaded and
// uploaded as the terminal program writes and reads them (UTF-8 cards converted, what is no card
// refused), the whole folder as one archive and back, shown and edited in
// the page's own dialog, forgotten on request, and bounded while a program runs.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const s = require('./page_support.cjs');

const SLOW = { timeout: 120000 };  // a browser, clicks and their end-of-key pauses

const { freshMachine } = s.sharedBrowser();

// The card dialog asks for the number on the PC keyboard.
async function cardOperation(page, number) {
  const cell = s.keyCells().get(s.keyByte(';'));
  await s.click(page, cell.row, cell.col);
  await s.waitForState(page, (st) => /Num\. scheda/.test(st.screen[15]));
  await page.keyboard.type(number);
  await s.press(page, 'Enter');
  return s.state(page);
}

// The size of a file of the page's machine folder, -1 when there is none.
const fileSize = (page, file) => page.evaluate((f) => {
  try {
    return window.Module.FS.stat(`/lumo/${f}`).size;
  } catch (e) {
    return -1;
  }
}, file);

test('a card written, the page reloaded, the card read back and run', SLOW, async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, 'rAV+Vr');
  const program = (await s.state(page)).steps.slice(0, 3);
  assert.deepEqual(program, ['AV', '+', 'V']);
  await s.clickKeys(page, 'r');  // record ON: the card is written
  await cardOperation(page, '1');
  await s.clickKeys(page, 'r');
  // Stored in the browser: after a reload the machine comes back as it was (a reload is no
  // switch-off), and the card is there once AZZERA TUTTO has emptied program memory.
  await page.waitForTimeout(800);
  await page.reload();
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
  assert.deepEqual((await s.state(page)).steps.slice(0, 3), program);
  await s.clickKeys(page, 't');
  assert.deepEqual((await s.state(page)).steps.slice(0, 3), ['', '', '']);
  const read = await cardOperation(page, '1');
  assert.deepEqual(read.steps.slice(0, 3), program);
  await s.clickKeys(page, '1');
  const v = s.keyCells().get(s.keyByte('V'));
  await s.click(page, v.row, v.col);
  await s.waitForState(page, (st) => st.running && Number(st.A) > 10);
  await page.keyboard.press('Escape');
  await s.waitForState(page, (st) => !st.running);
  await context.close();
});

test('a card missing in the page is said so, and the machine goes on', SLOW, async () => {
  const { context, page } = await freshMachine();
  const cell = s.keyCells().get(s.keyByte(';'));
  await s.click(page, cell.row, cell.col);
  await s.waitForState(page, (st) => /Num\. scheda/.test(st.screen[15]));
  await page.keyboard.type('5');
  await s.press(page, 'Enter');
  await s.waitForState(page, (st) => /SCHEDA NON ESISTENTE/.test(st.screen[15]));
  await s.press(page, 'x');
  assert.doesNotMatch((await s.state(page)).screen[15], /SCHEDA NON/);
  await s.clickKeys(page, '4');
  assert.equal((await s.state(page)).M, ' 4');
  await context.close();
});

test('lumo.prn and lumodbg.prn download byte for byte as the terminal program writes them', SLOW, async () => {
  // A calculation, then a short program run to its stop step, which leaves a trace.
  const keys = '12.5+3xrAV+A♦Sr5V';
  const { context, page } = await freshMachine();
  await s.clickKeys(page, keys);
  await s.waitForState(page, (st) => !st.running);
  const tape = await s.downloaded(page, () => page.click('#download-prn'));
  const trace = await s.downloaded(page, () => page.click('#download-trace'));
  assert.deepEqual([tape.name, trace.name], ['lumo.prn', 'lumodbg.prn']);
  const dir = s.machineCopy();
  assert.equal(s.runNative('lumokeys', keys, dir).status, 0);
  assert.deepEqual(tape.bytes, fs.readFileSync(path.join(dir, 'lumo.prn')));
  assert.deepEqual(trace.bytes, fs.readFileSync(path.join(dir, 'lumodbg.prn')));
  assert.ok(tape.bytes.length > 0 && trace.bytes.length > 0);
  await context.close();
});

test('a card of the terminal program reads in the page, and one of the page in the terminal program', SLOW, async () => {
  // The terminal program writes card 7 of a program with a constant and a division sign.
  const dir = s.machineCopy();
  const run = s.runNative('lumokeys', 'rA/↑R+D↑AV÷A♦Vr{state}r;{pc 7}{enter}', dir);
  const native = JSON.parse(run.stdout.split('\n')[1]);
  const card = path.join(dir, 'schede/lumocard.007');
  assert.ok(fs.existsSync(card));
  const { context, page } = await freshMachine();
  await page.setInputFiles('#upload-card', card);
  await page.locator('#files-message', { hasText: 'scheda 007' }).waitFor();
  const read = await cardOperation(page, '7');
  assert.deepEqual(read.steps, native.steps);
  // Written again by the page as card 8, and read by the terminal program.
  await s.clickKeys(page, 'r');
  await cardOperation(page, '8');
  await page.selectOption('#card-list', 'lumocard.008');
  const got = await s.downloaded(page, () => page.click('#download-card'));
  assert.equal(got.name, 'lumocard.008');
  assert.deepEqual(got.bytes, fs.readFileSync(card));
  fs.writeFileSync(path.join(dir, 'schede/lumocard.009'), got.bytes);
  const back = JSON.parse(s.runNative('lumokeys', ';{pc 9}{enter}', path.join(dir)).stdout);
  assert.deepEqual(back.steps, native.steps);
  await context.close();
});

test('the card index is edited and saved in the page, and kept', SLOW, async () => {
  const { context, page } = await freshMachine();
  const index = s.keyCells().get(s.keyByte('#'));
  await s.click(page, index.row, index.col);
  await page.locator('#editor').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#editor-title').innerText(), 'Indice schede');
  await page.fill('#editor-text', 'scheda 1: somma di ÷ e √\nscheda 2: vuota');
  await page.click('#editor-save');
  assert.equal(await page.locator('#editor-message').innerText(), 'Salvato.');
  await s.settled(page, () => page.click('#editor-close'));
  assert.equal(await page.locator('#editor').isHidden(), true);
  const bytes = await page.evaluate(
      () => Array.from(window.Module.FS.readFile('/lumo/schede/index')));
  // Code page 437 with CR LF, as EDIT would have saved it.
  assert.deepEqual(Buffer.from(bytes),
                   Buffer.from('scheda 1: somma di \xF6 e \xFB\r\nscheda 2: vuota', 'latin1'));
  // The machine goes on after the dialog.
  await s.clickKeys(page, '9');
  assert.equal((await s.state(page)).M, ' 9');
  await page.waitForTimeout(800);
  await page.reload();
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
  await s.click(page, index.row, index.col);
  await page.locator('#editor').waitFor({ state: 'visible' });
  assert.equal(await page.inputValue('#editor-text'), 'scheda 1: somma di ÷ e √\nscheda 2: vuota');
  await page.click('#editor-close');
  await context.close();
});

test('the print files are shown read only, and emptied by Cancella st.', SLOW, async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, '12.5+');
  const view = s.keyCells().get(s.keyByte('$'));
  await s.click(page, view.row, view.col);
  await page.locator('#editor').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#editor-title').innerText(), 'Vedi stampe');
  assert.match(await page.inputValue('#editor-text'), /12\.5 +\+/);
  assert.equal(await page.locator('#editor-text').getAttribute('readonly'), '');
  assert.deepEqual(await page.locator('#editor-files button').allInnerTexts(),
                   ['lumo.prn', 'lumodbg.prn']);
  await s.settled(page, () => page.click('#editor-close'));
  await s.clickKeys(page, '£');
  assert.equal(await fileSize(page, 'lumo.prn'), 0);
  assert.equal(await fileSize(page, 'lumodbg.prn'), 0);
  await context.close();
});

test('the saved files are forgotten on request', SLOW, async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, 'rAV+Vr' + 'r');
  await cardOperation(page, '3');
  await page.waitForTimeout(800);
  await Promise.all([page.waitForEvent('load'), page.click('#forget-files')]);
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
  assert.equal(await fileSize(page, 'schede/lumocard.003'), -1);
  assert.equal(await fileSize(page, 'lumo.prn'), 0);
  await context.close();
});

test('a printing loop left running keeps the print files bounded', SLOW, async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, 'rAV+A♦Vr1');
  const v = s.keyCells().get(s.keyByte('V'));
  await s.click(page, v.row, v.col);
  // Long enough for the trace to pass its limit several times over.
  await s.waitForState(page, (st) => st.running && Number(st.A) > 60000, 60000);
  await page.keyboard.press('Escape');
  await s.waitForState(page, (st) => !st.running);
  const trace = await fileSize(page, 'lumodbg.prn');
  const tape = await fileSize(page, 'lumo.prn');
  assert.ok(trace > 256 * 1024 && trace <= 2 * 1024 * 1024 + 256 * 1024, `lumodbg.prn ${trace}`);
  assert.ok(tape <= 4 * 1024 * 1024 + 64 * 1024, `lumo.prn ${tape}`);
  // What is kept starts with a whole line.
  const head = await page.evaluate(() => {
    const bytes = window.Module.FS.readFile('/lumo/lumodbg.prn').subarray(0, 200);
    return String.fromCharCode(...bytes);
  });
  const first = head.split('\r\n')[0];
  const dir = s.machineCopy();
  assert.equal(s.runNative('lumokeys', '{limit 3}rAV+A♦Vr1V', dir).status, 0);
  const nativeLine = fs.readFileSync(path.join(dir, 'lumodbg.prn'), 'latin1').split('\r\n')[0];
  assert.equal(first.length, nativeLine.length, `first line kept: ${JSON.stringify(first)}`);
  await context.close();
});

// The bytes of a card file of the page's folder, or null.
const cardBytes = (page, number) => page.evaluate((n) => {
  try {
    return Array.from(window.Module.FS.readFile(`/lumo/schede/lumocard.${n}`));
  } catch (e) {
    return null;
  }
}, number);

async function upload(page, selector, name, buffer) {
  await page.evaluate(() => { document.getElementById('files-message').textContent = ''; });
  await page.setInputFiles(selector, { name, mimeType: 'application/octet-stream', buffer });
}

// Junk of 3 KB: bytes of every value, a NUL among them.
const junk = Buffer.from(Array.from({ length: 3072 }, (_, i) => (i * 151 + 7) % 256));

// Files uploaded as card 012 over a card already there: each refused with its reason, and the
// card left as it was.
const NO_CARDS = [
  ['binary junk', junk, /non sono testo/],
  ['an empty file', Buffer.alloc(0), /il file è vuoto/],
  ['a letter', Buffer.from('Caro amico,\nti scrivo\n'), /la riga 1 \("Caro amico,"\) non è un passo/],
  ['a register value that is no number', Buffer.from('AV\n#0\ncento\n'), /la riga 3 \("cento"\) non è il valore/],
];

test('a card saved as UTF-8 by an editor is read as the machine writes it; what is no card is refused', SLOW, async () => {
  const { context, page } = await freshMachine();
  await upload(page, '#upload-card', 'lumocard.012', Buffer.from('AV\r\nA♦\r\nB↑\r\nC÷\r\nV\r\n#0\r\n0\r\n'));
  await page.locator('#files-message', { hasText: 'scheda 012' }).waitFor();
  const card = await cardBytes(page, '012');
  assert.deepEqual(Buffer.from(card), Buffer.from('AV\r\nA\x04\r\nB\x18\r\nC\xF6\r\nV\r\n#0\r\n0\r\n', 'latin1'));
  for (const [name, bytes, refusal] of NO_CARDS) {
    await upload(page, '#upload-card', 'lumocard.012', bytes);
    const said = page.locator('#files-message', { hasText: 'non è una scheda' });
    await said.waitFor();
    assert.match(await said.innerText(), refusal, name);
    assert.match(await said.innerText(), /Nessun file salvato è cambiato/, name);
    assert.deepEqual(await cardBytes(page, '012'), card, name);
  }
  const read = await cardOperation(page, '12');
  assert.deepEqual(read.steps.slice(0, 5), ['AV', 'A♦', 'B↑', 'C÷', 'V']);
  await context.close();
});

// The archive read by Python's zipfile, as any unzip tool would: name -> bytes.
function unzipped(bytes) {
  const script = 'import sys, zipfile, io, json, base64\n' +
    'z = zipfile.ZipFile(io.BytesIO(sys.stdin.buffer.read()))\n' +
    'assert z.testzip() is None\n' +
    'print(json.dumps({n: base64.b64encode(z.read(n)).decode() for n in z.namelist()}))\n';
  const run = require('child_process').spawnSync('python3', ['-c', script], { input: bytes });
  assert.equal(run.status, 0, run.stderr.toString());
  const names = JSON.parse(run.stdout.toString());
  return Object.fromEntries(Object.entries(names).map(([n, b]) => [n, Buffer.from(b, 'base64')]));
}

// An archive made by Python's zipfile, compressed: { path: bytes }.
function zipped(files) {
  const script = 'import sys, zipfile, io, json, base64\n' +
    'out = io.BytesIO()\n' +
    'with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:\n' +
    '    for n, b in json.loads(sys.stdin.read()).items(): z.writestr(n, base64.b64decode(b))\n' +
    'sys.stdout.buffer.write(out.getvalue())\n';
  const input = JSON.stringify(Object.fromEntries(
    Object.entries(files).map(([n, b]) => [n, Buffer.from(b).toString('base64')])));
  const run = require('child_process').spawnSync('python3', ['-c', script], { input });
  assert.equal(run.status, 0, run.stderr.toString());
  return run.stdout;
}

const loadedAgain = async (page) => {
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
};

test('every file of the machine folder downloads as one archive and comes back from it', SLOW, async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, 'u');  // DECIMALI 3: lumo.inf as it is now goes into the archive
  await s.clickKeys(page, 'rAV+Vr' + 'r');
  await cardOperation(page, '2');
  await s.clickKeys(page, 'r');
  const archive = await s.downloaded(page, () => page.click('#download-all'));
  assert.match(archive.name, /^lumo-\d{4}-\d\d-\d\d\.zip$/);
  const files = unzipped(archive.bytes);
  for (const name of ['lumo.inf', 'lumo.asc', 'schede/index', 'schede/lumocard.002', 'schermi/lumo.bld'])
    assert.ok(name in files, name);
  assert.equal(files['lumo.inf'].toString('latin1').split('\r\n')[0].trim(), '3');
  assert.deepEqual(files['schede/lumocard.002'], Buffer.from(await cardBytes(page, '002')));
  // Forgotten, then brought back from the archive.
  await Promise.all([page.waitForEvent('load'), page.click('#forget-files')]);
  await loadedAgain(page);
  assert.equal(await cardBytes(page, '002'), null);
  assert.equal((await s.state(page)).decimal_setting, 2);
  await Promise.all([page.waitForEvent('load'),
                     upload(page, '#upload-archive', archive.name, archive.bytes)]);
  await loadedAgain(page);
  assert.deepEqual(Buffer.from(await cardBytes(page, '002')), files['schede/lumocard.002']);
  assert.equal((await s.state(page)).decimal_setting, 3);
  await context.close();
});

test('an archive of another program is read, its cards as cards; one with a bad card changes nothing', SLOW, async () => {
  const { context, page } = await freshMachine();
  const bad = zipped({ 'lumo/lumo.inf': ' 5 \r\nOFF\r\nOFF\r\nUNLOCK\r\n',
                       'lumo/schede/lumocard.020': 'AV\nV\n', 'lumo/schede/lumocard.021': junk });
  await upload(page, '#upload-archive', 'bad.zip', bad);
  await page.locator('#files-message', { hasText: 'lumocard.021' }).waitFor();
  assert.match(await page.locator('#files-message').innerText(), /non sono testo/);
  assert.equal(await cardBytes(page, '020'), null);
  const good = zipped({ 'lumo/lumo.inf': ' 5 \r\nOFF\r\nOFF\r\nUNLOCK\r\n',
                        'lumo/schede/lumocard.020': 'AV\nA♦\nV\n', 'lumo/lumo.asc': 'not the map' });
  await Promise.all([page.waitForEvent('load'), upload(page, '#upload-archive', 'good.zip', good)]);
  await loadedAgain(page);
  assert.deepEqual(Buffer.from(await cardBytes(page, '020')), Buffer.from('AV\nA\x04\nV\n', 'latin1'));
  assert.equal((await s.state(page)).decimal_setting, 5);
  // The program's own files come from the build, whatever an archive holds.
  const map = await page.evaluate(() => window.Module.FS.readFile('/lumo/lumo.asc').length);
  assert.ok(map > 100);
  await context.close();
});
