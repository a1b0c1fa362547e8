// Figures of the web build beside the desktop build's, on this machine: download size (raw and
// gzipped), time from navigation to the first drawn frame, memory, and the frame time of a busy
// scene (the track selection entering after a tap on Start), and the frames a still screen runs;
// then a touch to its visible answer (the first answer of FAP lesson 1 turning red or green), as
// bench/click_probe.cpp measures a click in the window.
//   node bench/web.mjs [--site DIR] [--program PATH] [--runs N] [--touches N]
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
const touches = Number(arg('--touches', '30'));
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

// ---- a touch to its answer on the canvas ----
// One touch per fresh page (the answer stays coloured), as the window's probe clicks once per
// start: the page goes to the first question of FAP lesson 1 by touch, and once the question is
// up a finger (CDP's touch events) lands on its first answer. After every frame the page draws, a
// row of 101 canvas pixels through that point is read back; the time is that from sending the
// touch to the first drawn frame in which one of them changed. An answer that never changes
// within 2 s is counted as unanswered.
const pageQuery = async (page, question) => {
  const answer = await page.evaluate((q) => Module.ccall('dalawa_query', 'string', ['string'], [q]), question);
  if (!answer.startsWith('ok\n')) throw new Error(`${question}: ${answer}`);
  return answer.slice(3);
};
const pageUntil = async (page, question, seconds = 60) => {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    try {
      return await pageQuery(page, question);
    } catch (e) {
      if (Date.now() > end) throw new Error(`not so within ${seconds} s: ${e.message}`);
    }
    await sleep(0.05);
  }
};
// Seconds of the program's own clock: a slow page draws fewer frames, and a fade takes longer there.
const pageWait = async (page, seconds) => {
  const now = await page.evaluate(() => Module._dalawa_clock());
  await page.waitForFunction((end) => Module._dalawa_clock() >= end, now + seconds, {timeout: (seconds + 30) * 1000, polling: 20});
};
const viewport = {width: 1280, height: 720};
// A canvas point (1920 x 1080, origin bottom-left) to the page's point, through the letterbox.
const pagePoint = (x, y) => {
  const scale = Math.min(viewport.width / 1920, viewport.height / 1080);
  return {x: (viewport.width - 1920 * scale) / 2 + x * scale, y: (viewport.height - 1080 * scale) / 2 + (1080 - y) * scale};
};
const tapAt = async (page, selector) => {
  await pageUntil(page, `expect-active ${selector} true`);
  const [x, y] = (await pageQuery(page, `where ${selector}`)).trim().split(' ').map(Number);
  const p = pagePoint(x, y);
  await page.touchscreen.tap(p.x, p.y);
  return p;
};
const touchTimes = [], touchReached = [];
let unanswered = 0, touchError = '';
if (touches > 0) {
  const browser = await chromium.launch({executablePath: chromiumPath, headless: true, args: flags,
                                         chromiumSandbox: process.getuid() !== 0});
  for (let run = 0; run < touches; run++) {
    const context = await browser.newContext({viewport, hasTouch: true});  // a fresh storage each time
    const page = await context.newPage();
    const entered = [];
    page.on('console', (m) => {
      const s = m.text().match(/Entered scene (\S+)/);
      if (s) entered.push(s[1]);
    });
    const until = async (scene) => {
      for (let i = 0; i < 2400 && !entered.includes(scene); i++) await sleep(0.05);
      if (!entered.includes(scene)) throw new Error('no scene ' + scene);
      await pageUntil(page, `expect-scene ${scene}`);
      await pageWait(page, 0.5);  // the scene's fade in, before its buttons answer
    };
    try {
      await page.goto(url);
      await until('Start');
      await tapAt(page, '#Start');
      await until('MainSelection');
      await tapAt(page, '#FSP');
      await until('FAPSelectionScreen');
      await tapAt(page, 'text:"Lesson 1"');
      await until('MCOneImageThreeChoices');
      await pageUntil(page, 'expect-active Canvas/Answers/Answer1 true');
      const [x, y] = (await pageQuery(page, 'where Canvas/Answers/Answer1')).trim().split(' ').map(Number);
      const at = pagePoint(x, y);
      // The watcher: after each call of the frame loop that drew, the row through the point.
      await page.evaluate(({px, py}) => {
        const canvas = Module.canvas;
        const ctx = Module.ctx;
        const gl = ctx && typeof ctx.readPixels === 'function';
        const cx = Math.round(px * canvas.width / canvas.clientWidth), cy = Math.round(py * canvas.height / canvas.clientHeight);
        const x0 = Math.max(0, cx - 50), w = Math.min(canvas.width, cx + 51) - x0;
        const row = new Uint8Array(w * 4);
        const read = () => {
          if (gl) ctx.readPixels(x0, canvas.height - 1 - cy, w, 1, ctx.RGBA, ctx.UNSIGNED_BYTE, row);
          else row.set(ctx.getImageData(x0, cy, w, 1).data);
          return row.slice();
        };
        // A frame that drew nothing leaves a WebGL drawing buffer cleared: only frames that drew count.
        let drew = false;
        for (const name of gl ? ['drawArrays', 'drawElements'] : ['putImageData', 'drawImage', 'fillRect']) {
          const original = ctx[name];
          ctx[name] = function (...a) { drew = true; return original.apply(this, a); };
        }
        const watch = window.dalawaTouchWatch = {base: null, changedAt: 0, reachedAt: 0};
        // When the page has the touch (its handlers run), to tell the way in from the program's part.
        window.addEventListener('touchstart', () => { watch.reachedAt = watch.reachedAt || performance.timeOrigin + performance.now(); },
                                {capture: true});
        const runIter = Browser.mainLoop.runIter;
        Browser.mainLoop.runIter = function (f) {
          drew = false;
          runIter.call(this, f);
          if (!drew || watch.changedAt) return;
          const now = read();
          if (!watch.base) watch.base = now;
          else if (watch.armed && now.some((v, i) => v !== watch.base[i])) watch.changedAt = performance.timeOrigin + performance.now();
          else if (!watch.armed) watch.base = now;
        };
      }, {px: at.x, py: at.y});
      await pageWait(page, 0.5);  // a frame or two drawn to take the row from
      const cdp = await context.newCDPSession(page);
      await page.evaluate(() => { window.dalawaTouchWatch.armed = true; });
      const sent = performance.timeOrigin + performance.now();
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: at.x, y: at.y}]});
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      let changedAt = 0, reachedAt = 0;
      for (let i = 0; i < 400 && !changedAt; i++) {
        [changedAt, reachedAt] = await page.evaluate(() => [window.dalawaTouchWatch.changedAt, window.dalawaTouchWatch.reachedAt]);
        if (!changedAt) await sleep(0.005);
      }
      // A change drawn before the touch went out is the screen's own (an animation), not an answer.
      if (changedAt && changedAt >= sent) {
        touchTimes.push(changedAt - sent);
        if (reachedAt) touchReached.push(reachedAt - sent);
      }
      else {
        unanswered++;
        if (changedAt) touchError = 'the row changed before the touch was sent';
      }
    } catch (e) {
      touchError = e.message;
      unanswered++;
    }
    await context.close();
  }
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
if (touches > 0) {
  const p90 = (xs) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.ceil(xs.length * 0.9) - 1)];
  const shown = touchTimes.length ? [ms(median(touchTimes)), ms(p90(touchTimes))] : ['-', '-'];
  console.log(`| a touch to its visible answer, median (${touches} touches) | ${shown[0]} | bench/run.sh |`);
  console.log(`| a touch to its visible answer, p90 | ${shown[1]} | bench/run.sh |`);
  console.log(`| touches answered | ${touchTimes.length} of ${touches} | - |`);
  if (touchReached.length) console.log(`| of which the touch reaching the page, median | ${ms(median(touchReached))} | - |`);
  if (touchError) console.error('bench/web.mjs: a touch run failed: ' + touchError);
}
