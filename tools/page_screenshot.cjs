// make screenshots: the README's picture of the page, taken by headless Chromium from the page
// of make web after a short calculation.
//
//   NODE_PATH=build/npm/node_modules node tools/page_screenshot.cjs docs/screenshots/page.png
'use strict';
const path = require('path');
const s = require(path.join(__dirname, '../tests/web/page_support.cjs'));

(async () => {
  const out = process.argv[2] || 'docs/screenshots/page.png';
  const server = await s.serve();
  const browser = await s.launch();
  try {
    const context = await s.newContext(browser, { viewport: { width: 1100, height: 760 } });
    const page = await s.openMachine(context, server.url);
    await s.clickKeys(page, '12.5+3x');
    // The pointer off the canvas, so no cell shows the mouse cursor, and no focus ring.
    await page.mouse.move(1, 1);
    await page.evaluate(() => document.activeElement.blur());
    await page.waitForTimeout(300);
    await page.screenshot({ path: out, fullPage: true });
    if (page.problems.length) throw new Error(page.problems.join('\n'));
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(`page_screenshot: ${e.message}`);
  process.exit(1);
});
