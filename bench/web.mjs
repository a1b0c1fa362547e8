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
// --touch-only: the touch figures alone; --no-bare: without the bare pages beside the program's.
const touchOnly = process.argv.includes('--touch-only');
const bare = !process.argv.includes('--no-bare');
const bareSdl = bare;
// --timeline: each touch's way, in ms from its start sent: the touch's events reaching the page,
// the frames begun, the answer drawn.
const timeline = process.argv.includes('--timeline');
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
// The bench's own pages under /bench/: bench/web/, and the bare SDL2 program once it is built.
const benchPages = {dir: null};
const server = createServer((req, res) => {
  const path = new URL(req.url, 'http://x').pathname;
  let file = join(siteDir, path === '/' ? 'index.html' : path);
  if (path.startsWith('/bench/')) {
    const name = path.slice('/bench/'.length).replace(/[^A-Za-z0-9_.-]/g, '');
    file = benchPages.dir && !name.endsWith('.html') ? join(benchPages.dir, name) : join(here, 'web', name);
  }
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
const startAt = touchOnly ? [] : execFileSync(program, ['--headless', '--data-dir', join(work, 'where'), '--script', '-'],
                             {input: 'where #Start\n', stdio: ['pipe', 'pipe', 'ignore']}).toString().split('\n')[0]
  .split(' ').map(Number);

const firstFrames = [], memories = [], stillFrames = [], busyWork = [], busyLoad = [];
for (let run = 0; run < (touchOnly ? 0 : runs); run++) {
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
// up a finger (CDP's touch events: a start, then an end once the start is delivered) lands on its
// first answer. The button darkens while pressed and turns red or green at the release (its click).
// After every frame the page draws, a row of 101 canvas pixels through that point is read back in
// the frame itself: the read waits for the frame to be drawn (in the browser's GPU process, which
// is software here) but not for the screen to show it, which takes the same for every page. The
// figure is the time from sending the touch's end (and its start) to the first frame begun after
// the end reached the page that changed the row. An answer that never changes within 2 s is
// counted as unanswered.
// The same touch on bare pages tells what the browser's own way costs: a canvas drawn every frame
// by requestAnimationFrame (2D and WebGL), and a bare SDL2 program built for the browser
// (bench/web/bare_sdl.cpp, when emcc and the web build's libraries are there); each answers the
// touch's end as the program does.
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

// The watcher, in the page: after each frame that drew, the row through the point. `emscripten`:
// the frames are Emscripten's main loop (the program, the bare SDL program), else the page calls
// window.benchAfterFrame after drawing. Each frame's start is noted, to count the frames between the
// touch and its answer.
const installWatcher = (page, at, emscripten) => page.evaluate(({px, py, emscripten}) => {
  const canvas = emscripten ? Module.canvas : document.getElementById('canvas');
  const ctx = emscripten ? Module.ctx : (canvas.getContext('webgl') || canvas.getContext('2d'));
  const gl = ctx && typeof ctx.readPixels === 'function';
  const cx = Math.round(px * canvas.width / canvas.clientWidth), cy = Math.round(py * canvas.height / canvas.clientHeight);
  const x0 = Math.max(0, cx - 50), w = Math.min(canvas.width, cx + 51) - x0;
  const row = new Uint8Array(w * 4);
  const read = () => {
    if (gl) ctx.readPixels(x0, canvas.height - 1 - cy, w, 1, ctx.RGBA, ctx.UNSIGNED_BYTE, row);
    else row.set(ctx.getImageData(x0, cy, w, 1).data);
    return row.slice();
  };
  const clock = () => performance.timeOrigin + performance.now();
  const watch = window.dalawaTouchWatch = {last: null, changedAt: 0, pressedAt: 0, shownAt: 0, reachedAt: 0, endedAt: 0, frames: [], spans: []};
  // When the page has the touch (its handlers run), to tell the way in from the program's part.
  window.addEventListener('touchstart', () => { watch.reachedAt = watch.reachedAt || clock(); }, {capture: true});
  window.addEventListener('touchend', () => { watch.endedAt = watch.endedAt || clock(); }, {capture: true});
  // The browser's own count (Event Timing): when the first paint after the touch end's handlers was
  // shown, in steps of 8 ms. It holds the answer where the frame after the touch draws it.
  new PerformanceObserver((list) => {
    for (const e of list.getEntries())
      if (e.name === 'touchend' && !watch.shownAt) watch.shownAt = performance.timeOrigin + e.startTime + e.duration;
  }).observe({type: 'event', durationThreshold: 16});
  // The answer: the first drawn frame begun after the touch's end reached the page whose row differs
  // from the frame drawn before it. A frame begun after the touch's start that changed the row before
  // that is the press's (the program's buttons darken while held). On a still screen the program
  // draws nothing, so there may be no row from before the touch: then the first drawn frame counts.
  const afterFrame = (drew, startedAt) => {
    if (watch.changedAt) return;
    if (watch.armed) {
      watch.frames.push(startedAt);
      watch.spans.push(clock() - startedAt);
    }
    if (!drew) return;
    const now = read();
    const changed = !watch.last || now.some((v, i) => v !== watch.last[i]);
    watch.last = now;
    if (!changed) return;
    if (watch.endedAt && startedAt >= watch.endedAt) watch.changedAt = clock();
    else if (watch.reachedAt && startedAt >= watch.reachedAt && !watch.pressedAt) watch.pressedAt = clock();
  };
  if (!emscripten) {
    window.benchAfterFrame = () => afterFrame(true, clock());
    return;
  }
  // A frame that drew nothing leaves a WebGL drawing buffer cleared: only frames that drew count.
  let drew = false;
  for (const name of gl ? ['drawArrays', 'drawElements', 'clear'] : ['putImageData', 'drawImage', 'fillRect']) {
    const original = ctx[name];
    ctx[name] = function (...a) { drew = true; return original.apply(this, a); };
  }
  const runIter = Browser.mainLoop.runIter;
  Browser.mainLoop.runIter = function (f) {
    drew = false;
    const startedAt = clock();
    runIter.call(this, f);
    afterFrame(drew, startedAt);
  };
}, {px: at.x, py: at.y, emscripten});

// One touch at the page's point, after the watcher has a row to compare with; its figures.
const touchOnce = async (context, page, at) => {
  const cdp = await context.newCDPSession(page);
  await page.evaluate(() => { window.dalawaTouchWatch.armed = true; });
  const sent = performance.timeOrigin + performance.now();
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: at.x, y: at.y}]});
  const endSent = performance.timeOrigin + performance.now();
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  let w = null;
  for (let i = 0; i < 400 && !(w && w.changedAt && w.shownAt); i++) {
    w = await page.evaluate(() => {
      const {changedAt, pressedAt, shownAt, reachedAt, endedAt, frames, spans} = window.dalawaTouchWatch;
      return {changedAt, pressedAt, shownAt, reachedAt, endedAt, frames, spans};
    });
    if (!w.changedAt || !w.shownAt) await sleep(0.005);
  }
  if (timeline) {
    const t = (x) => (x ? (x - sent).toFixed(1) : '-');
    console.error(`touch: start in ${t(w.reachedAt)}, end sent ${t(endSent)}, in ${t(w.endedAt)}, frames ${w.frames.map((f, i) => `${t(f)}+${w.spans[i].toFixed(1)}`).join(' ')}, press ${t(w.pressedAt)}, answer ${t(w.changedAt)}, shown ${t(w.shownAt)}`);
  }
  if (!w.changedAt) return {error: ''};
  return {
    time: w.changedAt - sent,
    fromEnd: w.changedAt - endSent,
    shown: w.shownAt ? w.shownAt - endSent : NaN,
    pressed: w.pressedAt ? w.pressedAt - sent : NaN,
    reached: w.reachedAt ? w.reachedAt - sent : NaN,
    endSent: endSent - sent,
    ended: w.endedAt ? w.endedAt - sent : NaN,
    // Frames begun after the touch's end reached the page, up to the one that drew the answer.
    frames: w.endedAt ? w.frames.filter((t) => t >= w.endedAt).length : NaN,
  };
};

