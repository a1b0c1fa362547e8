// End-to-end tests of the web build in headless Chromium: the site from build-web/site served on
// 127.0.0.1, touched with a real (emulated) finger.
//
// The program in the page answers questions in its automation commands' words (dalawa_query:
// "where SEL", "expect-active SEL true", "expect-scene NAME"): the test asks where an object is once
// it shows, and taps that canvas point in the page. It waits for what the page shows and in the
// program's own clock (dalawa_clock), never in seconds of the wall: a slow browser draws fewer
// frames, and what moves frame by frame (a card that swells) takes longer there.
//
//   node tests/web/run.mjs [--site DIR] [--shot FILE] [--verbose]
// CHROMIUM names the browser (default: chromium, chromium-browser or google-chrome on PATH);
// --verbose echoes the page's console.
import {execFileSync, spawn} from 'node:child_process';
import {createServer} from 'node:http';
import {mkdtempSync, readFileSync, rmSync, existsSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, extname, resolve, dirname} from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..', '..');
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const siteDir = resolve(arg('--site', join(root, 'build-web', 'site')));
const shotFile = arg('--shot', '');
const verbose = process.argv.includes('--verbose');

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no Chromium on PATH (install Debian\'s chromium, or name it in CHROMIUM)');
}

// ---- a static server for the site, which the offline test stops ----
const types = {'.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
               '.svg': 'image/svg+xml', '.png': 'image/png'};
function serve() {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = join(siteDir, path === '/' ? 'index.html' : path);
    if (!file.startsWith(siteDir) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'});
    res.end(readFileSync(file));
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

// ---- the page ----
const flags = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
               '--disable-quic', '--autoplay-policy=no-user-gesture-required'];
const viewport = {width: 1280, height: 720};

async function open(userDir) {
  const context = await chromium.launchPersistentContext(userDir, {
    executablePath: findChromium(), headless: true, args: flags, viewport, hasTouch: true, isMobile: false,
    // Chromium's sandbox refuses to run as root (CI does): off only then.
    chromiumSandbox: process.getuid() !== 0,
    deviceScaleFactor: 2,
  });
  await context.addInitScript(listenToTheSound);
  return context;
}

// Runs in the page before its own scripts: the loudest sample the page's script audio nodes hand to
// the output, and how many blocks they filled, in window.dalawaAudio.
function listenToTheSound() {
  window.dalawaAudio = {blocks: 0, peak: 0};
  const base = window.BaseAudioContext || window.AudioContext;
  const create = base && base.prototype.createScriptProcessor;
  const attribute = window.ScriptProcessorNode && Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  if (!create || !attribute) return;
  base.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', {
      get: () => handler,
      set: (f) => {
        handler = f;
        attribute.set.call(node, f && function (e) {
          const result = f.call(this, e);
          const out = e.outputBuffer;
          for (let c = 0; c < out.numberOfChannels; c++)
            for (const v of out.getChannelData(c)) if (Math.abs(v) > window.dalawaAudio.peak) window.dalawaAudio.peak = Math.abs(v);
          window.dalawaAudio.blocks++;
          return result;
        });
      },
    });
    return node;
  };
}

// Follows the program's log in the console of a page.
function follow(page) {
  const log = [];
  const waiters = [];
  page.on('console', (m) => {
    const text = m.text();
    if (verbose) console.log(`     page: ${text}`);
    log.push(text);
    for (const w of [...waiters]) if (text.includes(w.text)) {
      waiters.splice(waiters.indexOf(w), 1);
      w.ok();
    }
  });
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  return {
    log,
    // Waits for a line with the text among those from the index `from` on.
    until(text, seconds = 60, from = 0) {
      if (log.slice(from).some((l) => l.includes(text))) return Promise.resolve();
      return new Promise((ok, fail) => {
        const w = {text, ok};
        waiters.push(w);
        setTimeout(() => fail(new Error(`no "${text}" in the page's log within ${seconds} s; last lines:\n  ` +
                                         log.slice(-8).join('\n  '))), seconds * 1000);
      });
    },
  };
}

// A canvas point (1920 x 1080, origin bottom-left) to the page's point, through the letterbox.
function pagePoint(x, y) {
  const scale = Math.min(viewport.width / 1920, viewport.height / 1080);
  const left = (viewport.width - 1920 * scale) / 2;
  const top = (viewport.height - 1080 * scale) / 2;
  return {x: left + x * scale, y: top + (1080 - y) * scale};
}

const sleep = (s) => new Promise((ok) => setTimeout(ok, s * 1000));

// Asks the program in the page a question (see the top); returns what it prints, or throws why not.
async function ask(p, question) {
  const answer = await p.evaluate((q) => Module.ccall('dalawa_query', 'string', ['string'], [q]), question);
  if (!answer.startsWith('ok\n')) throw new Error(`${question}: ${answer}`);
  return answer.slice(3);
}

// Waits until a question has the answer ok, asking again at each poll; returns the answer.
async function until(p, question, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    try {
      return await ask(p, question);
    } catch (e) {
      if (Date.now() > end) throw new Error(`not so within ${seconds} s: ${e.message}`);
    }
    await sleep(0.05);
  }
}

