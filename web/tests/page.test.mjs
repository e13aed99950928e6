// The page in a real chromium: it starts cleanly, draws the site, and survives a storage that refuses.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { colourSpread, newPhoneContext, openPage, screenshot, startBrowser, state, waitForFrames } from './browser.mjs';

let session;
before(async () => {
  session = await startBrowser();
  if (session.skipped) console.log(`# SKIPPED browser tests: ${session.skipped}`);
});
after(async () => session?.close?.());

test('the page starts without console errors and draws the site full-window', async (t) => {
  if (session.skipped) return t.skip(session.skipped);
  const context = await newPhoneContext(session.browser);
  const { page, problems } = await openPage(context, session.url);
  const playing = await waitForFrames(page, 10);
  assert.ok(playing.time > 0, 'game time runs');
  assert.equal(await page.locator('#status').isVisible(), false, 'the loading indicator is gone');
  // The drawing buffer follows the window times the device pixel ratio.
  const ratio = await page.evaluate(() => Math.min(window.devicePixelRatio, 2));
  assert.deepEqual(playing.canvas, [Math.round(400 * ratio), Math.round(720 * ratio)]);
  const spread = colourSpread(await screenshot(page));
  assert.ok(spread.topShare < 0.6, `one colour covers ${(spread.topShare * 100).toFixed(0)}% of the page`);
  assert.ok(spread.distinct > 100, `only ${spread.distinct} colours on the page`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a local storage that refuses is reported once and the game goes on', async (t) => {
  if (session.skipped) return t.skip(session.skipped);
  const context = await newPhoneContext(session.browser);
  await context.addInitScript(() => {
    const refuse = () => { throw new DOMException('storage is off in this window', 'SecurityError'); };
    Storage.prototype.getItem = refuse;
    Storage.prototype.setItem = refuse;
  });
  const { page, problems, warnings } = await openPage(context, session.url);
  const playing = await waitForFrames(page, 30);
  assert.equal(playing.persistent, false);
  assert.equal(warnings.filter((line) => line.includes('local storage refuses')).length, 1, warnings.join('\n'));
  assert.deepEqual(problems, []);
  await context.close();
});
