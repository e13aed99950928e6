// Shared by the browser tests: the page served from build/web, Debian's chromium headless with
// WebGL2 in software, and a page whose console errors are collected from the first moment.
import { chromium } from 'playwright-core';
import pngjs from 'pngjs';
import { serve } from '../serve.mjs';

// SwiftShader gives WebGL2 without a GPU; chromium refuses to run as root inside its sandbox.
export const chromiumArgs = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist',
  '--no-sandbox',
];
export const executablePath = process.env.CHROMIUM ?? '/usr/bin/chromium';

// Resolves to { browser, url, close } or to { skipped: reason } when chromium cannot start here.
export async function startBrowser() {
  let browser;
  try {
    browser = await chromium.launch({ executablePath, args: chromiumArgs });
  } catch (error) {
    return { skipped: `chromium cannot start (${executablePath}): ${error.message.split('\n')[0]}` };
  }
  const { server, url } = await serve();
  return {
    browser,
    url,
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    },
  };
}

// A phone-sized page with touch; `problems` collects console errors and uncaught exceptions.
export async function openPage(context, url) {
  const page = await context.newPage();
  const problems = [];
  const warnings = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
    if (message.type() === 'warning') warnings.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(`page: ${error.message}`));
  await page.goto(url);
  await waitForFrames(page, 1);
  return { page, problems, warnings };
}

export function newPhoneContext(browser) {
  return browser.newContext({ viewport: { width: 400, height: 720 }, hasTouch: true, isMobile: true });
}

// Waits until the game has drawn `count` more frames than it had; resolves to the state then.
export async function waitForFrames(page, count, timeout = 20000) {
  const start = await page.evaluate(() => window.oilsite.state()?.frames ?? 0);
  await page.waitForFunction((target) => (window.oilsite.state()?.frames ?? 0) >= target, start + count,
      { timeout, polling: 50 });
  return state(page);
}

export function state(page) {
  return page.evaluate(() => window.oilsite.state());
}

// The page as the player sees it: { width, height, data } with RGBA bytes, top row first. The canvas
// itself cannot be read back (its buffer is not preserved), the screenshot can.
export async function screenshot(page) {
  return pngjs.PNG.sync.read(await page.screenshot());
}

// How a picture is made up: the share of its most common colour and the number of distinct colours,
// both counted on colours rounded to 32 levels a channel so antialiasing does not inflate them.
export function colourSpread(picture) {
  const counts = new Map();
  for (let i = 0; i < picture.data.length; i += 4) {
    const key = (picture.data[i] >> 3) << 10 | (picture.data[i + 1] >> 3) << 5 | picture.data[i + 2] >> 3;
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  const pixels = picture.width * picture.height;
  return { topShare: Math.max(...counts.values()) / pixels, distinct: counts.size };
}

// The share of pixels that differ clearly between two pictures of one size.
export function changedShare(a, b) {
  let changed = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const difference = Math.max(Math.abs(a.data[i] - b.data[i]), Math.abs(a.data[i + 1] - b.data[i + 1]),
        Math.abs(a.data[i + 2] - b.data[i + 2]));
    if (difference > 40) ++changed;
  }
  return changed / (a.width * a.height);
}

// The share of pixels within `radius` CSS pixels of `point` that differ clearly from the picture's
// most common colour (the ground): something is drawn there.
export function drawnShareAround(picture, point, radius) {
  const ground = mostCommonColour(picture);
  let drawn = 0;
  let total = 0;
  for (let y = Math.max(0, Math.round(point[1] - radius)); y < Math.min(picture.height, point[1] + radius); ++y) {
    for (let x = Math.max(0, Math.round(point[0] - radius)); x < Math.min(picture.width, point[0] + radius); ++x) {
      const i = (y * picture.width + x) * 4;
      const difference = Math.max(...[0, 1, 2].map((c) => Math.abs(picture.data[i + c] - ground[c])));
      if (difference > 40) ++drawn;
      ++total;
    }
  }
  return drawn / total;
}

function mostCommonColour(picture) {
  const counts = new Map();
  for (let i = 0; i < picture.data.length; i += 16) {
    const key = picture.data[i] << 16 | picture.data[i + 1] << 8 | picture.data[i + 2];
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  const [key] = [...counts.entries()].reduce((best, entry) => (entry[1] > best[1] ? entry : best));
  return [key >> 16 & 255, key >> 8 & 255, key & 255];
}

// The worker's place on the page in CSS pixels (the read-out gives drawing-buffer pixels).
export async function workerOnPage(page) {
  const now = await state(page);
  const ratio = now.canvas[0] / (await page.evaluate(() => window.innerWidth));
  return now.workerOnScreen.map((v) => v / ratio);
}

// A finger put down at `from`, slid to `to` in a few moves, held there for `holdMs`, then lifted.
// Sent as real touch events through the DevTools protocol, as a phone's screen sends them.
export async function touchDrag(page, from, to, holdMs) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p[0], y: p[1], id: 7, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  const steps = 6;
  for (let i = 1; i <= steps; ++i) {
    const at = [from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(at) });
    await page.waitForTimeout(16);
  }
  await page.waitForTimeout(holdMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// A finger put down at `at` and held there, as a phone's screen sends it; resolves to a function
// that lifts it.
export async function holdFinger(page, at) {
  const cdp = await page.context().newCDPSession(page);
  const touchPoints = [{ x: at[0], y: at[1], id: 9, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
  return async () => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  };
}

// Walks the worker with the arrow keys until it stands within `reach` metres of `target` (x, z on
// the ground), steering again every few frames; false if it did not get there in `timeoutMs`.
// `arrived(state)` may end the walk earlier, as soon as it holds.
export async function walkTo(page, target, reach = 0.3, timeoutMs = 15000, arrived = () => false) {
  const held = new Set();
  const hold = async (key, on) => {
    if (on && !held.has(key)) { await page.keyboard.down(key); held.add(key); }
    if (!on && held.has(key)) { await page.keyboard.up(key); held.delete(key); }
  };
  const deadline = Date.now() + timeoutMs;
  let there = false;
  while (!there && Date.now() < deadline) {
    const now = await state(page);
    const [x, , z] = now.worker;
    const dx = target[0] - x;
    const dz = target[2] - z;
    there = Math.hypot(dx, dz) < reach || arrived(now);
    const slack = reach / 2;
    await hold('ArrowRight', !there && dx > slack);
    await hold('ArrowLeft', !there && dx < -slack);
    await hold('ArrowUp', !there && dz > slack);
    await hold('ArrowDown', !there && dz < -slack);
    await page.waitForTimeout(30);
  }
  for (const key of [...held]) await hold(key, false);
  return there;
}