// Waits until the program in the page has lived the given seconds of its own clock.
async function pageWait(p, seconds) {
  const now = await p.evaluate(() => Module._dalawa_clock());
  if (now < 0) throw new Error('the program in the page has no clock yet');
  await p.waitForFunction((end) => Module._dalawa_clock() >= end, now + seconds,
                          {timeout: (seconds + 30) * 1000, polling: 20});
}

// The files of the data folder as the page's program sees them, with their texts.
async function dataFolder(page) {
  return page.evaluate(() => {
    const out = {};
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        if (FS.isDir(FS.stat(path).mode)) walk(path);
        else out[path] = name.endsWith('.json') ? FS.readFile(path, {encoding: 'utf8'}) : '';
      }
    };
    walk('/data');
    return out;
  });
}

// ---- the tests ----
let failures = 0;
async function test(name, body) {
  const started = Date.now();
  try {
    await body();
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failures++;
    console.log(`FAIL ${name}\n  ${String(e.stack || e).split('\n').join('\n  ')}`);
  }
}

const server = await serve();
const url = `http://127.0.0.1:${server.address().port}/`;
const work = mkdtempSync(join(tmpdir(), 'dalawa-web-test-'));
const userDir = join(work, 'browser');
let context = await open(userDir);
let page = context.pages()[0] || await context.newPage();
let watch = follow(page);
let record = '';

await test('the first screen draws', async () => {
  await page.goto(url);
  await watch.until('Entered scene Start');
  await sleep(1);
  const shot = await page.screenshot();
  // A drawn first screen: the canvas filled at the device's pixel ratio, and a picture, not one colour.
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  if (size[0] !== viewport.width * 2 || size[1] !== viewport.height * 2)
    throw new Error(`canvas ${size} for a ${viewport.width}x${viewport.height} page at ratio 2`);
  if (shot.length < 30000) throw new Error(`the first screen looks blank (${shot.length} bytes of PNG)`);
});

// A lesson of the FAP track, by touch: its six cards, then Finish once it shows, and Next on the end
// panel, which files it.
const lesson = [
  ['tap', '#Start'], ['scene', 'MainSelection'], ['tap', '#FSP'], ['scene', 'FAPSelectionScreen'],
  ['tap', 'text:"Lesson 2"'], ['scene', 'FlashingCards'],
  ...[1, 2, 3, 4, 5, 6].map((n) => ['tap', `Canvas/Cards/Card${n}`]),
  ['tap', 'Canvas/Finish'], ['wait', 1], ['tap', '#NextButton'], ['scene', 'FAPSelectionScreen'],
];

await test('a lesson played by touch to its end is filed in the browser storage', async () => {
  const start = watch.log.length;
  let since = start;
  for (const [what, value] of lesson) {
    if (what === 'tap') {
      since = watch.log.length;
      await until(page, `expect-active ${value} true`);
      if (value === 'Canvas/Finish' && shotFile) await page.screenshot({path: shotFile});  // the lesson, played
      const [x, y] = (await ask(page, `where ${value}`)).trim().split(' ').map(Number);
      const p = pagePoint(x, y);
      await page.touchscreen.tap(p.x, p.y);
      // A few of the page's frames to take the tap in.
      await pageWait(page, 0.1);
    } else if (what === 'wait') {
      await pageWait(page, value);
    } else {
      await watch.until(`Entered scene ${value} `, 60, since);
      await until(page, `expect-scene ${value}`);
      // The scene's fade in, before its buttons answer.
      await pageWait(page, 0.5);
    }
  }
  await watch.until('Wrote /data/', 60, start);
  const files = await dataFolder(page);
  const found = Object.entries(files).find(([path, text]) => path.endsWith('.json') && text.includes('fapSesh'));
  if (!found) throw new Error('no player record in /data: ' + Object.keys(files).join(', '));
  record = found[0];
  // Written back to IndexedDB: the flush that the write asked for has finished (the next test kills
  // the browser at once after it).
  await page.waitForFunction(() => !window.dalawaStorageBusy(), null, {timeout: 10000, polling: 10});
});

await test('the lesson\'s sounds reach the page\'s audio output', async () => {
  const heard = await page.evaluate(() => window.dalawaAudio);
  if (!heard.blocks) throw new Error('no audio output node of the page was filled');
  if (heard.peak < 0.05) throw new Error(`the page's audio output stayed silent (peak ${heard.peak})`);
  console.log(`     ${heard.blocks} blocks of sound, peak ${heard.peak.toFixed(2)}`);
});

async function recordAfterStart(p, w) {
  await w.until('Entered scene Start');
  const files = await dataFolder(p);
  if (!files[record]) throw new Error(`${record} is gone: ` + Object.keys(files).join(', '));
  return files[record];
}

// Kills the browser's processes (found by the profile folder they were started with) at once:
// no page hide, no unload, no flush on leaving.
function killBrowser() {
  const pids = execFileSync('pgrep', ['-f', '--', `--user-data-dir=${userDir}`]).toString().trim().split(/\s+/);
  for (const pid of pids) {
    try {
      process.kill(Number(pid), 'SIGKILL');
    } catch {}
  }
}

