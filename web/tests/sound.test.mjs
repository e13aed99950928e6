// Sound and vibration in the page: the sound starts at the player's first key or touch, the phone
// buzzes briefly for each can the worker picks up, the HUD's sound button stops both and is
// remembered over a reload, and a browser without vibration plays on without errors.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { newPhoneContext, openPage, startBrowser, state, touchDrag, waitForFrames, walkTo } from './browser.mjs';

// The pad of the first oil pump, which has cans ready a few seconds after the start.
const kOilPumpPad = [-9, 0, -1];
// On a 400 by 720 phone, where the HUD's 1080 units are 400 pixels: the menu button in the bottom
// left corner (170 by 84 units, 28 in from the corner) and the sound button in the menu above it
// (320 by 100, its centre 28 + 180 units from the left and 130 + 180 up from the bottom).
const kHudScale = 400 / 1080;
const kMenuButton = [(28 + 85) * kHudScale, 720 - (28 + 42) * kHudScale];
const kSoundButton = [(28 + 180) * kHudScale, 720 - (130 + 180) * kHudScale];

let session;
before(async () => {
  session = await startBrowser();
  if (session.skipped) console.log(`# SKIPPED browser tests: ${session.skipped}`);
});
after(async () => session?.close?.());

// Every navigator.vibrate call is kept in window.buzzes; `withVibration` false takes the API away.
function stubVibration(context, withVibration) {
  return context.addInitScript((present) => {
    window.buzzes = [];
    if (present) {
      Navigator.prototype.vibrate = function vibrate(pattern) { window.buzzes.push(pattern); return true; };
    } else {
      delete Navigator.prototype.vibrate;
    }
  }, withVibration);
}

function soundTest(name, withVibration, body) {
  test(name, async (t) => {
    if (session.skipped) return t.skip(session.skipped);
    const context = await newPhoneContext(session.browser);
    try {
      await stubVibration(context, withVibration);
      await body(await openPage(context, session.url));
    } finally {
      await context.close();
    }
  });
}

const buzzes = (page) => page.evaluate(() => window.buzzes);

async function pickUpCans(page) {
  await page.waitForFunction(() => window.oilsite.state().time > 5, null, { timeout: 20000 });
  assert.ok(await walkTo(page, kOilPumpPad), 'the worker reaches the oil pump');
  await page.waitForFunction(() => window.oilsite.state().sound.vibrations >= 3, null, { timeout: 10000 });
}

soundTest('the first key starts the sound, and each pick-up buzzes briefly until the sound is muted', true,
  async ({ page, problems }) => {
    const before = (await waitForFrames(page, 5)).sound;
    assert.equal(before.started, false, 'no sound before the player has done anything');
    await pickUpCans(page);
    const started = (await state(page)).sound;
    assert.equal(started.started, true);
    assert.equal(started.muted, false);
    assert.equal(started.playing, true, 'the browser\'s audio opened');
    const picked = await buzzes(page);
    assert.ok(picked.length >= 3, `buzzes: ${JSON.stringify(picked)}`);
    assert.ok(picked.every((pattern) => pattern.length === 1 && pattern[0] <= 10), JSON.stringify(picked));

    await touchDrag(page, kMenuButton, kMenuButton, 50);
    await touchDrag(page, kSoundButton, kSoundButton, 50);
    await page.waitForFunction(() => window.oilsite.state().sound.muted, null, { timeout: 5000 });
    // Walk off and back on: more cans are picked, and none buzzes.
    const mutedAt = (await buzzes(page)).length;
    const pickedBefore = (await state(page)).sound.vibrations;
    assert.ok(await walkTo(page, [kOilPumpPad[0] + 3, 0, kOilPumpPad[2]]));
    await page.waitForTimeout(1500);
    assert.ok(await walkTo(page, kOilPumpPad));
    await page.waitForTimeout(1000);
    assert.equal((await buzzes(page)).length, mutedAt);
    assert.equal((await state(page)).sound.vibrations, pickedBefore);

    await page.reload();
    assert.equal((await waitForFrames(page, 5)).sound.muted, true, 'the choice is remembered');
    assert.deepEqual(problems, []);
  });

soundTest('a browser without vibration plays the pick-ups without errors', false, async ({ page, problems }) => {
  await pickUpCans(page);
  assert.equal(await page.evaluate(() => typeof navigator.vibrate), 'undefined');
  assert.deepEqual(problems, []);
});
