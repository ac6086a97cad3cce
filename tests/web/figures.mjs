#!/usr/bin/env node
// Measures the web build in headless Chromium (software GL), for the notes:
//   node tests/web/figures.mjs [--build DIR] [--runs N] [--seconds S] [--only start,frames,keys,memory]
// - start: navigation to the game's first frame (the splash), cold (a fresh
//   profile) and from the service worker, medians of N runs;
// - frames: median and 99th-percentile frame time of every scene at 1024x768
//   CSS pixels at pixel ratio 1 and 2 (animation-frame deltas at the display's
//   60 a second, so a frame the browser cannot draw in time shows as a long
//   one), and the part of each frame spent in the page's animation-frame
//   callbacks (the game's step and its GL calls) against the rest (SwiftShader
//   drawing and compositing the page);
// - keys: the frames in which the game stored a key, against the scene's median;
// - memory: the page's memory after all three levels.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, SHAPES } from './lib/browser.mjs';
import { open, prepare, stopped, waitScene } from './lib/game.mjs';
import { startServer } from './lib/server.mjs';
import { SCENES } from './lib/soak.mjs';
import { waitGame } from './lib/touch.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const build = path.resolve(opt('--build', path.join(root, 'build/web')));
const runs = Number(opt('--runs', '5'));
const seconds = Number(opt('--seconds', '4'));
const only = opt('--only', 'start,frames,keys,memory').split(',');

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};
const pct = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.ceil((p / 100) * s.length) - 1)] : NaN;
};
const ms = (x) => `${x.toFixed(1)} ms`;

// Times each animation-frame callback of the page (the game's frame runs in one).
const TIME_CALLBACKS = () => {
  window.__cb = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const t0 = performance.now();
    try {
      cb(t);
    } finally {
      if (window.__test && window.__test.recordFrames) window.__cb.push([t0, performance.now() - t0]);
    }
  });
};

const server = await startServer([
  ['/scripts/levels/', path.join(root, 'scripts/levels')],
  ['/', build],
]);
const base = server.url;
const out = {};

async function startTimes() {
  const cold = [];
  const warm = [];
  for (let i = 0; i < runs; i++) {
    const b = await launch(SHAPES.tablet);
    await prepare(b);
    await open(b, base, {});
    cold.push(await b.page.evaluate(() => window.ambulancePage.startedAt));
    await b.page.evaluate(async () => {
      const r = await navigator.serviceWorker.ready;
      while (!(r.active && r.active.state === 'activated')) await new Promise((x) => setTimeout(x, 50));
    });
    await open(b, base, {});
    const controlled = await b.page.evaluate(() => !!navigator.serviceWorker.controller);
    if (!controlled) throw new Error('the second visit was not served by the service worker');
    warm.push(await b.page.evaluate(() => window.ambulancePage.startedAt));
    await b.close();
  }
  out.start = { coldMs: median(cold), serviceWorkerMs: median(warm), cold, warm };
  console.log(`start: navigation to the first frame: cold ${ms(median(cold))}, from the service worker ${ms(median(warm))} (medians of ${runs})`);
}

async function frameTimes() {
  out.frames = {};
  for (const scale of [1, 2]) {
    const b = await launch({ ...SHAPES.tablet, scale });
    await prepare(b);
    await b.context.addInitScript(TIME_CALLBACKS);
    for (const scene of SCENES) {
      await open(b, base, { scene, ads: 'fail' });
      await waitGame(b.page, 1.5);
      await b.page.evaluate(() => { window.__test.frames = []; window.__cb = []; window.__test.recordFrames = true; });
      await b.page.waitForTimeout(seconds * 1000);
      const { frames, cb } = await b.page.evaluate(() => {
        window.__test.recordFrames = false;
        return { frames: window.__test.frames, cb: window.__cb };
      });
      const deltas = frames.slice(1).map((t, i) => t - frames[i]);
      const inCallback = cb.map(([, d]) => d);
      const r = {
        frames: deltas.length,
        medianMs: median(deltas),
        p99Ms: pct(deltas, 99),
        callbackMedianMs: median(inCallback),
      };
      out.frames[`${scene}@${scale}`] = r;
      console.log(`frames ${scene} at 1024x768 x${scale}: median ${ms(r.medianMs)}, p99 ${ms(r.p99Ms)} (${r.frames} frames); in the game's callback ${ms(r.callbackMedianMs)}`);
    }
    await b.close();
  }
}

// Level 1 at its own pace for a while (it stores keys as it goes): each
// frame that stored one against the median frame of the run.
async function keyFrames() {
  const b = await launch({ ...SHAPES.tablet, scale: 1 });
  await prepare(b);
  await open(b, base, { scene: 'MainMenu', ads: 'fail', log: 'console', script: 'scripts/levels/level1.txt' });
  await b.page.evaluate(() => { window.__test.frames = []; window.__test.prefWrites = []; window.__test.recordFrames = true; });
  await waitScene(b.page, 'GirlAccident', 240000);
  const { frames, writes } = await b.page.evaluate(() => ({ frames: window.__test.frames, writes: window.__test.prefWrites }));
  const deltas = frames.slice(1).map((t, i) => t - frames[i]);
  const typical = median(deltas);
  const withWrite = [];
  for (const w of writes) {
    const i = frames.findIndex((t) => t > w);
    if (i > 0) withWrite.push(frames[i] - frames[i - 1]);
  }
  const worst = Math.max(...withWrite);
  out.keys = { writes: writes.length, medianFrameMs: typical, worstFrameWithWriteMs: worst, extraMs: worst - typical, frames: withWrite };
  console.log(`keys: ${writes.length} stored keys; the longest frame with one ${ms(worst)} against a median frame of ${ms(typical)} (+${ms(worst - typical)})`);
  await b.close();
}

async function memory() {
  const b = await launch(SHAPES.tablet);
  await prepare(b);
  for (const n of [1, 2, 3]) {
    await open(b, base, { scene: 'MainMenu', fast: '1', ads: 'fail', log: 'console', script: `scripts/levels/level${n}.txt` });
    const exit = await stopped(b.page, 240000);
    if (exit !== 0) throw new Error(`level ${n} ended with ${exit}`);
  }
  // All three in one page: the third level's page has run its level; the
  // stored keys of the first two came with it. Then all three in one go.
  const cdp = await b.context.newCDPSession(b.page);
  await cdp.send('Performance.enable');
  await cdp.send('HeapProfiler.collectGarbage');
  const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const wasm = await b.page.evaluate(() => (window.wasmMemory ? window.wasmMemory.buffer.byteLength : window.HEAPU8 ? window.HEAPU8.length : null));
  out.memory = { jsHeapUsedMB: metrics.JSHeapUsedSize / 2 ** 20, jsHeapTotalMB: metrics.JSHeapTotalSize / 2 ** 20, wasmMemoryMB: wasm && wasm / 2 ** 20 };
  console.log(`memory after the third level: wasm memory ${out.memory.wasmMemoryMB?.toFixed(1)} MB, JS heap ${out.memory.jsHeapUsedMB.toFixed(1)} MB used of ${out.memory.jsHeapTotalMB.toFixed(1)} MB`);
  await b.close();
}

try {
  if (only.includes('start')) await startTimes();
  if (only.includes('frames')) await frameTimes();
  if (only.includes('keys')) await keyFrames();
  if (only.includes('memory')) await memory();
} finally {
  await server.close();
}
fs.writeFileSync(path.join(build, '..', 'web-figures.json'), JSON.stringify(out, null, 2));
