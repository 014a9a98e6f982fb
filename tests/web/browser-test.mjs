// The web build in a real browser (chromium, headless, WebGL 2 on SwiftShader):
//   node tests/web/browser-test.mjs SITE_DIR [--screenshot FILE.png] [--fps SECONDS] [--args "ARGS"] [--dpr N]
//   node tests/web/browser-test.mjs SITE_DIR --bench "ARGS"   (the window program's
//        --bench-frames figures in the page: ARGS as for runshot, e.g. "--scene Game --bench-frames 600")
// Serves SITE_DIR on a free port, opens the page as a 540x960 touch screen, and checks
// that it loads without console errors, that the start screen is drawn (many colours),
// that a setting the player changes survives a reload (IndexedDB), and that a tap
// starts the level. With --fps it then measures the frames per second of the run.
// Needs NODE_PATH to reach playwright-core (./test --web sets it up).
import { spawn } from 'node:child_process';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const argv = process.argv.slice(2);
const site = argv[0];
const option = (name) => (argv.indexOf(name) > 0 ? argv[argv.indexOf(name) + 1] : null);
const screenshotFile = option('--screenshot');
const fpsSeconds = option('--fps') ? Number(option('--fps')) : 0;
const benchArgs = option('--bench');
const pageArgs = option('--args');  // arguments for the game in the page (?args=)
const W = 540, H = 960;
const scale = Number(option('--dpr') || 1);  // the device pixel ratio
const here = dirname(fileURLToPath(import.meta.url));

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
  return ok;
}

// The distinct colours of a PNG screenshot (8-bit RGB or RGBA, as chromium writes them).
function pngColours(png) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < png.length) {
    const len = png.readUInt32BE(pos), type = png.toString('ascii', pos + 4, pos + 8);
    const data = png.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unexpected PNG format');
      channels = { 2: 3, 6: 4 }[data[9]];
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels, rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      rows[y * stride + x] = (line[x] + pred) & 255;
    }
  }
  const colours = new Set();
  for (let i = 0; i < rows.length; i += channels) colours.add((rows[i] << 16) | (rows[i + 1] << 8) | rows[i + 2]);
  return colours.size;
}

// The page's server on a free port.
function serve() {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [join(here, '../../web/serve.mjs'), site, '--port', '0'],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    child.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
    child.stdout.on('data', (d) => {
      const m = /serving (http:\S+)/.exec(String(d));
      if (m) resolve({ child, url: m[1] });
    });
  });
}

const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const { child: server, url } = await serve();
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--headless=new', '--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
         ...(process.env.RUNSHOT_CHROMIUM_FLAGS || '').split(' ').filter(Boolean)],
});
try {
  const context = await browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: scale,
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  if (process.env.RUNSHOT_WEB_LOG) page.on('console', (m) => console.log('  page: ' + m.text()));

  const status = () => page.evaluate(() => window.runshotStatus());
  const started = async () => {
    await page.waitForFunction(() => window.runshotStarted === true, null, { timeout: 120000 });
    // A few frames in: the start screen's tweens have settled.
    await page.waitForFunction(() => window.runshotStatus().frames > 40, null, { timeout: 60000 });
  };
  // A tap at a point given as fractions of the canvas, then time for the game to answer
  // it (at least 30 frames and 0.8 s, however slow the machine).
  const tap = async (fx, fy) => {
    const box = await page.locator('#canvas').boundingBox();
    const before = (await status()).frames;
    await page.touchscreen.tap(box.x + fx * box.width, box.y + fy * box.height);
    await page.waitForTimeout(800);
    await page.waitForFunction((f) => window.runshotStatus().frames >= f + 30, before, { timeout: 60000 });
  };
  // The status once `ok` holds (or the last one after 10 s).
  const statusWhen = async (ok) => {
    let s = await status();
    for (let i = 0; i < 50 && !ok(s); i++) {
      await page.waitForTimeout(200);
      s = await status();
    }
    return s;
  };

  if (benchArgs) {
    // The program prints its figures and stops; its lines are the result.
    const lines = [];
    const finished = new Promise((resolve) => page.on('console', (m) => {
      if (/^runshot bench|^frame ms|^  of which|^last frame/.test(m.text())) lines.push(m.text());
      if (/^last frame/.test(m.text())) resolve();
    }));
    await page.goto(url + '?args=' + encodeURIComponent(benchArgs));
    await Promise.race([finished, page.waitForTimeout(300000)]);
    console.log(lines.join('\n'));
    if (lines.length !== 4) failures++;
  } else {
    await page.goto(url + (pageArgs ? '?args=' + encodeURIComponent(pageArgs) : ''));
    await started();
    const box = await page.locator('#canvas').boundingBox();
    check(Math.round(box.width) === W && Math.round(box.height) === H, 'the canvas fills the portrait screen',
          `${box.width}x${box.height}`);
    check(!(await page.locator('#loading').isVisible()), 'the loading bar is gone once the game runs');
    const first = await status();
    check(first.state === 'Standby', 'the level waits for the first touch', JSON.stringify(first));
    const dpr = await page.evaluate(() => window.devicePixelRatio);
    check(first.drawable[0] === Math.round(box.width * dpr) && first.drawable[1] === Math.round(box.height * dpr),
          'the game draws at the canvas size times the device pixel ratio', `${first.drawable} at ${dpr}`);

    const shot = await page.screenshot();
    if (screenshotFile) writeFileSync(screenshotFile, shot);
    const colours = pngColours(shot);
    check(colours >= 200, 'the start screen is drawn', `${colours} colours`);

    // The settings gear (top right), then the sound button: the save remembers it.
    await tap(0.903, 0.067);
    await tap(0.656, 0.43);
    const changed = await statusWhen((s) => s.audioState === 0);
    check(changed.audioState === 0, 'the settings turn the sound off', `AudioState ${changed.audioState}` +
          (changed.audioState === 0 ? '' : ' (the test taps the gear at 90%,7% of the canvas and then the sound ' +
           'button at 66%,43%, where docs/screenshot-settings.png shows them)'));
    await page.evaluate(() => window.runshotPersist());
    await page.reload();
    await started();
    const reloaded = await status();
    check(reloaded.audioState === 0, 'a reload keeps the save', `AudioState ${reloaded.audioState}`);

    // The first touch starts the run.
    await tap(0.5, 0.69);
    const playing = await statusWhen((s) => s.state === 'Playing');
    check(playing.state === 'Playing', 'a tap starts the level', `state ${playing.state}`);

    if (fpsSeconds > 0) {
      const fps = await page.evaluate(async (seconds) => {
        const f0 = window.runshotStatus().frames, t0 = performance.now();
        await new Promise((r) => setTimeout(r, seconds * 1000));
        return (window.runshotStatus().frames - f0) / ((performance.now() - t0) / 1000);
      }, fpsSeconds);
      console.log(`fps: ${fps.toFixed(1)} frames a second over ${fpsSeconds} s of the run (${W}x${H})`);
    }
    check(errors.length === 0, 'no errors in the console', errors.slice(0, 5).join(' | '));
  }
} finally {
  await browser.close();
  server.kill();
}
process.exit(failures ? 1 : 0);
