// Serves the web build's folder: node web/serve.mjs DIR [--port N] [--host H]
// (--port 0 picks a free port). Prints "serving http://HOST:PORT/" once listening.
// Sends FILE.br or FILE.gz in place of FILE to browsers that accept them, the right
// content types (application/wasm lets the browser compile while downloading), no
// caching (a rebuilt page is picked up on reload), and the cross-origin isolation
// headers (the build needs none, having no threads; they keep a threaded build working).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const argv = process.argv.slice(2);
let root = null, port = 8080, host = '127.0.0.1';
for (let i = 0; i < argv.length; i++) {
  if (argv[i] === '--port') port = Number(argv[++i]);
  else if (argv[i] === '--host') host = argv[++i];
  else root = resolve(argv[i]);
}
if (!root || !Number.isInteger(port)) {
  console.error('usage: node serve.mjs DIR [--port N] [--host H]');
  process.exit(2);
}

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.ttf': 'font/ttf', '.css': 'text/css; charset=utf-8',
};

async function exists(path) {
  try { return (await stat(path)).isFile(); } catch { return false; }
}

const server = createServer(async (req, res) => {
  const headers = {
    'Cache-Control': 'no-cache',
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cross-Origin-Resource-Policy': 'same-origin',
    'X-Content-Type-Options': 'nosniff',
    'Vary': 'Accept-Encoding',
  };
  try {
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error('outside'), { code: 403 });
    if (!(await exists(file))) throw Object.assign(new Error('not found'), { code: 404 });
    headers['Content-Type'] = types[extname(file)] || 'application/octet-stream';
    const accepts = String(req.headers['accept-encoding'] || '');
    let body = null;
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (accepts.includes(encoding) && (await exists(file + suffix))) {
        body = await readFile(file + suffix);
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    if (!body) body = await readFile(file);
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  } catch (e) {
    const code = e.code === 403 || e.code === 404 ? e.code : 500;
    res.writeHead(code, { ...headers, 'Content-Type': 'text/plain' });
    res.end(code === 404 ? 'not found\n' : code === 403 ? 'forbidden\n' : 'error\n');
  }
});
server.on('error', (e) => {
  console.error(`serve: cannot listen on ${host}:${port}: ${e.message}`);
  process.exit(1);
});
server.listen(port, host, () => {
  console.log(`serving http://${host}:${server.address().port}/`);
});
