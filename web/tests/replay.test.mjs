// One recording, the same state hashes in the page and in every native build at hand: a run
// recorded natively replays identically in the page, and a session played in the page with a
// finger, the mouse and the keys replays identically natively.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { newPhoneContext, openPage, startBrowser, touchDrag, waitForFrames } from './browser.mjs';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const hashEvery = 0.5;
// The native builds that ./test makes (and a release build, when there is one).
const natives = ['debug', 'asan', 'release']
  .map((preset) => ({ preset, binary: join(root, 'build', preset, 'src/app/oilsite') }))
  .filter(({ binary }) => existsSync(binary));

let session;
let scratch;
before(async () => {
  session = await startBrowser();
  if (session.skipped) console.log(`# SKIPPED browser tests: ${session.skipped}`);
  scratch = mkdtempSync(join(tmpdir(), 'oilsite-replay-'));
});
after(async () => {
  await session?.close?.();
  rmSync(scratch, { recursive: true, force: true });
});

// A headless run; settings go to a fresh folder unless `args` name one.
function oilsite(binary, args) {
  const dataDir = args.includes('--data-dir') ? [] : ['--data-dir', join(scratch, 'never-read')];
  return execFileSync(binary, [...args, '--headless', ...dataDir], {
    encoding: 'utf8',
    env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' },
    maxBuffer: 1 << 26,
  });
}

function hashLines(output) {
  return output.split('\n').filter((line) => line.startsWith('hash '));
}

function nativeHashes(recording) {
  const file = join(scratch, 'recording.txt');
  writeFileSync(file, recording);
  return natives.map(({ preset, binary }) => ({
    preset, hashes: hashLines(oilsite(binary, ['--replay', file, '--hash-every', String(hashEvery)])),
  }));
}

function replayTest(name, body) {
  test(name, async (t) => {
    if (session.skipped) return t.skip(session.skipped);
    if (natives.length === 0) return t.skip('no native build of oilsite (build the debug preset first)');
    const context = await newPhoneContext(session.browser);
    try {
      await body(await openPage(context, session.url));
    } finally {
      await context.close();
    }
  });
}

function expectSameEverywhere(inPage, recording) {
  assert.deepEqual(inPage.errors, []);
  assert.ok(inPage.hashes.length >= 10, `only ${inPage.hashes.length} hash lines`);
  for (const { preset, hashes } of nativeHashes(recording)) {
    assert.deepEqual(inPage.hashes, hashes, `the page and the ${preset} build differ`);
  }
}

replayTest('a native headless run replays in the page to the same state hashes', async ({ page, problems }) => {
  const recordingFile = join(scratch, 'stock_pump.txt');
  oilsite(natives[0].binary, ['--seconds', '30', '--input', join(root, 'tests/app/stock_pump.txt'),
    '--record', recordingFile, '--data-dir', join(scratch, 'first-run')]);
  const recording = readFileSync(recordingFile, 'utf8');
  const inPage = await page.evaluate(([text, every]) => window.oilsite.replay(text, every), [recording, hashEvery]);
  expectSameEverywhere(inPage, recording);
  assert.equal(inPage.frames, 1800);
  assert.deepEqual(problems, []);
});

replayTest('a session played in the page with a finger, the mouse and keys replays natively to the same hashes',
  async ({ page, problems }) => {
    await waitForFrames(page, 5);
    await touchDrag(page, [200, 560], [260, 470], 700);
    await page.mouse.move(150, 600);
    await page.mouse.down();
    await page.mouse.move(100, 650, { steps: 5 });
    await page.waitForTimeout(300);
    await page.mouse.up();
    await page.keyboard.down('ArrowLeft');
    await page.waitForTimeout(400);
    await page.keyboard.up('ArrowLeft');
    await page.keyboard.press('KeyQ');
    // However fast this machine plays, at least six seconds of game time, for a dozen hash lines.
    await page.waitForFunction(() => window.oilsite.state().time >= 6, null, { timeout: 30000, polling: 100 });
    const recording = await page.evaluate(() => window.oilsite.record());
    for (const word of ['touch ', 'pointer ', 'pointer up', 'hold Left', 'release Left']) {
      assert.ok(recording.includes(word), `the recording has no "${word}" line:\n${recording}`);
    }
    const inPage = await page.evaluate(([text, every]) => window.oilsite.replay(text, every), [recording, hashEvery]);
    expectSameEverywhere(inPage, recording);
    assert.deepEqual(problems, []);
  });

replayTest('the page names the line of a recording cut short', async ({ page }) => {
  const result = await page.evaluate(() => window.oilsite.replay('oilsite-input 1\n1 stick 1 0\n2 stick', 1));
  assert.deepEqual(result.errors.length, 2);
  assert.match(result.errors[0], /^line 3: stick needs two numbers/);
  assert.match(result.errors[1], /^line 3: .*cut short/);
});
