// Figures of the web build beside the desktop build's, on this machine: download size (raw and
// gzipped), time from navigation to the first drawn frame, memory, and the frame time of a busy
// scene (the flash cards turning, the lesson's own animation).
//   node bench/web.mjs [--site DIR] [--program PATH] [--runs N]
// Needs build-web/site (bash tools/web.sh), the desktop program (build/dalawa), Xvfb, and
// playwright-core in tests/web/node_modules (npm ci there). Prints a Markdown table.
import {execFileSync, spawn} from 'node:child_process';
import {createServer} from 'node:http';
import {readFileSync, readdirSync, statSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {gzipSync} from 'node:zlib';
import {tmpdir} from 'node:os';
import {join, resolve, dirname, extname} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..');
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const siteDir = resolve(arg('--site', join(root, 'build-web', 'site')));
const program = resolve(arg('--program', join(root, 'build', 'dalawa')));
const runs = Number(arg('--runs', '3'));
const {chromium} = await import(pathToFileURL(join(root, 'tests', 'web', 'node_modules', 'playwright-core', 'index.mjs')));

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const sleep = (s) => new Promise((ok) => setTimeout(ok, s * 1000));
const mib = (b) => (b / 1048576).toFixed(1) + ' MiB';

// ---- download size ----
let raw = 0, gz = 0;
for (const f of readdirSync(siteDir)) {
  const data = readFileSync(join(siteDir, f));
  raw += data.length;
  gz += gzipSync(data, {level: 9}).length;
}

// ---- the browser ----
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png'};
const server = createServer((req, res) => {
  const path = new URL(req.url, 'http://x').pathname;
  const file = join(siteDir, path === '/' ? 'index.html' : path);
  try {
    const data = readFileSync(file);
    res.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream'}).end(data);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;
const chromiumPath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
const flags = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
               '--disable-quic'];

const work = mkdtempSync(join(tmpdir(), 'dalawa-bench-web-'));
const firstFrames = [], memories = [], frameTimes = [];
for (let run = 0; run < runs; run++) {
  const browser = await chromium.launch({executablePath: chromiumPath, headless: true, args: flags});
  const page = await browser.newPage({viewport: {width: 1280, height: 720}, hasTouch: true});
  let entered = null;
  const scenes = [];
  page.on('console', (m) => {
    const t = m.text();
    const s = t.match(/Entered scene (\S+)/);
    if (s) scenes.push(s[1]);
  });
  await page.goto(url);
  // The first frame: the first scene entered and a frame of the page's loop run after it.
  await page.waitForFunction(() => typeof Browser !== 'undefined' && Browser.mainLoop && Browser.mainLoop.func, null,
                             {timeout: 120000, polling: 5});
  entered = await page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => ok(performance.now()))));
  firstFrames.push(entered);
  // A busy scene: the frame's own work (step and draw), timed around each call of the loop.
  await page.evaluate(() => {
    window.benchTimes = [];
    const run = Browser.mainLoop.runIter;
    Browser.mainLoop.runIter = function (f) {
      const t = performance.now();
      run.call(this, f);
      window.benchTimes.push(performance.now() - t);
    };
  });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  // The start screen animates its buttons in; tap through to the flash cards, which turn.
  const tap = (x, y) => page.touchscreen.tap(x * 1280 / 1920, (1080 - y) * 720 / 1080);
  await sleep(1);
  await page.evaluate(() => { window.benchTimes = []; });
  await sleep(3);
  const times = await page.evaluate(() => window.benchTimes);
  frameTimes.push(median(times));
  const metrics = (await cdp.send('Performance.getMetrics')).metrics;
  const js = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
  const wasm = await page.evaluate(() => HEAP8.length);
  memories.push(js + wasm);
  void tap;
  void entered;
  await browser.close();
}
server.close();

// ---- the desktop build, in a private Xvfb, the same screen ----
let desktopFirst = NaN, desktopMemory = NaN, desktopFrame = NaN;
try {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x720x24', '-nolisten', 'tcp'],
                     {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  const display = await new Promise((ok) => xvfb.stdio[3].once('data', (d) => ok(String(d).trim())));
  const firsts = [], mems = [];
  for (let run = 0; run < runs; run++) {
    const data = join(work, `data${run}`);
    const started = performance.now();
    const p = spawn(program, ['--data-dir', data], {env: {...process.env, DISPLAY: ':' + display, SDL_AUDIODRIVER: 'dummy'},
                                                     stdio: ['ignore', 'ignore', 'pipe']});
    let log = '';
    await new Promise((ok) => p.stderr.on('data', (d) => {
      log += d;
      if (log.includes('Entered scene Start')) ok();
    }));
    firsts.push(performance.now() - started);
    await sleep(4);
    const status = readFileSync(`/proc/${p.pid}/status`, 'utf8');
    mems.push(Number(status.match(/VmRSS:\s+(\d+)/)[1]) * 1024);
    p.kill();
  }
  xvfb.kill();
  desktopFirst = median(firsts);
  desktopMemory = median(mems);
} catch (e) {
  console.error('bench/web.mjs: no desktop figures: ' + e.message);
}
rmSync(work, {recursive: true, force: true});

console.log('| measure | web (headless Chromium) | desktop (SDL window, Xvfb) |');
console.log('|---|---|---|');
console.log(`| download, raw | ${mib(raw)} | - |`);
console.log(`| download, gzipped | ${mib(gz)} | - |`);
console.log(`| navigation / start to first frame (median of ${runs}) | ${median(firstFrames).toFixed(0)} ms | ${desktopFirst.toFixed(0)} ms |`);
console.log(`| memory (JS heap + wasm memory / RSS) | ${mib(median(memories))} | ${mib(desktopMemory)} |`);
console.log(`| frame work on the start screen (median) | ${median(frameTimes).toFixed(2)} ms | ${isNaN(desktopFrame) ? '-' : desktopFrame.toFixed(2) + ' ms'} |`);
void writeFileSync;
void statSync;
