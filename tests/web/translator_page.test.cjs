// The translator tab: a listing pasted or uploaded, translated by lumobas's own flow in the
// page, with the same .BAS, the same step count and unmatched lines as the terminal program.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const s = require('./page_support.cjs');

const SLOW = { timeout: 120000 };  // a browser, clicks and their end-of-key pauses

let server, browser, context, page;
test.before(async () => {
  server = await s.serve();
  browser = await s.launch();
  context = await s.newContext(browser);
  page = await s.openMachine(context, server.url);
  await page.click('#tab-translator');
});
test.after(async () => {
  await browser.close();
  server.close();
});

// The translator's screen in the page, row by row (code page 437 read back as text).
async function translatorRows() {
  const bytes = await page.evaluate(() => {
    const at = window.Module._lumo_page_translator_screen();
    return Array.from(window.Module.HEAPU8.subarray(at, at + 4000));
  });
  const rows = [];
  for (let r = 0; r < 25; r++)
    rows.push(String.fromCharCode(...bytes.filter((_, i) => i % 2 === 0).slice(r * 80, r * 80 + 80)));
  return rows;
}

// lumobas in a fresh machine folder with the listing file: its .BAS and its screen lines.
function nativeTranslation(name, bytes) {
  const dir = s.machineCopy();
  fs.writeFileSync(path.join(dir, name), bytes);
  const run = s.runNative('lumobas', `${name}\n`, dir);
  assert.equal(run.status, 0);
  const bas = path.join(dir, name.replace(/\..*$/, '') + '.BAS');
  return { bas: fs.existsSync(bas) ? fs.readFileSync(bas) : null, lines: run.stdout.split('\n') };
}

async function translate() {
  await page.click('#translate');
  return s.downloaded(page, () => page.click('#download-bas'));
}

const cases = [
  { name: 'a typed listing with an unmatched line', file: 'prova.lst',
    text: 'AV\n+\nXYZ\nA♦\nV', unmatched: [3] },
  { name: 'a program constant and comments', file: 'costante.lst',
    text: "A/↑ ' the constant 21.4\nR+\nR/↓\nD↑\nA♦\nS", unmatched: [] },
];

for (const c of cases) {
  test(c.name, SLOW, async () => {
    await page.fill('#listing-name', c.file);
    await page.fill('#listing-text', c.text);
    const got = await translate();
    const native = nativeTranslation(c.file, Buffer.from(c.text.replaceAll('\n', '\r\n') + '\r\n'));
    assert.equal(got.name, c.file.replace(/\..*$/, '') + '.BAS');
    assert.deepEqual(got.bytes, native.bas);
    const rows = await translatorRows();
    const steps = c.text.split('\n').length;
    assert.match(rows[5], new RegExp(`Numero passi :  ${steps} `));
    for (const n of c.unmatched) assert.match(rows[7], new RegExp(`\\b${n}\\b`));
    if (c.unmatched.length) assert.match(rows[22], new RegExp(`Trovati ${c.unmatched.length} errori\\.`));
    else assert.doesNotMatch(rows[22], /Trovati/);
    assert.match(await page.locator('#bas-text').innerText(), /REM/);
  });
}

test('a card of the terminal program uploaded as a listing', SLOW, async () => {
  const dir = s.machineCopy();
  assert.equal(s.runNative('lumokeys', 'rAV÷B√A♦Vr' + 'r;{pc 4}{enter}', dir).status, 0);
  const card = path.join(dir, 'schede/lumocard.004');
  await page.setInputFiles('#upload-listing', card);
  await page.waitForFunction(() => document.getElementById('listing-name').value === 'lumocard.004');
  // The card's code page 437 arrives as the glyphs a person reads.
  assert.match(await page.inputValue('#listing-text'), /÷\nB√\nA♦/);
  const got = await translate();
  const native = nativeTranslation('lumocard.004', fs.readFileSync(card));
  assert.equal(got.name, 'lumocard.BAS');
  assert.deepEqual(got.bytes, native.bas);
});

test('an empty listing gives the two libraries and no error count', SLOW, async () => {
  await page.fill('#listing-name', 'vuoto.lst');
  await page.fill('#listing-text', '');
  await page.click('#translate');
  const rows = await translatorRows();
  assert.match(rows[5], /Numero passi :  0 /);
  assert.doesNotMatch(rows[22], /Trovati/);
});
