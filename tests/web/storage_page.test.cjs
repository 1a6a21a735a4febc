// The machine's files in the browser's storage when things go wrong: the page left at once
// after a key, a full disk, a damaged stored entry, no storage at all or one that never
// answers, a browser that will not promise to keep the files, a page opened as a file. Each
// time the page says what happened, the machine runs, and no file is lost that could be kept.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const { pathToFileURL } = require('url');
const s = require('./page_support.cjs');

const SLOW = { timeout: 120000 };

const shared = s.sharedBrowser();
const { freshMachine } = shared;

const keyCell = (ch) => s.keyCells().get(s.keyByte(ch));

async function cardOperation(page, number) {
  const cell = keyCell(';');
  await s.click(page, cell.row, cell.col);
  await s.waitForState(page, (st) => /Num\. scheda/.test(st.screen[15]));
  await page.keyboard.type(number);
  await s.press(page, 'Enter');
}

// A program recorded and written as card `number`.
async function writeCard(page, number) {
  await s.clickKeys(page, 'rAV+Vr' + 'r');
  await cardOperation(page, number);
  await s.clickKeys(page, 'r');
}

async function reloaded(page) {
  await page.reload();
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
}

const fileBytes = (page, file) => page.evaluate((f) => {
  try {
    return Array.from(window.Module.FS.readFile(`/lumo/${f}`));
  } catch (e) {
    return null;
  }
}, file);

// The stored entries as the page's store holds them: path -> kind of entry.
const storedEntries = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('/lumo');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    const tx = db.transaction(['FILE_DATA'], 'readonly');
    const all = {};
    tx.objectStore('FILE_DATA').openCursor().onsuccess = (e) => {
      const at = e.target.result;
      if (!at) return;
      all[at.key] = at.value && at.value.contents ? at.value.contents.length : 'no contents';
      at.continue();
    };
    tx.oncomplete = () => { db.close(); resolve(all); };
  };
}));

const storageMessage = (page) => page.locator('#storage-message').innerText();

test('a reload right after a key keeps the settings and a card just written', SLOW, async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, 'u');  // DECIMALI 3, kept in lumo.inf
  await page.waitForTimeout(300);
  await reloaded(page);
  assert.equal((await s.state(page)).decimal_setting, 3);
  // The card's own save comes half a second after it is written: the reload is before it.
  await s.clickKeys(page, 'rAV+Vr' + 'r');
  await cardOperation(page, '4');
  await reloaded(page);
  assert.ok(await fileBytes(page, 'schede/lumocard.004'), 'the card is kept');
  // A reload is no switch-off: the machine starts as ever, with its settings.
  assert.equal((await s.state(page)).decimal_setting, 3);
  await context.close();
});

// A reload or a closed tab is no switch-off: the next load shows the machine as it was (its
// registers, program and tape, kept in lumo.sta); after SPEGNI it starts cleared.
test('the machine comes back after a reload or a closed tab, not after a switch-off', SLOW,
     async () => {
  const { context, page } = await freshMachine();
  await s.clickKeys(page, 'rAV+r12.5+3x');
  const before = await s.state(page);
  assert.equal(before.A, '37.50');
  await page.waitForTimeout(300);
  await reloaded(page);
  const back = await s.state(page);
  for (const item of ['A', 'M', 'R', 'steps', 'tape', 'highest_step', 'step_pointer'])
    assert.deepEqual(back[item], before[item], item);
  assert.equal(await fileBytes(page, 'lumo.sta'), null, 'taken back, lumo.sta is removed');
  await page.close();
  const again = await s.openMachine(context, shared.server.url);
  assert.deepEqual((await s.state(again)).tape, before.tape, 'after a closed tab');
  const cell = s.keyCells().get(s.keyByte('u'));
  await s.click(again, cell.row, cell.col, 'right');  // SPEGNI
  await again.locator('#notice').waitFor({ state: 'visible' });
  await reloaded(again);
  const cleared = await s.state(again);
  assert.equal(cleared.A, '0');
  assert.equal(cleared.highest_step, 0);
  await context.close();
});

// A machine whose origin may keep 1 MiB: room for its files, not for much more. The quota is
// set before the page first uses its storage (afterwards the browser keeps the one it had).
async function smallDisk() {
  const context = await s.newContext(shared.browser);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Storage.overrideQuotaForOrigin',
                 { origin: new URL(shared.server.url).origin, quotaSize: 1 << 20 });
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push(String(e)));
  page.on('dialog', (d) => d.accept());
  await page.goto(shared.server.url);
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
  return { context, page };
}

// A file of 3 MB in the folder (a long trace, say) fills the disk.
const fill = (page) => page.evaluate(() => window.Module.FS.writeFile('/lumo/schede/filler',
                                                                      new Uint8Array(3e6)));