const touchFigures = () => ({times: [], fromEnd: [], shown: [], pressed: [], reached: [], endSent: [], ended: [], frames: [], unanswered: 0, error: ''});
const noteTouch = (fig, r) => {
  if (r.time === undefined) {
    fig.unanswered++;
    if (r.error) fig.error = r.error;
    return;
  }
  fig.times.push(r.time);
  for (const k of ['fromEnd', 'shown', 'pressed', 'reached', 'endSent', 'ended', 'frames']) if (!isNaN(r[k])) fig[k].push(r[k]);
};

// The program: the first answer of FAP lesson 1, on a fresh page each time.
const programTouches = async (browser, n) => {
  const fig = touchFigures();
  for (let run = 0; run < n; run++) {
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
      await installWatcher(page, at, true);
      await pageWait(page, 0.5);  // a frame or two drawn to take the row from
      noteTouch(fig, await touchOnce(context, page, at));
    } catch (e) {
      noteTouch(fig, {error: e.message});
    }
    await context.close();
  }
  return fig;
};

// A bare page (its path under the bench's own pages): the rectangle at the canvas's centre.
const bareTouches = async (browser, path, emscripten, n) => {
  const fig = touchFigures();
  for (let run = 0; run < n; run++) {
    const context = await browser.newContext({viewport, hasTouch: true});
    const page = await context.newPage();
    try {
      await page.goto(url + path);
      await page.waitForFunction(() => window.benchReady, null, {timeout: 30000, polling: 20});
      const at = {x: viewport.width / 2, y: viewport.height / 2};
      await installWatcher(page, at, emscripten);
      await sleep(0.3);
      noteTouch(fig, await touchOnce(context, page, at));
    } catch (e) {
      noteTouch(fig, {error: e.message});
    }
    await context.close();
  }
  return fig;
};

