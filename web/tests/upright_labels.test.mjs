// A small phone held upright (360x640 CSS pixels, touch): with the worker by the drill site in the
// yard's far corner, the stations' signs whose points are on the screen are drawn whole, and no
// label at all is drawn cut off at the screen's edge.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, startBrowser, waitForFrames, walkTo } from './browser.mjs';

const SIGNS = ['OIL WELLS', 'REFINERY', 'FUEL STATION', 'TRASH', 'MANAGER'];

let session;
before(async () => {
  session = await startBrowser();
  if (session.skipped) console.log(`# SKIPPED browser tests: ${session.skipped}`);
});
after(async () => session?.close?.());

test('by the drill site on a small upright phone, every sign on the screen reads whole and no label is cut', async (t) => {
  if (session.skipped) return t.skip(session.skipped);
  const context = await session.browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  try {
    const { page, problems } = await openPage(context, session.url);
    const start = await waitForFrames(page, 5);
    const pad = start.drillSites[0];
    // Beside the pad, not on it: the drill sequence would take the view.
    assert.ok(await walkTo(page, [pad[0] + 2.5, 0, pad[2] - 2.5], 0.4, 30000), 'the worker never got to the drill site');
    const now = await waitForFrames(page, 10);
    assert.deepEqual(now.canvas, [360, 640]);
    const [width, height] = now.canvas;
    const signs = now.labels.filter((label) => SIGNS.includes(label.text) && label.point &&
        label.point[0] >= 0 && label.point[0] <= width && label.point[1] >= 0 && label.point[1] <= height);
    assert.ok(signs.length >= 2, `signs in view: ${signs.map((sign) => sign.text)}`);
    const whole = ([x, y, w, h]) => x >= -0.5 && y >= -0.5 && x + w <= width + 0.5 && y + h <= height + 0.5;
    for (const { text, rect } of now.labels) assert.ok(whole(rect), `"${text}" is cut off at ${rect.map(Math.round)}`);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
