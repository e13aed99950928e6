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