let filed = '';
await test('a browser killed right after a lesson ends keeps the lesson', async () => {
  if (!record) throw new Error('no lesson was filed');
  filed = (await dataFolder(page))[record];
  killBrowser();
  await context.close().catch(() => {});
  context = await open(userDir);
  page = context.pages()[0] || await context.newPage();
  watch = follow(page);
  await page.goto(url);
  const after = await recordAfterStart(page, watch);
  if (after !== filed) throw new Error('the record differs after the browser was killed');
});

await test('the player record is kept across a reload', async () => {
  watch = follow(page);
  await page.reload();
  const after = await recordAfterStart(page, watch);
  if (!record || after !== filed) throw new Error('the record changed across the reload');
  const persisted = await page.evaluate(() => navigator.storage.persisted());
  console.log(`     storage persisted: ${persisted}`);
});

// The class sync from the page: an enrolled page sends its journal to the school's sync service (the
// program's own, on PostgreSQL), on another origin than the site's. It needs a server: with
// DALAWA_PG_URL unset it is skipped, except in CI; DALAWA_NATIVE names the program that runs the
// service (default: the desktop build's build/dalawa).
await test('an enrolled page sends its journal to the school\'s sync service', async () => {
  const pg = process.env.DALAWA_PG_URL || '';
  if (!pg) {
    if (process.env.CI) throw new Error('DALAWA_PG_URL is not set in CI');
    console.log('     skipped: no PostgreSQL server (set DALAWA_PG_URL; bash tools/pg.sh start DIR prints one)');
    return;
  }
  const native = resolve(process.env.DALAWA_NATIVE || join(root, 'build', 'dalawa'));
  if (!existsSync(native)) throw new Error(`no desktop program at ${native} to run the sync service (DALAWA_NATIVE)`);
  const db = `dalawa_web_${process.pid}`;
  const dbUrl = pg.replace(/\/[^/?]*(\?|$)/, `/${db}$1`);
  execFileSync('psql', [pg, '-q', '-c', `CREATE DATABASE ${db}`]);
  const service = spawn(native, ['sync-server', '--database', dbUrl, '--listen', '127.0.0.1:0']);
  try {
    let said = '';
    const port = await new Promise((ok, fail) => {
      const timer = setTimeout(() => fail(new Error('the sync service did not start: ' + said)), 30000);
      const read = (d) => {
        said += d;
        const m = said.match(/Listening on 127\.0\.0\.1:(\d+)/);
        if (m) { clearTimeout(timer); ok(Number(m[1])); }
      };
      service.stdout.on('data', read);
      service.stderr.on('data', read);
      service.on('exit', (code) => fail(new Error(`the sync service ended (${code}): ${said}`)));
    });
    const key = execFileSync(native, ['sync-server', 'enroll', '--database', dbUrl, '--label', 'web page'])
                    .toString().match(/: ([0-9A-Z-]{16,})/)[1];
    // What a grown-up's School dialog keeps, written into the page's data folder; then a new start.
    await page.evaluate(async ({address, key}) => {
      const device = FS.readFile('/data/device-id', {encoding: 'utf8'}).trim();
      FS.writeFile('/data/sync.json', JSON.stringify({address, key, device}));
      await new Promise((ok, fail) => FS.syncfs(false, (e) => (e ? fail(e) : ok())));
    }, {address: `http://127.0.0.1:${port}`, key});
    watch = follow(page);
    await page.reload();
    await watch.until('Sync: sending the journal to http://127.0.0.1:' + port);
    // The lesson played above reaches the teacher's report, with nothing still waiting on the page.
    const end = Date.now() + 60000;
    let report = '';
    for (;;) {
      report = execFileSync(native, ['report', '--database', dbUrl, '--format', 'csv']).toString();
      if (/^[^\n]*,FAP,2,[1-9]/m.test(report) || Date.now() > end) break;
      await sleep(0.5);
    }
    if (!/^[^\n]*,FAP,2,[1-9]/m.test(report)) throw new Error('FAP lesson 2 is not in the class report:\n' + report);
  } finally {
    service.kill('SIGTERM');
    await new Promise((ok) => (service.exitCode !== null ? ok() : service.on('exit', ok)));
    execFileSync('psql', [pg, '-q', '-c', `DROP DATABASE IF EXISTS ${db}`]);
  }
});

await test('with the network off the app starts and the same progress shows', async () => {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 30000});
  // The browser's kept connections are cut at once: waiting for them to go idle took up to minutes.
  const closed = new Promise((ok) => server.close(ok));
  server.closeAllConnections?.();
  await closed;
  await context.setOffline(true);
  watch = follow(page);
  await page.reload();
  const after = await recordAfterStart(page, watch);
  if (!record || after !== filed) throw new Error('the record changed offline');
});

await context.close().catch(() => {});
server.close();
rmSync(work, {recursive: true, force: true});
console.log(failures ? `${failures} web test(s) failed` : 'all web tests passed');
process.exit(failures ? 1 : 0);
