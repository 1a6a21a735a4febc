// One machine per browser profile: pages of one browser context share the storage, as the
// tabs of one browser do. A second tab starts no machine of its own, says why and offers to
// take the machine over; the first then stops and saves, and no tab's save drops another's
// card.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const s = require('./page_support.cjs');

const shared = s.sharedBrowser();

async function writeCard(page, number) {
  await s.clickKeys(page, 'rAV+Vr' + 'r');
  const cell = s.keyCells().get(s.keyByte(';'));
  await s.click(page, cell.row, cell.col);
  await s.waitForState(page, (st) => /Num\. scheda/.test(st.screen[15]));
  await page.keyboard.type(number);
  await s.press(page, 'Enter');
  await s.clickKeys(page, 'r');
}

const cards = (page) => page.evaluate(
  () => window.Module.FS.readdir('/lumo/schede').filter((n) => /^lumocard\.0/.test(n)));

// A tab of the machine that finds it open in another tab.
async function waitingTab(context) {
  const page = await context.newPage();
  page.on('dialog', (d) => d.accept());
  await page.goto(shared.server.url);
  await page.locator('#notice', { hasText: "aperta in un'altra scheda" }).waitFor();
  return page;
}

const started = async (page) => {
  await page.waitForFunction(() => window.lumo && window.lumo.state());
  await page.evaluate(() => window.lumo.ready);
};

test('a second tab takes the machine over; the first stops and saves; none drops a card', { timeout: 180000 }, async () => {
  const context = await s.newContext(shared.browser);
  const first = await s.openMachine(context, shared.server.url);
  await writeCard(first, '2');
  const second = await waitingTab(context);
  assert.equal(await second.evaluate(() => window.lumo.state()), null, 'no machine of its own');
  // Card 4 is written just before the other tab takes over, before its own save is due.
  await writeCard(first, '4');
  await second.click('#take-over');
  await started(second);
  await first.locator('#notice', { hasText: "ora aperta in un'altra scheda" }).waitFor();
  assert.deepEqual(await cards(second), ['lumocard.002', 'lumocard.004']);
  // The first tab's machine has stopped: its keys go nowhere, and it saves nothing more.
  const before = (await first.evaluate(() => window.lumo.state())).M;
  const nine = s.keyCells().get(s.keyByte('9'));
  await s.click(first, nine.row, nine.col);
  await first.waitForTimeout(600);
  assert.equal((await first.evaluate(() => window.lumo.state())).M, before);
  await writeCard(second, '3');
  await second.waitForTimeout(800);
  await first.close();
  // A third tab waits, and starts by itself once the tab holding the machine is closed.
  const third = await waitingTab(context);
  await second.close();
  await started(third);
  assert.deepEqual(await cards(third), ['lumocard.002', 'lumocard.003', 'lumocard.004']);
  await context.close();
});

test('a tab whose machine was taken over takes it back', { timeout: 120000 }, async () => {
  const context = await s.newContext(shared.browser);
  const first = await s.openMachine(context, shared.server.url);
  const second = await waitingTab(context);
  await second.click('#take-over');
  await started(second);
  await s.clickKeys(second, '6');
  await first.locator('#notice', { hasText: "ora aperta in un'altra scheda" }).waitFor();
  await Promise.all([first.waitForEvent('load'), first.click('#take-over')]);
  await started(first);
  await second.locator('#notice', { hasText: "ora aperta in un'altra scheda" }).waitFor();
  // The machine moves with the tab that holds it, the number being keyed included.
  await s.clickKeys(first, '8');
  assert.equal((await first.evaluate(() => window.lumo.state())).M, ' 68');
  await context.close();
});
