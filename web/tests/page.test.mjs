// The page in a real chromium: it starts cleanly and fills the window, a finger walks the worker,
// collected cash survives a reload, and a browser without WebGL2 or with storage that refuses, is
// disabled or is full is handled in words.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  changedShare, colourSpread, drawnShareAround, newPhoneContext, openPage, screenshot, startBrowser, state,
  touchDrag, waitForFrames, walkTo, workerOnPage,
} from './browser.mjs';

let session;
before(async () => {
  session = await startBrowser();
  if (session.skipped) console.log(`# SKIPPED browser tests: ${session.skipped}`);
});
after(async () => session?.close?.());

// Runs `body` with a fresh phone-sized page (its own, empty local storage), unless chromium is missing.
function pageTest(name, body, prepare = async () => {}) {
  test(name, async (t) => {
    if (session.skipped) return t.skip(session.skipped);
    const context = await newPhoneContext(session.browser);
    try {
      await prepare(context);
      await body(await openPage(context, session.url));
    } finally {
      await context.close();
    }
  });
}

async function collectCash(page) {
  const { cash, balance } = await state(page);
  assert.ok(cash.length > 0, 'the site starts with cash to pick up');
  assert.ok(await walkTo(page, cash[0]), 'the worker reaches the cash');
  await page.waitForFunction((start) => window.oilsite.state().balance > start, balance, { timeout: 5000 });
  // A bundle next to it may still be on its way in: the balance counts once it holds still.
  let settled = (await state(page)).balance;
  for (let previous = null; settled !== previous; settled = (await state(page)).balance) {
    previous = settled;
    await page.waitForTimeout(500);
  }
  return settled;
}

pageTest('the page starts without console errors and draws the site over the whole window', async ({ page, problems }) => {
  const playing = await waitForFrames(page, 10);
  assert.ok(playing.time > 0, 'game time runs');
  assert.equal(await page.locator('#status').isVisible(), false, 'the loading indicator is gone');
  const ratio = await page.evaluate(() => Math.min(window.devicePixelRatio, 2));
  assert.deepEqual(playing.canvas, [Math.round(400 * ratio), Math.round(720 * ratio)]);
  const picture = await screenshot(page);
  const spread = colourSpread(picture);
  assert.ok(spread.topShare < 0.97 && spread.distinct > 20, `a blank page: ${JSON.stringify(spread)}`);
  // Held upright the view takes in the yard's whole width, so the worker stands about 10 px tall.
  const worker = await workerOnPage(page);
  assert.ok(drawnShareAround(picture, worker, 10) > 0.25, `no worker drawn at ${worker}`);
  assert.deepEqual(problems, []);
});

// Held upright the view takes in the yard from fence to fence and follows the worker east and west
// only: walking forward the worker goes up the screen, walking east the picture follows.
pageTest('a finger dragged up the screen walks the worker forward, and the picture follows it sideways', async ({ page, problems }) => {
  await waitForFrames(page, 10);
  const start = await state(page);
  const still = await screenshot(page);
  await page.waitForTimeout(600);
  const idleChange = changedShare(still, await screenshot(page));
  const startOnPage = await workerOnPage(page);

  await touchDrag(page, [200, 560], [200, 470], 1200);
  const moved = await waitForFrames(page, 2);
  const dx = moved.worker[0] - start.worker[0];
  const dz = moved.worker[2] - start.worker[2];
  assert.ok(dz > 1 && Math.abs(dx) < dz / 3, `the worker went (${dx.toFixed(2)}, ${dz.toFixed(2)})`);
  const forwardOnPage = await workerOnPage(page);
  assert.ok(startOnPage[1] - forwardOnPage[1] > 5, `the worker stayed at ${startOnPage} on the page`);
  // Seen from further back on an upright phone the worker is a few pixels wide: something of it
  // (body, shadow) differs from the ground around its feet.
  const forward = await screenshot(page);
  assert.ok(drawnShareAround(forward, forwardOnPage, 12) > 0.1, `no worker drawn at ${forwardOnPage}`);

  await touchDrag(page, [200, 560], [290, 560], 1200);
  const east = await waitForFrames(page, 2);
  assert.ok(east.worker[0] - moved.worker[0] > 1, `the worker went ${east.worker[0] - moved.worker[0]} east`);
  const after = await screenshot(page);
  const walkChange = changedShare(forward, after);
  assert.ok(walkChange > Math.max(0.002, 3 * idleChange),
      `the picture changed by ${walkChange} walking east, ${idleChange} standing`);
  const worker = await workerOnPage(page);
  assert.ok(drawnShareAround(after, worker, 12) > 0.1, `no worker drawn at ${worker}`);
  // The finger is off: the worker stops.
  const stopped = (await waitForFrames(page, 20)).worker;
  await page.waitForTimeout(300);
  const later = (await state(page)).worker;
  assert.ok(Math.hypot(later[0] - stopped[0], later[2] - stopped[2]) < 0.01, `still moving: ${stopped} ${later}`);
  assert.deepEqual(problems, []);
});