test('a full disk is said on the page, the files stay, and the next save stores them', SLOW, async () => {
  const { context, page } = await smallDisk();
  await writeCard(page, '2');
  await page.waitForTimeout(800);
  assert.ok(Object.keys(await storedEntries(page)).includes('/lumo/schede/lumocard.002'));
  await fill(page);
  await writeCard(page, '5');
  await page.locator('#storage-message', { hasText: 'non sono stati salvati' }).waitFor();
  assert.match(await storageMessage(page), /spazio è esaurito/);
  assert.ok(await fileBytes(page, 'schede/lumocard.005'), 'the card stays in the page');
  // Room again: the next save stores what the failed ones could not.
  await page.evaluate(() => window.Module.FS.unlink('/lumo/schede/filler'));
  await s.clickKeys(page, '7');
  await page.locator('#storage-message', { hasText: 'di nuovo salvati' }).waitFor();
  assert.ok(Object.keys(await storedEntries(page)).includes('/lumo/schede/lumocard.005'));
  await reloaded(page);
  assert.ok(await fileBytes(page, 'schede/lumocard.005'));
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('forgetting the files ends, on a full disk too', SLOW, async () => {
  const { context, page } = await smallDisk();
  await writeCard(page, '3');
  await page.waitForTimeout(800);
  await fill(page);
  await s.clickKeys(page, '7');
  await page.locator('#storage-message', { hasText: 'non sono stati salvati' }).waitFor();
  await Promise.all([page.waitForEvent('load'), page.click('#forget-files')]);
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
  assert.equal(await fileBytes(page, 'schede/lumocard.003'), null);
  assert.equal(Object.keys(await storedEntries(page)).includes('/lumo/schede/lumocard.003'), false);
  await context.close();
});

test('a save asked for while another runs ends only once its own changes are stored', SLOW, async () => {
  const { context, page } = await freshMachine();
  const stored = await page.evaluate(async () => {
    const storage = await import('./page_storage.js');
    const first = storage.save();
    window.Module.FS.writeFile('/lumo/schede/lumocard.050', 'AV\r\n');
    await storage.save();
    const done = await new Promise((resolve) => {
      const open = indexedDB.open('/lumo');
      open.onsuccess = () => {
        const get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA')
          .get('/lumo/schede/lumocard.050');
        get.onsuccess = () => { open.result.close(); resolve(Boolean(get.result)); };
      };
    });
    await first;
    return done;
  });
  assert.equal(stored, true);
  await context.close();
});

test('a damaged stored entry is left out and named, the rest loads, forgetting empties all', SLOW, async () => {
  const { context, page } = await freshMachine();
  await writeCard(page, '2');
  await page.waitForTimeout(800);
  // lumo.inf without its contents, the card with a number for its time: done from a page of
  // the same site once the machine's page is gone (leaving, it saves lumo.inf again).
  await page.goto(`${shared.server.url}lumo.css`);
  await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/lumo');
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(['FILE_DATA'], 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      store.get('/lumo/lumo.inf').onsuccess = (e) => {
        const entry = e.target.result;
        delete entry.contents;
        store.put(entry, '/lumo/lumo.inf');
      };
      store.get('/lumo/schede/lumocard.901').onsuccess = (e) => {
        const entry = e.target.result;
        entry.timestamp = 12345;
        store.put(entry, '/lumo/schede/lumocard.901');
      };
      tx.oncomplete = () => { db.close(); resolve(); };
    };
  }));
  await page.goto(shared.server.url);
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
  await page.locator('#storage-message', { hasText: 'danneggiati' }).waitFor();
  const said = await storageMessage(page);
  assert.match(said, /lumo\.inf/);
  assert.match(said, /schede\/lumocard\.901/);
  // The rest loads, and the damaged files come from the build again.
  assert.ok(await fileBytes(page, 'schede/lumocard.002'));
  assert.ok((await fileBytes(page, 'lumo.inf')).length > 0);
  assert.ok(await fileBytes(page, 'schede/lumocard.901'));
  // Saving works, and puts the damaged entries right.
  await s.clickKeys(page, '5');
  await page.waitForTimeout(800);
  const entries = await storedEntries(page);
  assert.notEqual(entries['/lumo/lumo.inf'], 'no contents');
  await Promise.all([page.waitForEvent('load'), page.click('#forget-files')]);
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
  // Forgotten, the store holds only what the new start saved, from the build.
  assert.equal(await fileBytes(page, 'schede/lumocard.002'), null);
  await context.close();
});

// The browser that keeps no files, and the one whose storage never answers: the machine
// runs, and the page says that nothing will be kept and what to do.
const NO_STORAGE = [
  ['no IndexedDB at all', () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); },
   /nulla resta/],
  ['an IndexedDB that never answers', () => { IDBFactory.prototype.open = () => ({}); },
   /non ha aperto in 5 secondi/],
];
for (const [name, script, words] of NO_STORAGE) {
  test(`the machine runs, saying so, with ${name}`, SLOW, async () => {
    const context = await s.newContext(shared.browser);
    await context.addInitScript(script);
    const page = await s.openMachine(context, shared.server.url);
    assert.match(await storageMessage(page), words);
    await s.clickKeys(page, '12+');
    assert.equal((await s.state(page)).A, '12.00');
    await writeCard(page, '6');
    assert.ok(await fileBytes(page, 'schede/lumocard.006'), 'kept in the page meanwhile');
    assert.deepEqual(page.problems, []);
    await context.close();
  });
}

test('a browser that will not promise to keep the files is said so at the first save', SLOW, async () => {
  const context = await s.newContext(shared.browser);
  await context.addInitScript(() => {
    window.lumoTestPersistAsked = 0;
    navigator.storage.persisted = async () => false;
    navigator.storage.persist = async () => { window.lumoTestPersistAsked++; return false; };
  });
  const page = await s.openMachine(context, shared.server.url);
  await writeCard(page, '1');
  await page.locator('#storage-message', { hasText: 'non garantisce' }).waitFor();
  await s.clickKeys(page, '5');
  await page.waitForTimeout(800);
  assert.equal(await page.evaluate(() => window.lumoTestPersistAsked), 1);
  await context.close();
});

test('a page opened as a file says how to serve it', SLOW, async () => {
  const context = await s.newContext(shared.browser);
  const page = await context.newPage();
  await page.goto(pathToFileURL(path.join(s.WEB_DIR, 'index.html')).href);
  await page.locator('#no-start').waitFor({ state: 'visible' });
  const text = await page.locator('#no-start').innerText();
  assert.match(text, /file:\/\//);
  assert.match(text, /python3 -m http\.server/);
  await context.close();
});
