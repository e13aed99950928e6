// On a phone the drill is held with a finger: walking onto the drill pad hands the worker to the
// rig, a finger held on the screen sinks the bit, and once the oil is up the worker comes back.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { holdFinger, newPhoneContext, openPage, startBrowser, state, waitForFrames, walkTo } from './browser.mjs';

let session;
before(async () => {
  session = await startBrowser();
  if (session.skipped) console.log(`# SKIPPED browser tests: ${session.skipped}`);
});
after(async () => session?.close?.());

test('a finger held on the screen drills the site and the worker comes back', async (t) => {
  if (session.skipped) return t.skip(session.skipped);
  const context = await newPhoneContext(session.browser);
  try {
    const { page, problems } = await openPage(context, session.url);
    const start = await waitForFrames(page, 5);
    assert.equal(start.workerShown, true);
    assert.equal(start.drillSites.length, 1, 'the site starts with one drill pad');
    const pad = start.drillSites[0];
    assert.ok(await walkTo(page, pad, 0.3, 30000, (now) => !now.workerShown), 'the worker never reached the pad');
    await page.waitForFunction(() => !window.oilsite.state().workerShown, null, { timeout: 5000 });
    // The rig's camera is on; let the drill sequence hand over before the finger goes down.
    await page.waitForTimeout(1500);
    const release = await holdFinger(page, [200, 360]);
    try {
      await page.waitForFunction(() => window.oilsite.state().workerShown, null, { timeout: 90000, polling: 200 });
    } finally {
      await release();
    }
    const back = await state(page);
    // The pad is used up, and the well opens the plot beside it with the second drill pad.
    assert.equal(back.drillSites.length, 1, 'the second drill pad comes out');
    assert.ok(Math.hypot(back.drillSites[0][0] - pad[0], back.drillSites[0][2] - pad[2]) > 2,
        'the second pad stands on its own plot');
    assert.ok(Math.hypot(back.worker[0] - pad[0], back.worker[2] - pad[2]) < 6,
        `the worker stands by the drilled site, at ${back.worker}`);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
