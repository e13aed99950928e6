// The page server on hostile request paths: a path that does not decode gets 400 and the server
// goes on; a path that would leave the root, however it is encoded, gets 403 and reads nothing.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../serve.mjs';

let server;
let port;
before(async () => {
  const folder = mkdtempSync(join(tmpdir(), 'oilsite-serve-'));
  mkdirSync(join(folder, 'root', 'sub'), { recursive: true });
  writeFileSync(join(folder, 'root', 'index.html'), 'the page');
  writeFileSync(join(folder, 'root', 'sub', 'inner.js'), 'inner');
  writeFileSync(join(folder, 'secret.txt'), 'SECRET');
  const started = await serve(join(folder, 'root'));
  server = started.server;
  port = server.address().port;
});
after(() => new Promise((done) => server.close(done)));

// Node's client sends the path exactly as written; a browser would tidy these before sending.
function get(path) {
  return new Promise((done, fail) => {
    request({ host: '127.0.0.1', port, path, agent: false }, (response) => {
      let body = '';
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => done({ status: response.statusCode, body }));
    }).on('error', fail).end();
  });
}

test('the server listens on the loopback address only', () => {
  assert.equal(server.address().address, '127.0.0.1');
});

const cases = [
  ['/', 200],
  ['/index.html', 200],
  ['/sub/inner.js', 200],
  ['/missing.js', 404],
  ['/%', 400],
  ['/%E0%A4%A', 400],
  ['/%ZZ', 400],
  // The URL rules read a dot-dot segment written as %2e%2e as one, inside the root.
  ['/%2e%2e/secret.txt', 404],
  ['/%2E%2E%2Fsecret.txt', 403],
  ['/..%2fsecret.txt', 403],
  ['/sub/..%2f..%2fsecret.txt', 403],
  ['/..%5csecret.txt', 403],
  ['/sub%5c..%5c..%5csecret.txt', 403],
  ['/index.html%00.png', 403],
  ['/%00', 403],
];
for (const [path, status] of cases) {
  test(`GET ${path} gets ${status}, and the server answers the next request`, async () => {
    const answer = await get(path);
    assert.equal(answer.status, status);
    assert.ok(!answer.body.includes('SECRET'), 'a file outside the root was served');
    assert.equal((await get('/index.html')).body, 'the page');
  });
}
