// The page draws the site as the desktop build does: the page's first frame, held still with
// "?still", against `oilsite --screenshot --seconds 0` at the same size. Software WebGL2 and llvmpipe
// smooth edges a little differently; a surface drawn over the wrong one (the yard over its pads)
// differs by far more.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import pngjs from 'pngjs';
import { changedShare, screenshot, startBrowser, waitForFrames } from './browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const native = process.env.OILSITE_NATIVE ?? join(root, 'build', 'debug', 'src', 'app', 'oilsite');
const pictures = join(root, 'build', 'web-tests');
// Pixels that differ clearly (by more than 40 in a channel) between the two pictures: a few edges
// (0.03 % when measured), where the yard hiding its pads made 3.3 %.
const mostChanged = 0.01;

let session;
before(async () => {
  session = await startBrowser();
  if (session.skipped) console.log(`# SKIPPED browser tests: ${session.skipped}`);
});
after(async () => session?.close?.());

test('the page draws its first frame as the desktop build draws the same scene', async (t) => {
  if (session.skipped) return t.skip(session.skipped);
  if (!existsSync(native)) return t.skip(`no desktop build at ${native} to compare with (set OILSITE_NATIVE)`);
  const size = { width: 1280, height: 720 };
  mkdirSync(pictures, { recursive: true });
  const nativeFile = join(pictures, 'native_first_frame.png');
  execFileSync(native, ['--screenshot', nativeFile, '--seconds', '0', '--size', `${size.width}x${size.height}`,
    '--data-dir', join(pictures, 'native-data')], { stdio: 'pipe' });
  const desktop = pngjs.PNG.sync.read(readFileSync(nativeFile));

  const context = await session.browser.newContext({ viewport: size, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.goto(`${session.url}?still`);
  await page.waitForFunction(() => window.oilsite.firstFrameMs !== null, null, { timeout: 20000 });
  const held = await waitForFrames(page, 3);
  assert.equal(held.time, 0, 'the page held still');
  const picture = await screenshot(page);
  writeFileSync(join(pictures, 'page_first_frame.png'), pngjs.PNG.sync.write(picture));
  await context.close();

  assert.deepEqual([picture.width, picture.height], [desktop.width, desktop.height]);
  const changed = changedShare(picture, desktop);
  t.diagnostic(`${(changed * 100).toFixed(2)} % of the pixels differ from the desktop build's`);
  assert.ok(changed < mostChanged, `${(changed * 100).toFixed(2)} % of the pixels differ from the desktop's picture ` +
      `(at most ${mostChanged * 100} %): see ${pictures}`);
});
