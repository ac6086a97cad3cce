// The browser build's page side, run before the game starts (see CONTRACT.md):
// the stored keys in IndexedDB, a test script fetched by URL, the page's
// visibility, and the test probe window.ambulanceCrew.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];

  // --- The stored keys: IndexedDB through IDBFS, synced in the background.
  var storage = {usable: false, busy: false, again: false, timer: 0};
  function sync() {
    storage.timer = 0;
    if (!storage.usable) return;
    if (storage.busy) { storage.again = true; return; }
    storage.busy = true;
    FS.syncfs(false, function (err) {
      storage.busy = false;
      if (err && storage.usable) {
        storage.usable = false;
        console.warn('Stored keys: the browser stopped keeping them (' + err + '); they stay in memory for this visit');
      }
      if (storage.again) { storage.again = false; sync(); }
    });
  }
  // Called by the game after a key was written, and when the page goes.
  Module.acSyncKeys = function (now) {
    if (now) { if (storage.timer) clearTimeout(storage.timer); sync(); return; }
    if (!storage.timer) storage.timer = setTimeout(sync, 250);
  };
  Module.preRun.push(function () {
    FS.mkdir('/data');
    FS.mkdir('/run');
    var refused = function (why) {
      console.warn('Stored keys: the browser does not keep them here (' + why + '); they stay in memory for this visit');
    };
    try {
      FS.mount(IDBFS, {}, '/data');
    } catch (e) {
      refused(e);
      return;
    }
    addRunDependency('ac-keys');
    var done = false;
    var finish = function (err) {
      if (done) return;
      done = true;
      if (err) refused(err); else storage.usable = true;
      removeRunDependency('ac-keys');
    };
    // Some private modes never answer: the game starts anyway, keys in memory.
    setTimeout(function () { finish('no answer from IndexedDB'); }, 4000);
    try {
      FS.syncfs(true, finish);
    } catch (e) {
      finish(e);
    }
  });

  // --- script=URL: an input script fetched from the page's own site.
  var script = params.get('script');
  if (script !== null) {
    Module.preRun.push(function () {
      var url;
      try { url = new URL(script, location.href); } catch (e) { url = null; }
      if (!url || url.origin !== location.origin) {
        // A link from elsewhere must not play the game (or pass the grown-up check).
        console.error('cannot read the script "' + script + '": only scripts from this site are played');
        return;
      }
      addRunDependency('ac-script');
      fetch(url.href, {cache: 'no-store'}).then(function (r) {
        if (!r.ok) throw new Error('the server answered ' + r.status);
        return r.text();
      }).then(function (text) {
        FS.writeFile('/run/script.txt', text);
      }).catch(function (e) {
        console.error('cannot read the script "' + script + '": ' + (e && e.message || e));
      }).finally(function () {
        removeRunDependency('ac-script');
      });
    });
  }

  // --- The page's visibility: a hidden page pauses as a window losing focus does.
  document.addEventListener('visibilitychange', function () {
    if (Module._ac_web_visibility) Module._ac_web_visibility(document.hidden ? 1 : 0);
  });
  window.addEventListener('pagehide', function () {
    if (Module._ac_web_pagehide) Module._ac_web_pagehide();
  });

  // --- Sound: a browser lets a page's audio start only in answer to a touch
  // that has ended, a click or a key. Emscripten resumes it once, on the
  // first touchstart, which is too early on a touch screen: the sound would
  // never start. Every such answer resumes it while it is not running (a
  // phone call or a locked screen can stop it again).
  function resumeSound() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== 'running' && ctx.state !== 'closed') ctx.resume().catch(function () {});
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeSound, {capture: true, passive: true});
  });

  // --- The test probe.
  function alive() { return !!(Module.calledRun && Module._ac_web_scene); }
  window.ambulanceCrew = {
    scene: function () {
      if (!alive()) return null;
      var p = Module._ac_web_scene();
      return p ? UTF8ToString(p) : null;
    },
    time: function () {
      if (!alive()) return null;
      var t = Module._ac_web_time();
      return t < 0 ? null : t;
    },
    point: function (ref) {
      if (!alive() || typeof ref !== 'string') return null;
      var size = lengthBytesUTF8(ref) + 1;
      var text = _malloc(size);
      var out = _malloc(24);
      try {
        stringToUTF8(ref, text, size);
        if (!Module._ac_web_point(text, out)) return null;
        var x = HEAPF64[out >> 3], y = HEAPF64[(out >> 3) + 1], shown = HEAPF64[(out >> 3) + 2] !== 0;
        var canvas = Module.canvas, rect = canvas.getBoundingClientRect();
        return {
          x: rect.left + x * rect.width / canvas.width,
          y: rect.top + y * rect.height / canvas.height,
          shown: shown
        };
      } finally {
        _free(text);
        _free(out);
      }
    }
  };
})();
