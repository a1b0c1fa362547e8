// Figures of the web build beside the desktop build's, on this machine: download size (raw and
// gzipped), time from navigation to the first drawn frame, memory, and the frame time of a busy
// scene (the track selection entering after a tap on Start), and the frames a still screen runs.
//   node bench/web.mjs [--site DIR] [--program PATH] [--runs N]
// Needs build-web/site (bash tools/web.sh), the desktop program (build/dalawa), Xvfb, and
// playwright-core in tests/web/node_modules (npm ci there). Prints a Markdown table.
import {execFileSync, spawn} from 'node:child_process';
import {createServer} from 'node:http';
import {readFileSync, readdirSync, mkdtempSync, rmSync} from 'node:fs';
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

// Where the Start button is, from the desktop program (canvas pixels, y up).
const startAt = execFileSync(program, ['--headless', '--data-dir', join(work, 'where'), '--script', '-'],
                             {input: 'where #Start\n', stdio: ['pipe', 'pipe', 'ignore']}).toString().split('\n')[0]
  .split(' ').map(Number);

const firstFrames = [], memories = [], stillFrames = [], busyWork = [], busyLoad = [];
for (let run = 0; run < runs; run++) {
  // Chromium's sandbox refuses to run as root: off only then.
  const browser = await chromium.launch({executablePath: chromiumPath, headless: true, args: flags,
                                         chromiumSandbox: process.getuid() !== 0});
  const page = await browser.newPage({viewport: {width: 1280, height: 720}, hasTouch: true});
  const entered = {};
  page.on('console', (m) => {
    const s = m.text().match(/Entered scene (\S+)/);
    if (s) entered[s[1]] = true;
  });
  const until = async (scene) => {
    for (let i = 0; i < 2400 && !entered[scene]; i++) await sleep(0.05);
    if (!entered[scene]) throw new Error('no scene ' + scene);
  };
  await page.goto(url);
  await until('Start');
  // The first frame drawn: the first scene entered and the page's next display frame.
  firstFrames.push(await page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => ok(performance.now())))));
  // Each call of the frame loop timed: the frame's own work (step and draw).
  await page.evaluate(() => {
    window.benchTimes = [];
    const runIter = Browser.mainLoop.runIter;
    Browser.mainLoop.runIter = function (f) {
      const t = performance.now();
      runIter.call(this, f);
      window.benchTimes.push(performance.now() - t);
    };
  });
  // A still screen: how many frames run in 3 s (the loop pauses between inputs).
  await sleep(2);
  await page.evaluate(() => { window.benchTimes = []; });
  await sleep(3);
  stillFrames.push((await page.evaluate(() => window.benchTimes.length)) / 3);
  // A busy scene: the track selection entering, 2 s after the tap on Start.
  await page.touchscreen.tap(startAt[0] * 1280 / 1920, (1080 - startAt[1]) * 720 / 1080);
  await until('MainSelection');
  await page.evaluate(() => { window.benchTimes = []; });
  await sleep(2);
  const times = await page.evaluate(() => window.benchTimes);
  busyWork.push(median(times));
  busyLoad.push(times.reduce((a, b) => a + b, 0) / 2);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const metrics = (await cdp.send('Performance.getMetrics')).metrics;
  const js = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
  memories.push(js + (await page.evaluate(() => HEAP8.length)));
  await browser.close();
}
server.close();

// ---- the desktop build, in a private Xvfb, the same screens ----
const cpuMs = (pid) => {
  const f = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(f[11]) + Number(f[12])) * 10;  // utime + stime, in clock ticks of 10 ms
};
let desktopFirst = NaN, desktopMemory = NaN, desktopLoad = NaN;
try {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x720x24', '-nolisten', 'tcp'],
                     {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  const display = await new Promise((ok) => xvfb.stdio[3].once('data', (d) => ok(String(d).trim())));
  const firsts = [], mems = [], loads = [];
  for (let run = 0; run < runs; run++) {
    const started = performance.now();
    const p = spawn(program, ['--data-dir', join(work, `data${run}`), '--script', '-'],
                    {env: {...process.env, DISPLAY: ':' + display, SDL_AUDIODRIVER: 'dummy'}, stdio: ['pipe', 'ignore', 'pipe']});
    let log = '';
    const until = (text) => new Promise((ok) => {
      const check = () => { if (log.includes(text)) ok(); };
      p.stderr.on('data', (d) => { log += d; check(); });
      check();
    });
    await until('Entered scene Start');
    firsts.push(performance.now() - started);
    p.stdin.write('wait 2\n');
    await sleep(3);
    mems.push(Number(readFileSync(`/proc/${p.pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1]) * 1024);
    p.stdin.write('tap #Start\nwait 3\n');
    await until('Entered scene MainSelection');
    const before = cpuMs(p.pid);
    await sleep(2);
    loads.push((cpuMs(p.pid) - before) / 2);
    p.kill();
  }
  xvfb.kill();
  desktopFirst = median(firsts);
  desktopMemory = median(mems);
  desktopLoad = median(loads);
} catch (e) {
  console.error('bench/web.mjs: no desktop figures: ' + e.message);
}
rmSync(work, {recursive: true, force: true});

const ms = (x) => (isNaN(x) ? '-' : x.toFixed(1) + ' ms');
console.log(`| measure (median of ${runs} runs) | web (headless Chromium) | desktop (SDL window in Xvfb) |`);
console.log('|---|---|---|');
console.log(`| download, raw | ${mib(raw)} | - |`);
console.log(`| download, gzipped | ${mib(gz)} | - |`);
console.log(`| navigation (start) to the first frame | ${ms(median(firstFrames))} | ${ms(desktopFirst)} |`);
console.log(`| memory: JS heap + wasm memory / resident set | ${mib(median(memories))} | ${mib(desktopMemory)} |`);
console.log(`| frames run per second on a still screen | ${median(stillFrames).toFixed(1)} | - |`);
console.log(`| busy scene (track selection entering): frame work | ${ms(median(busyWork))} | - |`);
console.log(`| busy scene: CPU per second of wall time | ${ms(median(busyLoad))} | ${ms(desktopLoad)} |`);