// The bare SDL2 program, compiled with the web build's SDL2 into the work folder; null without emcc
// or the libraries.
const buildBareSdl = () => {
  try {
    const libs = execFileSync('bash', [join(root, 'tools', 'web.sh'), '--libs'], {stdio: ['ignore', 'pipe', 'ignore']})
      .toString().trim().split('\n').pop();
    const out = join(work, 'bench');
    execFileSync('mkdir', ['-p', out]);
    execFileSync('emcc', ['-O2', `-I${libs}/include/SDL2`, join(here, 'web', 'bare_sdl.cpp'), `${libs}/lib/libSDL2.a`, '-lGL',
                          '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=["$autoResumeAudioContext","$dynCall"]', '-sENVIRONMENT=web',
                          '-o', join(out, 'bare_sdl.js')],
                 {stdio: ['ignore', 'ignore', 'pipe'], env: {...process.env, NODE_PATH: '/usr/share/nodejs', EM_FROZEN_CACHE: '1'}});
    return out;
  } catch (e) {
    console.error('bench/web.mjs: no bare SDL2 program in the browser: ' + e.message.split('\n')[0]);
    return null;
  }
};

const touchRows = [];
if (touches > 0) {
  const bareSdlDir = bareSdl ? buildBareSdl() : null;
  if (bareSdlDir) benchPages.dir = bareSdlDir;
  const browser = await chromium.launch({executablePath: chromiumPath, headless: true, args: flags,
                                         chromiumSandbox: process.getuid() !== 0});
  touchRows.push(['dalawa', await programTouches(browser, touches)]);
  if (bare) {
    touchRows.push(['bare page, 2D canvas', await bareTouches(browser, 'bench/bare.html', false, touches)]);
    touchRows.push(['bare page, WebGL', await bareTouches(browser, 'bench/bare.html?gl=1', false, touches)]);
    if (bareSdlDir) touchRows.push(['bare SDL2 program', await bareTouches(browser, 'bench/bare_sdl.html', true, touches)]);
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
if (!touchOnly) try {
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
if (!touchOnly) {
  console.log(`| measure (median of ${runs} runs) | web (headless Chromium) | desktop (SDL window in Xvfb) |`);
  console.log('|---|---|---|');
  console.log(`| download, raw | ${mib(raw)} | - |`);
  console.log(`| download, gzipped | ${mib(gz)} | - |`);
  console.log(`| navigation (start) to the first frame | ${ms(median(firstFrames))} | ${ms(desktopFirst)} |`);
  console.log(`| memory: JS heap + wasm memory / resident set | ${mib(median(memories))} | ${mib(desktopMemory)} |`);
  console.log(`| frames run per second on a still screen | ${median(stillFrames).toFixed(1)} | - |`);
  console.log(`| busy scene (track selection entering): frame work | ${ms(median(busyWork))} | - |`);
  console.log(`| busy scene: CPU per second of wall time | ${ms(median(busyLoad))} | ${ms(desktopLoad)} |`);
}
if (touchRows.length) {
  const p90 = (xs) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.ceil(xs.length * 0.9) - 1)];
  const of = (xs, f) => (xs.length ? f(xs) : NaN);
  console.log(`\n| a touch to its visible answer (${touches} touches, medians) | ${touchRows.map((r) => r[0]).join(' | ')} |`);
  console.log(`|---|${touchRows.map(() => '---').join('|')}|`);
  const row = (name, f) => console.log(`| ${name} | ${touchRows.map((r) => f(r[1])).join(' | ')} |`);
  row('touch end sent to the answer drawn, median', (f) => ms(of(f.fromEnd, median)));
  row('the same, p90', (f) => ms(of(f.fromEnd, p90)));
  row('touch end sent to the next paint shown (Event Timing, 8 ms steps)', (f) => ms(of(f.shown, median)));
  row('the same, p90', (f) => ms(of(f.shown, p90)));
  row('touch start sent to the answer drawn, median', (f) => ms(of(f.times, median)));
  row('the same, p90', (f) => ms(of(f.times, p90)));
  row('touch start sent to the press drawn (a darker button)', (f) => ms(of(f.pressed, median)));
  row('touches answered', (f) => `${f.times.length} of ${touches}`);
  row('the touch start reaching the page', (f) => ms(of(f.reached, median)));
  row('the touch end sent (the start delivered)', (f) => ms(of(f.endSent, median)));
  row('the touch end reaching the page', (f) => ms(of(f.ended, median)));
  row('frames begun from the touch end to the answer', (f) => String(of(f.frames, median)));
  for (const [name, f] of touchRows) if (f.error) console.error(`bench/web.mjs: a touch on ${name} failed: ${f.error}`);
}
