// From a touch to its visible answer in the browser, beside a bare page: in headless Chromium, a
// real (emulated) finger taps an answer of the first question of FAP lesson 1, and the canvas is read
// right after each frame the page draws until the pixels under the finger change (the answer turns
// red or green, or shows that it is pressed). The time runs from the touch's end, as the page
// received it, to the end of the frame that drew the change. The bare page is a canvas that changes
// its colour on a touch and draws it at the next display frame, which is the least a page can do.
//   node bench/web_touch.mjs [--site DIR] [--touches N]
// One touch per start (an answered question stays answered). Needs build-web/site (bash tools/web.sh)
// and playwright-core in tests/web/node_modules (npm ci there). Prints a Markdown table; a benchmark,
// never a test: figures depend on the machine.
import {execFileSync} from 'node:child_process';
import {createServer} from 'node:http';
import {readFileSync} from 'node:fs';
import {join, resolve, dirname, extname} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..');
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const siteDir = resolve(arg('--site', join(root, 'build-web', 'site')));
const touches = Number(arg('--touches', '15'));
const {chromium} = await import(pathToFileURL(join(root, 'tests', 'web', 'node_modules', 'playwright-core', 'index.mjs')));

const sleep = (s) => new Promise((ok) => setTimeout(ok, s * 1000));
const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => sorted(xs)[Math.floor(xs.length / 2)];
const p90 = (xs) => sorted(xs)[Math.min(xs.length - 1, Math.floor(xs.length * 0.9))];

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png'};
const server = createServer((req, res) => {
  const path = new URL(req.url, 'http://x').pathname;
  const file = join(siteDir, path === '/' ? 'index.html' : path);
  try {
    res.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream'}).end(readFileSync(file));
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;
const chromiumPath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
const browser = await chromium.launch({
  executablePath: chromiumPath, headless: true, chromiumSandbox: process.getuid() !== 0,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
         '--disable-quic', '--autoplay-policy=no-user-gesture-required'],
});
const viewport = {width: 1280, height: 720};

// The page's watch, set before its scripts run: the end of each touch as the page received it, and,
// once armed, a row of canvas pixels under the finger read after each frame, until it changes.
// `afterFrame` is what the page's frame loop calls once it drew (wrapped below for the app's loop).
const watch = () => {
  window.probe = {armed: false, touchEnd: 0, changed: 0, base: null, at: null};
  addEventListener('touchend', (e) => { if (probe.armed && !probe.touchEnd) probe.touchEnd = e.timeStamp; }, true);
  window.readRow = (canvas) => {
    const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
    const row = new Uint8Array(41 * 4);
    gl.readPixels(probe.at.x - 20, probe.at.y, 41, 1, gl.RGBA, gl.UNSIGNED_BYTE, row);
    return row;
  };
  window.afterFrame = (canvas) => {
    if (!probe.armed || probe.changed) return;
    const row = readRow(canvas);
    // A frame that drew nothing leaves a cleared buffer (all zero, even its alpha): not a change.
    if (row.every((v) => v === 0)) return;
    if (!probe.base) { probe.base = row; return; }
    if (probe.touchEnd && row.some((v, i) => Math.abs(v - probe.base[i]) > 24)) probe.changed = performance.now();
  };
};

// A canvas point of the app (1920 x 1080, y up) in page and drawing-buffer pixels, through the letterbox.
const pointOf = (x, y, ratio) => {
  const scale = Math.min(viewport.width / 1920, viewport.height / 1080);
  const left = (viewport.width - 1920 * scale) / 2, top = (viewport.height - 1080 * scale) / 2;
  const page = {x: left + x * scale, y: top + (1080 - y) * scale};
  return {page, gl: {x: Math.round(page.x * ratio), y: Math.round((viewport.height - page.y) * ratio)}};
};

// Arms the watch at the point, waits for a base row, taps, and waits for the change.
async function touchAndTime(page, point) {
  await page.evaluate((at) => { probe.at = at; probe.armed = true; }, point.gl);
  await page.waitForFunction(() => probe.base !== null, null, {timeout: 10000, polling: 10});
  await page.touchscreen.tap(point.page.x, point.page.y);
  try {
    await page.waitForFunction(() => probe.changed > 0, null, {timeout: 2000, polling: 5});
  } catch {
    return null;
  }
  return page.evaluate(() => probe.changed - probe.touchEnd);
}

async function appTouch() {
  const context = await browser.newContext({viewport, hasTouch: true, deviceScaleFactor: 2});
  await context.addInitScript(watch);
  const page = await context.newPage();
  const entered = new Set();
  page.on('console', (m) => {
    const s = m.text().match(/Entered scene (\S+)/);
    if (s) entered.add(s[1]);
  });
  const ask = async (q) => {
    const a = await page.evaluate((line) => Module.ccall('dalawa_query', 'string', ['string'], [line]), q);
    if (!a.startsWith('ok\n')) throw new Error(`${q}: ${a}`);
    return a.slice(3);
  };
  const scene = async (name) => {
    for (let i = 0; i < 1200 && !entered.has(name); i++) await sleep(0.05);
    if (!entered.has(name)) throw new Error('no scene ' + name);
    // The scene's fade in, before its buttons answer, in the program's own clock (a slow page runs
    // fewer frames a second).
    const now = await page.evaluate(() => Module._dalawa_clock());
    await page.waitForFunction((end) => Module._dalawa_clock() >= end, now + 0.8, {timeout: 30000, polling: 20});
  };
  const tap = async (sel) => {
    const [x, y] = (await ask(`where ${sel}`)).trim().split(' ').map(Number);
    const p = pointOf(x, y, 2).page;
    await page.touchscreen.tap(p.x, p.y);
  };
  await page.goto(url);
  await scene('Start');
  // After each frame of the app's loop, the watch reads the canvas it drew.
  await page.evaluate(() => {
    const runIter = Browser.mainLoop.runIter;
    Browser.mainLoop.runIter = function (f) {
      runIter.call(this, f);
      afterFrame(Module.canvas);
    };
  });
  await tap('#Start');
  await scene('MainSelection');
  await tap('#FSP');
  await scene('FAPSelectionScreen');
  await tap('text:"Lesson 1"');
  await scene('MCOneImageThreeChoices');
  const [x, y] = (await ask('where Canvas/Answers/Answer1')).trim().split(' ').map(Number);
  const ms = await touchAndTime(page, pointOf(x, y, 2));
  await context.close();
  return ms;
}

// The bare page: one canvas the size of the page, blue, turned orange by a touch at the next frame.
async function bareTouch() {
  const context = await browser.newContext({viewport, hasTouch: true, deviceScaleFactor: 2});
  await context.addInitScript(watch);
  const page = await context.newPage();
  await page.setContent(`<body style="margin:0"><canvas id="c" width="2560" height="1440"
    style="width:1280px;height:720px;display:block"></canvas><script>
    const c = document.getElementById('c');
    // Its last frame stays readable between the frames it draws.
    const gl = c.getContext('webgl', {preserveDrawingBuffer: true});
    let touched = false, drawn = null;
    c.addEventListener('touchend', (e) => { touched = !touched; e.preventDefault(); });
    // Like the app on a still screen, it draws only when there is something new to show.
    const frame = () => {
      if (drawn !== touched) {
        if (touched) gl.clearColor(1, 0.5, 0, 1); else gl.clearColor(0.1, 0.4, 0.9, 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
        drawn = touched;
      }
      afterFrame(c);
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  </script></body>`);
  // Writing the page's content erased the window's listeners: the watch's again.
  await page.evaluate(watch);
  await sleep(0.3);
  const ms = await touchAndTime(page, {page: {x: 640, y: 360}, gl: {x: 1280, y: 720}});
  await context.close();
  return ms;
}

const results = {app: [], bare: []};
const missed = {app: 0, bare: 0};
for (let i = 0; i < touches; i++) {
  for (const [name, run] of [['bare', bareTouch], ['app', appTouch]]) {
    // A start whose way to the question failed (a tap in a fade) is tried again; only a touch
    // that changed nothing counts as missed.
    let ms;
    for (let attempt = 0; attempt < 3 && ms === undefined; attempt++) {
      try {
        ms = await run();
      } catch (e) {
        console.error(`bench/web_touch.mjs: ${name}: ${e.message}`);
      }
    }
    if (ms === undefined) throw new Error(`${name}: the question never came up`);
    if (ms === null) missed[name]++;
    else results[name].push(ms);
    if (process.env.BENCH_TOUCH_VERBOSE) console.error(`${name} ${ms === null ? 'missed' : ms.toFixed(1) + ' ms'}`);
  }
}
await browser.close();
server.close();

const fmt = (xs) => (xs.length ? `${median(xs).toFixed(1)} ms | ${p90(xs).toFixed(1)} ms` : '- | -');
console.log(`| touch to canvas change, headless Chromium (${touches} touches) | median | p90 | missed |`);
console.log('|---|---|---|---|');
console.log(`| bare page (a canvas cleared to a new colour) | ${fmt(results.bare)} | ${missed.bare} |`);
console.log(`| dalawa (an answer of FAP lesson 1) | ${fmt(results.app)} | ${missed.app} |`);