test('on a desktop browser a mouse drag walks the worker', async (t) => {
  if (session.skipped) return t.skip(session.skipped);
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const { page, problems } = await openPage(context, session.url);
  const start = (await waitForFrames(page, 5)).worker;
  await page.mouse.move(640, 600);
  await page.mouse.down();
  await page.mouse.move(740, 600, { steps: 5 });
  await page.waitForTimeout(800);
  await page.mouse.up();
  const moved = (await waitForFrames(page, 2)).worker;
  const dx = moved[0] - start[0];
  assert.ok(dx > 1 && Math.abs(moved[2] - start[2]) < dx / 3, `the worker went ${start} -> ${moved}`);
  assert.deepEqual(problems, []);
  await context.close();
});

pageTest('walking over cash raises the balance, and a reload keeps it and the site', async ({ page, problems }) => {
  const first = (await waitForFrames(page, 5)).balance;
  const collected = await collectCash(page);
  assert.ok(collected > first);
  const left = (await state(page)).cash.length;
  await page.reload();
  const reloaded = await waitForFrames(page, 5);
  assert.equal(reloaded.balance, collected);
  assert.equal(reloaded.cash.length, left, 'the bundles collected before the reload stay collected');
  assert.equal(reloaded.persistent, true);
  assert.deepEqual(problems, []);
});

pageTest('a hidden tab pauses the game, and it picks up where it stopped', async ({ page, problems }) => {
  await waitForFrames(page, 5);
  const setHidden = (hidden) => page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { value, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: value ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const paused = (await state(page)).time;
  await page.waitForTimeout(700);
  assert.equal((await state(page)).time, paused, 'game time ran while hidden');
  await setHidden(false);
  await waitForFrames(page, 3);
  const resumed = (await state(page)).time;
  assert.ok(resumed > paused && resumed - paused < 0.3, `came back at ${resumed} from ${paused}`);
  assert.deepEqual(problems, []);
});

// Storage that will not keep the balance, each as a browser can have it: the player is told in the
// game, the console says it once, and cash still counts.
const storageFaults = [
  {
    name: 'refuses every access',
    notice: 'Progress not saved: the browser does not allow storage',
    prepare: () => {
      const refuse = () => { throw new DOMException('storage is off in this window', 'SecurityError'); };
      Storage.prototype.getItem = refuse;
      Storage.prototype.setItem = refuse;
    },
  },
  {
    name: 'is disabled (site data blocked)',
    notice: 'Progress not saved: the browser does not allow storage',
    prepare: () => {
      Object.defineProperty(window, 'localStorage', {
        get() { throw new DOMException('access is denied for this document', 'SecurityError'); },
      });
    },
  },
  {
    name: 'is full',
    notice: "Progress not saved: the browser's storage is full",
    prepare: () => {
      Storage.prototype.setItem = () => {
        throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
      };
    },
  },
];

for (const fault of storageFaults) {
  pageTest(`a local storage that ${fault.name} is shown in the game, reported once, and play goes on`,
    async ({ page, problems, warnings }) => {
      const noticed = page.waitForFunction((text) => window.oilsite.state()?.saveNotice === text, fault.notice,
          { timeout: 30000, polling: 50 });
      const first = (await waitForFrames(page, 5)).balance;
      assert.ok((await collectCash(page)) > first, 'cash still counts');
      await noticed;
      assert.equal((await state(page)).persistent, false);
      assert.equal(warnings.filter((line) => line.includes('local storage refuses')).length, 1, warnings.join('\n'));
      assert.deepEqual(problems, []);
    }, (context) => context.addInitScript(fault.prepare));
}

pageTest('a stored item with anything after its document is damaged, not read as far as a NUL byte',
  async ({ page, problems, warnings }) => {
    const started = await waitForFrames(page, 5);
    assert.equal(started.balance, 1000, 'a first run, not the balance before the NUL');
    assert.equal(warnings.filter((line) => line.includes('cannot use the stored item')).length, 1, warnings.join('\n'));
    assert.deepEqual(problems, []);
  }, (context) => context.addInitScript(() => {
    localStorage.setItem('oilsite.settings',
        '{"format": "oilsite-settings", "version": 1, "values": {"CashAmount": 5000}}\u0000{"junk": 1}');
  }));

test('a browser without WebGL2 gets a clear message instead of a broken page', async (t) => {
  if (session.skipped) return t.skip(session.skipped);
  const context = await newPhoneContext(session.browser);
  await context.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  const uncaught = [];
  page.on('pageerror', (error) => uncaught.push(error.message));
  await page.goto(session.url);
  await page.locator('#status.error').waitFor({ timeout: 20000 });
  assert.match(await page.locator('#status-text').textContent(), /needs WebGL 2/);
  assert.deepEqual(uncaught, []);
  await context.close();
});
