// A small static server for build/web on 127.0.0.1: the right types for the page's files (browsers
// stream-compile .wasm only when it is served as application/wasm) and no caching, so a rebuild
// shows on the next reload. Used by scripts/serve-web and by the browser tests.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.png': 'image/png',
};

export const defaultRoot = resolve(fileURLToPath(new URL('..', import.meta.url)), 'build/web');

// The file a request path names under `root`, or the status that refuses it: 400 for a path that
// does not decode, 403 for one that would leave the root or that no file of the page can have
// (a NUL byte, a backslash, a dot-dot segment however it is encoded).
export function fileFor(root, requestUrl) {
  let path;
  try {
    path = decodeURIComponent(new URL(requestUrl, 'http://localhost').pathname);
  } catch {
    return { status: 400 };
  }
  if (/[\0\\]/.test(path) || path.split('/').includes('..')) return { status: 403 };
  const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
  return file.startsWith(root + sep) ? { file } : { status: 403 };
}

// Resolves to { server, url } once listening; port 0 picks a free one.
export function serve(root = defaultRoot, port = 0) {
  // Whatever goes wrong with one request ends that request only.
  const server = createServer((request, response) => {
    respond(root, request, response).catch(() => response.destroy());
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

async function respond(root, request, response) {
  const { file, status } = fileFor(root, request.url);
  if (!file) {
    response.writeHead(status, { 'Content-Type': 'text/plain' }).end(status === 400 ? 'bad request\n' : 'forbidden\n');
    return;
  }
  try {
    const body = await readFile(file);
    response.writeHead(200, {
      'Content-Type': types[extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    response.end(body);
  } catch {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const { url } = await serve(process.argv[2] ? resolve(process.argv[2]) : defaultRoot, Number(process.env.PORT ?? 8080));
  console.log(`Oil Site is served at ${url} (Ctrl+C stops)`);
}
