// The page around the program: the data folder on the browser's storage, the frame loop's pauses
// on a still screen, the first tap (full screen, sound), the back button, and offline start.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const dataDir = '/data';

  // ---- the data folder: IndexedDB behind /data, read before the program starts ----
  let flushing = false;
  let flushAgain = false;
  // Writes the data folder back to the browser's storage; a write asked for meanwhile follows.
  function flush() {
    if (typeof FS === 'undefined') return;
    if (flushing) {
      flushAgain = true;
      return;
    }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) console.error('dalawa: writing the data folder to the browser storage failed', err);
      window.dalawaFlushes = (window.dalawaFlushes || 0) + 1;
      if (flushAgain) {
        flushAgain = false;
        flush();
      }
    });
  }

  // For the tests: whether a write-back is running or due.
  window.dalawaStorageBusy = function () { return flushing || flushAgain; };

  // ---- the frame loop: paused on a still screen until input or the program's timeout ----
  let paused = false;
  let timer = 0;
  function resumeFrames() {
    if (!paused) return;
    paused = false;
    clearTimeout(timer);
    Browser.mainLoop.resume();
  }
  function pauseFrames(ms) {
    if (paused) return;
    paused = true;
    Browser.mainLoop.pause();
    timer = setTimeout(resumeFrames, ms);
  }
  for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'touchstart', 'touchmove',
                      'touchend', 'mousedown', 'mousemove', 'mouseup', 'keydown', 'keyup', 'wheel', 'resize',
                      'focus', 'visibilitychange']) {
    window.addEventListener(type, resumeFrames, {capture: true, passive: true});
  }

  // ---- the first tap: full screen and sound (browsers allow both only after a gesture) ----
  let tapped = false;
  function firstTap() {
    if (tapped) return;
    tapped = true;
    const standalone = window.matchMedia && window.matchMedia('(display-mode: standalone)').matches;
    if (!standalone && document.fullscreenEnabled && !document.fullscreenElement) {
      document.documentElement.requestFullscreen({navigationUI: 'hide'}).catch(function () {});
    }
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    if (typeof SDL2 !== 'undefined' && SDL2.audioContext && SDL2.audioContext.state !== 'running') {
      SDL2.audioContext.resume();
    }
  }
  window.addEventListener('pointerdown', firstTap, {capture: true});
  window.addEventListener('touchstart', firstTap, {capture: true, passive: true});
  // A long press is the app's (cards, the grown-ups' gate), not the browser's menu.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // ---- the browser's back button or back gesture: the scene's Back, as Escape in the window ----
  history.replaceState({dalawa: 'root'}, '');
  history.pushState({dalawa: 'app'}, '');
  window.addEventListener('popstate', function () {
    history.pushState({dalawa: 'app'}, '');
    if (Module._dalawa_browser_back) {
      Module._dalawa_browser_back();
      resumeFrames();
    }
  });

  // ---- leaving the page: what is on memory goes to storage ----
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flush();
  });
  window.addEventListener('pagehide', flush);

  // Not evicted silently when the device runs short of space.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function (granted) { window.dalawaPersisted = granted; });
  }

  // The program and the pack are cached by the service worker: the app starts with no network.
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.error('dalawa: no offline start (service worker not registered)', e);
    });
  }

  window.Module = {
    canvas: canvas,
    arguments: ['--data-dir', dataDir],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
    dalawaFlush: flush,
    dalawaPauseFrames: pauseFrames,
    preRun: [function () {
      FS.mkdir(dataDir);
      FS.mount(IDBFS, {}, dataDir);
      addRunDependency('dalawa-data');
      FS.syncfs(true, function (err) {
        if (err) console.error('dalawa: reading the data folder from the browser storage failed', err);
        removeRunDependency('dalawa-data');
      });
    }],
    onRuntimeInitialized: function () { status.remove(); },
    setStatus: function (text) { if (status.isConnected) status.textContent = text || 'Loading…'; },
    onAbort: function (what) {
      status.textContent = 'dalawa stopped: ' + what;
      document.body.appendChild(status);
    },
  };
})();
