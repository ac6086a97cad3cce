// The page around the game: it fetches the game's two large files with one
// progress bar, hands them to emscripten's loader, shows a plain failure with
// a retry, keeps the browser's own gestures away from a child's fingers, and
// looks after the offline copy (the service worker in sw.js).
'use strict';

var Module;  // emscripten's loader reads this global

(function () {
  const VERSION = '__BUILD_VERSION__';
  const SIZES = parseJson('__BUILD_SIZES__', {});
  const WASM = 'ambulance-crew.wasm';
  const DATA = 'ambulance-crew.data';
  const LOADER = 'ambulance-crew.js';

  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const loading = $('loading');
  const failed = $('failed');
  const bar = loading.querySelector('.bar');
  const fill = loading.querySelector('.fill');
  const rider = loading.querySelector('.rider');

  // What the tests and the figures read; nothing in the game depends on it.
  const page = (window.ambulancePage = { version: VERSION, state: 'loading', progress: 0, startedAt: null });

  function parseJson(text, fallback) {
    try { return JSON.parse(text); } catch (e) { return fallback; }
  }

  function setState(state) {
    page.state = state;
    document.body.dataset.state = state;
  }
  setState('loading');

  // ---- Nothing scrolls, zooms, selects or opens a menu -------------------
  const cancel = (e) => { if (e.cancelable) e.preventDefault(); };
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'gesturechange', 'gestureend', 'dblclick']) {
    document.addEventListener(type, cancel, { passive: false });
  }
  // Moving fingers never scroll the page, pull it to refresh or swipe it back.
  document.addEventListener('touchmove', cancel, { passive: false });
  // A second finger landing anywhere never starts a pinch.
  document.addEventListener('touchstart', (e) => { if (e.touches.length > 1) cancel(e); }, { passive: false });
  // Trackpad pinches and Ctrl+wheel would zoom the page.
  document.addEventListener('wheel', (e) => { if (e.ctrlKey) cancel(e); }, { passive: false });
  document.addEventListener('keydown', (e) => {
    if ((e.ctrlKey || e.metaKey) && ['+', '-', '=', '0'].includes(e.key)) cancel(e);
  });

  // ---- Progress ------------------------------------------------------------
  const received = { [WASM]: 0, [DATA]: 0 };
  const expected = { [WASM]: SIZES[WASM] || 0, [DATA]: SIZES[DATA] || 0 };
  function showProgress() {
    const total = expected[WASM] + expected[DATA];
    const done = received[WASM] + received[DATA];
    const p = total > 0 ? Math.min(1, done / total) : 0;
    page.progress = p;
    const pct = (p * 100).toFixed(1) + '%';
    fill.style.width = pct;
    rider.style.left = pct;
    bar.setAttribute('aria-valuenow', String(Math.round(p * 100)));
  }

  // Reads a response's body, counting the bytes as they come.
  function countedStream(response, name) {
    const reader = response.body.getReader();
    return new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) { controller.close(); return; }
        received[name] += value.byteLength;
        showProgress();
        controller.enqueue(value);
      },
      cancel(reason) { return reader.cancel(reason); },
    });
  }

  async function fetchFile(name) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
    if (!expected[name]) expected[name] = Number(response.headers.get('Content-Length')) || 0;
    return response;
  }

  async function fetchBytes(name) {
    const response = await fetchFile(name);
    if (!response.body) {
      const buffer = await response.arrayBuffer();
      received[name] = buffer.byteLength;
      showProgress();
      return buffer;
    }
    return new Response(countedStream(response, name)).arrayBuffer();
  }

  async function compileWasm() {
    const response = await fetchFile(WASM);
    if (response.body && WebAssembly.compileStreaming) {
      const counted = new Response(countedStream(response, WASM), { headers: { 'Content-Type': 'application/wasm' } });
      return WebAssembly.compileStreaming(counted);
    }
    const buffer = await response.arrayBuffer();
    received[WASM] = buffer.byteLength;
    showProgress();
    return WebAssembly.compile(buffer);
  }

  // ---- Failure -------------------------------------------------------------
  function fail(why, stopped) {
    if (page.state === 'failed') return;
    console.warn('Ambulance Crew: ' + (stopped ? 'the game stopped: ' : 'the game could not load: ') + why);
    setState('failed');
    if (stopped) $('failed-words').textContent = 'Something went wrong and the game stopped. Try again.';
    loading.hidden = true;
    failed.hidden = false;
    $('retry').focus();
  }
  $('retry').addEventListener('click', () => location.reload());
  window.addEventListener('error', (e) => { if (page.state === 'loading') fail(e.message || 'a script failed'); });
  window.addEventListener('unhandledrejection', (e) => {
    if (page.state === 'loading') fail(String(e.reason && e.reason.message || e.reason));
  });

  // ---- The game ------------------------------------------------------------
  window.addEventListener('ambulancecrew:started', () => {
    if (page.state === 'failed') return;
    page.startedAt = performance.now();
    setState('started');
    loading.classList.add('gone');
    setTimeout(() => { loading.hidden = true; }, 300);
    canvas.focus({ preventScroll: true });
    keepOffline();
  });

  async function start() {
    const wasm = compileWasm();
    const data = fetchBytes(DATA);
    wasm.catch(() => {});
    data.catch(() => {});
    let preloaded;
    try {
      preloaded = await data;
    } catch (e) {
      fail(e.message || String(e));
      return;
    }
    Module = {
      canvas,
      setStatus: () => {},
      monitorRunDependencies: () => {},
      onAbort: (what) => fail(String(what), page.state === 'started'),
      // The .data is already here: the loader takes it instead of fetching it again.
      getPreloadedPackage: (name) => {
        if (!name.endsWith(DATA) || !preloaded) return null;
        const buffer = preloaded;
        preloaded = null;
        return buffer;
      },
      instantiateWasm: (imports, receive) => {
        wasm.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch((e) => fail(e.message || String(e)));
        return {};
      },
    };
    const script = document.createElement('script');
    script.src = LOADER;
    script.async = true;
    script.onerror = () => fail(LOADER + ' did not load');
    document.body.appendChild(script);
  }

  // ---- Offline -------------------------------------------------------------
  // The service worker is registered once the game runs, so that on a first
  // visit it does not compete with the game's own download. A newer build it
  // finds waits, fully downloaded, until no page of the game is open any more
  // (the home-screen app closed, the tab gone); the next start is the new
  // build, whole.
  const workers = 'serviceWorker' in navigator && window.isSecureContext ? navigator.serviceWorker : null;

  function keepOffline() {
    if (!workers) return;
    workers.register('sw.js').catch((e) => console.warn('Ambulance Crew: no offline copy: ' + e.message));
  }

  showProgress();
  start();
})();
