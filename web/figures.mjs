// Figures of the browser build for release notes: download size, time to the first frame, and the
// frame time of the default scene, in Debian's headless chromium (software WebGL2, so GPU-bound
// numbers are an upper bound of a phone's). Run after scripts/build-web: node web/figures.mjs
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { defaultRoot } from './serve.mjs';
import { startBrowser, waitForFrames } from './tests/browser.mjs';

const loads = 5;
const sampleSeconds = 3;

function sizes() {
  let raw = 0;
  let packed = 0;
  for (const file of ['oilsite.wasm', 'oilsite.js']) {
    const bytes = readFileSync(join(defaultRoot, file));
    const gzip = gzipSync(bytes, { level: 9 }).length;
    console.log(`${file}: ${(bytes.length / 1024).toFixed(0)} KiB raw, ${(gzip / 1024).toFixed(0)} KiB gzip`);
    raw += bytes.length;
    packed += gzip;
  }
  console.log(`wasm + js: ${(raw / 1048576).toFixed(2)} MiB raw, ${(packed / 1048576).toFixed(2)} MiB gzip`);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function measure(browser, url, viewport, deviceScaleFactor) {
  const firstFrames = [];
  const readies = [];
  let frame;
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext({ viewport, deviceScaleFactor });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.oilsite.firstFrameMs !== null, null, { timeout: 30000 });
    firstFrames.push(await page.evaluate(() => window.oilsite.firstFrameMs));
    readies.push(await page.evaluate(() => window.oilsite.runtimeReadyMs));
    if (i === loads - 1) {
      const start = await waitForFrames(page, 30);
      const started = Date.now();
      await page.waitForTimeout(sampleSeconds * 1000);
      const end = await waitForFrames(page, 1);
      const seconds = (Date.now() - started) / 1000;
      frame = { work: end.frameMs, fps: (end.frames - start.frames) / seconds, canvas: end.canvas };
    }
    await context.close();
  }
  const label = `${viewport.width}x${viewport.height} CSS px at ratio ${deviceScaleFactor}`;
  console.log(`${label}: first frame ${median(firstFrames).toFixed(0)} ms after navigation (median of ${loads}; ` +
      `${firstFrames.map((ms) => ms.toFixed(0)).join(', ')}); wasm ready at ${median(readies).toFixed(0)} ms`);
  console.log(`${label}: canvas ${frame.canvas.join('x')}, ${frame.work.toFixed(1)} ms of work a frame, ` +
      `${frame.fps.toFixed(0)} frames a second`);
}

sizes();
const session = await startBrowser();
if (session.skipped) {
  console.log(`no browser figures: ${session.skipped}`);
} else {
  await measure(session.browser, session.url, { width: 400, height: 720 }, 2);
  await measure(session.browser, session.url, { width: 1280, height: 720 }, 1);
  await session.close();
}
