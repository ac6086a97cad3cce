#!/usr/bin/env node
// The browser tests: the web build in headless Chromium at a tablet's and a
// phone's shape, played with real touches.
//
//   scripts/web test [--build DIR] [--only NAME[,NAME]] [--touches N | --long]
//                          [--seed N] [--shots DIR] [--list]
//
// --build: the web build (build/web); --only: run the tests whose names
// contain one of these words; --touches: the random-touch run's touches (10,000;
// --long: 100,000); --shots: save the pages' pictures there. Each test starts
// its own browser on a fresh profile; any uncaught exception or console error
// in a page fails the test that saw it. Closes with "N passed, N failed".
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch, SHAPES } from './lib/browser.mjs';
import { open, point, prepare, scene, started, stopped, waitScene } from './lib/game.mjs';
import { ScriptPlayer } from './lib/script.mjs';
import { startServer } from './lib/server.mjs';
import { Fingers, frame, nextStep, waitGame } from './lib/touch.mjs';
import { randomTouches } from './lib/soak.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

function parseArgs(argv) {
  const o = { build: path.join(root, 'build/web'), only: null, touches: 10000, seed: 1, shots: null, list: false };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} wants a value`);
      return argv[++i];
    };
    if (a === '--build') o.build = path.resolve(value());
    else if (a === '--only') o.only = value().split(',');
    else if (a === '--touches') o.touches = Number(value());
    else if (a === '--long') o.touches = 100000;
    else if (a === '--seed') o.seed = Number(value());
    else if (a === '--shots') o.shots = path.resolve(value());
    else if (a === '--list') o.list = true;
    else throw new Error(`unknown argument ${a}`);
  }
  if (!Number.isInteger(o.touches) || o.touches < 1) throw new Error('--touches wants a whole number above 0');
  if (!Number.isInteger(o.seed)) throw new Error('--seed wants a whole number');
  return o;
}

let options;
try {
  options = parseArgs(process.argv.slice(2));
} catch (e) {
  console.error(`tests/web/run.mjs: ${e.message}`);
  process.exit(2);
}

const LEVEL = (n) => `scripts/levels/level${n}.txt`;
const readScript = (rel) => fs.readFileSync(path.join(root, rel), 'utf8');

async function shot(b, name) {
  if (!options.shots) return;
  fs.mkdirSync(options.shots, { recursive: true });
  await b.page.screenshot({ path: path.join(options.shots, name) });
}

function check(ok, what) {
  if (!ok) throw new Error(what);
}

// A browser for one test; the test fails on any page error it saw.
async function withBrowser(shape, body, { profile = null, keepProfile = false, unthrottled = false, soundWaitsForATouch = false } = {}) {
  const b = await launch(shape, profile, { unthrottled, soundWaitsForATouch });
  await prepare(b);
  try {
    await body(b);
    check(b.problems.length === 0, `the page reported: ${b.problems.slice(0, 5).join(' | ')}`);
  } finally {
    await b.close({ keepProfile });
  }
}

// The canvas fills the window at the device's pixel ratio and the game draws on it.
async function checkDrawn(b, shape) {
  const c = await b.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    return { w: canvas.width, h: canvas.height, cw: r.width, ch: r.height, iw: innerWidth, ih: innerHeight };
  });
  check(c.cw === c.iw && c.ch === c.ih, `the canvas is ${c.cw}x${c.ch} in a ${c.iw}x${c.ih} window`);
  check(c.w === Math.round(shape.width * shape.scale) && c.h === Math.round(shape.height * shape.scale),
    `the canvas draws at ${c.w}x${c.h}, not the window's size times ${shape.scale}`);
  // A blank or single-colour canvas packs into a few kilobytes; a drawn menu does not.
  const png = await b.page.screenshot();
  check(png.length > 40000, `the screen looks empty (${png.length} bytes of PNG)`);
}

async function mainMenu(b, base, shape, name) {
  await open(b, base, {});
  await waitScene(b.page, 'MainMenu', 40000);
  await waitGame(b.page, 1.0);
  const play = await point(b.page, 'PlayBtn');
  check(play && play.shown, 'the play button is not shown');
  check(play.x > 0 && play.x < shape.width && play.y > 0 && play.y < shape.height, `the play button is off the page at ${play.x},${play.y}`);
  await checkDrawn(b, shape);
  await shot(b, name);
}

const tests = [
  {
    name: 'tablet: the main menu is reached and drawn at 1024x768, pixel ratio 2',
    run: (base) => withBrowser(SHAPES.tablet, (b) => mainMenu(b, base, SHAPES.tablet, 'menu_tablet.png')),
  },
  {
    name: 'phone: the main menu is reached and drawn at 844x390, pixel ratio 3',
    run: (base) => withBrowser(SHAPES.phone, (b) => mainMenu(b, base, SHAPES.phone, 'menu_phone.png')),
  },
  {
    name: "touch: a child's taps and drags play level 1 from the menu through the workshop",
    run: (base) => withBrowser(SHAPES.tablet, async (b) => {
      await open(b, base, { scene: 'MainMenu', ads: 'fail', log: 'console', fast: '1' });
      const fingers = await Fingers.on(b.page);
      const player = new ScriptPlayer(b.page, fingers, b.log);
      let shotTaken = false;
      await player.run(readScript(LEVEL(1)), {
        stopAfter: async (c) => {
          if (!shotTaken && c.line.startsWith('tap Canvas/ButtonBar/StickerBtn')) {
            shotTaken = true;
            await shot(b, 'assembling_tablet.png');
          }
          return c.line.includes('Level_1_1Assembling');
        },
      });
      check(fingers.count > 20, `only ${fingers.count} touches were played`);
    }),
  },
  {
    name: 'levels: level 1 plays to its end in fast mode; after a reload level 2 plays with its gift, after a restart level 3',
    run: async (base) => {
      let profile = null;
      await withBrowser(SHAPES.tablet, async (b) => {
        profile = b.profile;
        await open(b, base, { scene: 'MainMenu', fast: '1', ads: 'fail', log: 'console', script: LEVEL(1) });
        check((await stopped(b.page, 240000)) === 0, `level 1's script failed: ${b.log.filter((l) => l.includes('script')).slice(-3).join(' ')}`);
        check(b.log.some((l) => l.includes('"key":"Level_1_Played"')), 'level 1 never wrote that it was played');
        await shot(b, 'level1_done_tablet.png');
        // A reload: the stored keys come back from IndexedDB.
        await open(b, base, { scene: 'MainMenu', fast: '1', ads: 'fail', log: 'console', script: LEVEL(2) });
        check((await stopped(b.page, 240000)) === 0, `level 2's script failed: ${b.log.slice(-3).join(' ')}`);
      }, { keepProfile: true });
      // A browser restart on the same profile.
      await withBrowser(SHAPES.tablet, async (b) => {
        await open(b, base, { scene: 'MainMenu', fast: '1', ads: 'fail', log: 'console', script: LEVEL(3) });
        check((await stopped(b.page, 240000)) === 0, `level 3's script failed: ${b.log.slice(-3).join(' ')}`);
      }, { profile });
    },
  },
  {
    name: 'offline: after one visit a reload with the network off reaches the main menu',
    run: (base) => withBrowser(SHAPES.tablet, async (b) => {
      await open(b, base, {});
      const cached = await b.page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        for (let i = 0; i < 200 && !(registration.active && registration.active.state === 'activated'); i++) {
          await new Promise((r) => setTimeout(r, 50));
        }
        const names = await caches.keys();
        const cache = await caches.open('ambulance-crew-' + window.ambulancePage.version);
        return { names, entries: (await cache.keys()).length };
      });
      check(cached.names.length === 1, `caches: ${cached.names.join(', ')}`);
      check(cached.entries > 10, `only ${cached.entries} files are kept offline`);
      await b.context.setOffline(true);
      try {
        await open(b, base, {});
        await waitScene(b.page, 'MainMenu', 40000);
        await checkDrawn(b, SHAPES.tablet);
      } finally {
        await b.context.setOffline(false);
      }
    }),
  },
  {
    name: 'offline: a new build replaces the offline copy only once all of it is in, never half',
    run: () => withBrowser(SHAPES.tablet, async (b) => {
      // A copy of the build that can be changed into a "new build".
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ambulance-crew-build-'));
      fs.cpSync(options.build, dir, { recursive: true });
      const server = await startServer([['/', dir]]);
      try {
        const state = () => b.page.evaluate(async () => {
          const registration = await navigator.serviceWorker.getRegistration();
          for (let i = 0; i < 400 && registration.installing; i++) await new Promise((r) => setTimeout(r, 50));
          return {
            page: window.ambulancePage.version,
            caches: (await caches.keys()).sort(),
            waiting: !!registration.waiting,
          };
        });
        const update = () => b.page.evaluate(async () => {
          const registration = await navigator.serviceWorker.getRegistration();
          await registration.update().catch(() => {});
        });
        await open(b, server.url, {});
        await b.page.evaluate(() => navigator.serviceWorker.ready);
        const v1 = await b.page.evaluate(() => window.ambulancePage.version);
        await state();
        // The new build: another version, and a file that differs.
        const v2 = v1.split('').reverse().join('');
        for (const f of ['sw.js', 'page.js', 'index.html']) {
          const file = path.join(dir, f);
          fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replaceAll(v1, v2));
        }
        fs.appendFileSync(path.join(dir, 'page.css'), '\n/* the new build */\n');
        // Its download breaks off: the old copy stays whole and in charge.
        await b.context.route('**/ambulance-crew.data', (r) => r.abort('connectionreset'));
        await update();
        let s = await state();
        check(s.caches.join() === `ambulance-crew-${v1}` && !s.waiting, `after a broken download: ${JSON.stringify(s)}`);
        await b.context.unroute('**/ambulance-crew.data');
        b.allow(/Failed to load resource|ERR_CONNECTION_RESET|service ?worker/i);
        // The whole new build comes in beside the old one and waits.
        await update();
        s = await state();
        check(s.waiting && s.caches.length === 2 && s.page === v1, `after the download: ${JSON.stringify(s)}`);
        // Once no page of the game is open, the new build takes over; the next
        // start is the new build and the old copy is gone.
        await b.page.goto('about:blank');
        await b.page.waitForTimeout(500);
        await b.page.goto(server.url);
        await b.page.waitForFunction((v) => window.ambulancePage && window.ambulancePage.version === v && window.ambulancePage.state === 'started', v2, { timeout: 60000 });
        s = await state();
        check(s.caches.join() === `ambulance-crew-${v2}`, `after the new build took over: ${JSON.stringify(s)}`);
        await b.context.setOffline(true);
        try {
          await open(b, server.url, {});
          check((await b.page.evaluate(() => window.ambulancePage.version)) === v2, 'offline, the old build came back');
        } finally {
          await b.context.setOffline(false);
        }
      } finally {
        await server.close();
        fs.rmSync(dir, { recursive: true, force: true });
      }
    }),
  },
  {
    name: 'page: a first visit shows a progress bar that fills as the game downloads',
    run: async (base) => {
      for (const [shape, name] of [[SHAPES.tablet, 'progress_tablet.png'], [SHAPES.phone, 'progress_phone.png']]) {
        await withBrowser(shape, async (b) => {
          const cdp = await b.context.newCDPSession(b.page);
          await cdp.send('Network.enable');
          // About 2 MB/s: the download takes a few seconds.
          await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 2e6, uploadThroughput: 1e6 });
          await b.page.goto(base);
          const seen = [];
          let pictured = false;
          let barShown = false;
          for (let i = 0; i < 600; i++) {
            const s = await b.page.evaluate(() => ({
              state: window.ambulancePage.state,
              p: window.ambulancePage.progress,
              shown: Number(getComputedStyle(document.querySelector('#loading .bar')).opacity) > 0.5,
            }));
            if (s.state !== 'loading') break;
            seen.push(s.p);
            barShown ||= s.shown;
            if (!pictured && s.p > 0.3 && s.p < 0.7) {
              await shot(b, name);
              pictured = true;
            }
            await b.page.waitForTimeout(50);
          }
          await started(b.page);
          check(seen.some((p) => p > 0.05 && p < 0.95), `the bar never showed a part done: ${seen.slice(0, 8).join(' ')}`);
          check(seen.every((p, i) => i === 0 || p >= seen[i - 1]), 'the bar went backwards');
          check(barShown, 'the bar was never visible');
        });
      }
    },
  },
  {
    name: 'page: a failed download says so with a retry that works',
    run: async (base) => {
      for (const [shape, name] of [[SHAPES.tablet, 'failed_tablet.png'], [SHAPES.phone, 'failed_phone.png']]) {
        await withBrowser(shape, async (b) => {
          await b.context.route('**/ambulance-crew.wasm', (r) => r.abort('internetdisconnected'));
          await b.page.goto(base);
          await b.page.waitForFunction(() => window.ambulancePage.state === 'failed', null, { timeout: 30000 });
          const visible = await b.page.evaluate(() => {
            const f = document.getElementById('failed');
            const r = document.getElementById('retry').getBoundingClientRect();
            return { shown: !f.hidden && getComputedStyle(f).display !== 'none', words: f.innerText, r: { x: r.x + r.width / 2, y: r.y + r.height / 2, w: r.width } };
          });
          check(visible.shown && /could not load/.test(visible.words), `no failure shown: ${visible.words}`);
          check(visible.r.w >= 60, 'the retry button is too small for a finger');
          await shot(b, name);
          await b.context.unroute('**/ambulance-crew.wasm');
          b.allow(/Failed to load resource|ERR_INTERNET_DISCONNECTED/);
          const fingers = await Fingers.on(b.page);
          await fingers.press(1, visible.r.x, visible.r.y);
          await fingers.lift(1);
          await b.page.waitForURL(/.*/, { waitUntil: 'load' });
          await started(b.page);
        });
      }
    },
  },
  {
    name: 'page: held upright it shows the turn picture, turned it plays',
    run: async (base) => {
      for (const [shape, wide, name] of [[SHAPES.tabletPortrait, SHAPES.tablet, 'portrait_tablet.png'], [SHAPES.phonePortrait, SHAPES.phone, 'portrait_phone.png']]) {
        await withBrowser(shape, async (b) => {
          await open(b, base, {});
          const turn = () => b.page.evaluate(() => {
            const t = document.getElementById('turn');
            const r = t.getBoundingClientRect();
            return { shown: getComputedStyle(t).display !== 'none', covers: r.width >= innerWidth && r.height >= innerHeight, words: t.innerText.trim() };
          });
          const up = await turn();
          check(up.shown && up.covers, 'upright, the turn picture does not cover the page');
          check(up.words === '', `the turn picture has words: ${up.words}`);
          await b.page.waitForTimeout(1500);  // the device in the picture mid-turn
          await shot(b, name);
          await b.page.setViewportSize({ width: wide.width, height: wide.height });
          check(!(await turn()).shown, 'turned wide, the turn picture stays');
          await waitScene(b.page, 'MainMenu', 40000);
        });
      }
    },
  },
  {
    name: 'page: fingers never scroll, zoom, select, pull to refresh or open a menu; mouse and pen play too',
    run: (base) => withBrowser(SHAPES.tablet, async (b) => {
      await open(b, base, {});
      await waitScene(b.page, 'MainMenu', 40000);
      const style = await b.page.evaluate(() => {
        const s = (el) => getComputedStyle(el);
        const meta = document.querySelector('meta[name=viewport]').content;
        return {
          touch: [s(document.documentElement).touchAction, s(document.body).touchAction, s(document.getElementById('canvas')).touchAction],
          overscroll: s(document.documentElement).overscrollBehaviorY,
          select: s(document.body).userSelect,
          meta,
          menu: document.getElementById('canvas').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })),
        };
      });
      check(style.touch.every((t) => t === 'none'), `touch-action: ${style.touch}`);
      check(style.overscroll === 'none', `overscroll-behavior: ${style.overscroll}`);
      check(style.select === 'none', `user-select: ${style.select}`);
      check(/user-scalable=no/.test(style.meta) && /maximum-scale=1/.test(style.meta), `viewport: ${style.meta}`);
      check(style.menu === false, 'a context menu was not held back');
      const fingers = await Fingers.on(b.page);
      const before = await b.page.evaluate(() => ({ url: location.href, history: history.length, at: window.ambulancePage.startedAt }));
      // A pinch, a pull down from the top, a swipe in from the left edge, a long press.
      await fingers.press(1, 400, 380);
      await fingers.press(2, 600, 390);
      for (let i = 1; i <= 10; i++) {
        await fingers.move(1, 400 - i * 25, 380 - i * 10);
        await fingers.move(2, 600 + i * 25, 390 + i * 10);
        await frame(b.page);
      }
      await fingers.liftAll();
      await fingers.press(1, 500, 5);
      for (let i = 1; i <= 12; i++) { await fingers.move(1, 500, 5 + i * 50); await frame(b.page); }
      await fingers.liftAll();
      await fingers.press(1, 2, 300);
      for (let i = 1; i <= 12; i++) { await fingers.move(1, 2 + i * 60, 300); await frame(b.page); }
      await fingers.liftAll();
      await fingers.press(1, 300, 600);
      await waitGame(b.page, 1.2);
      await fingers.liftAll();
      await waitGame(b.page, 0.5);
      const after = await b.page.evaluate(() => ({
        url: location.href, history: history.length, at: window.ambulancePage.startedAt,
        scale: visualViewport.scale, x: scrollX, y: scrollY, selected: String(getSelection()),
      }));
      check(after.url === before.url && after.history === before.history && after.at === before.at, 'the page navigated or reloaded');
      check(after.scale === 1 && after.x === 0 && after.y === 0, `the page zoomed or scrolled: ${JSON.stringify(after)}`);
      check(after.selected === '', `text was selected: ${after.selected}`);
      // The mouse plays: a click on the play button opens the level selection.
      await waitScene(b.page, 'MainMenu', 10000);
      const play = await point(b.page, 'PlayBtn');
      await b.page.mouse.click(play.x, play.y);
      await waitScene(b.page, 'LevelSelection', 15000);
      // And a pen: back to the menu and in again.
      await open(b, base, { scene: 'MainMenu' });
      await waitGame(b.page, 1.0);
      const p = await point(b.page, 'PlayBtn');
      const cdp = await b.context.newCDPSession(b.page);
      for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
        await cdp.send('Input.dispatchMouseEvent', { type, x: p.x, y: p.y, button: type === 'mouseMoved' ? 'none' : 'left', clickCount: 1, pointerType: 'pen' });
        await frame(b.page);
      }
      await waitScene(b.page, 'LevelSelection', 15000);
    }),
  },
  {
    name: 'sound: the page\'s audio waits for the first touch, then plays',
    run: (base) => withBrowser(SHAPES.tablet, async (b) => {
      // Playwright's own evaluate counts as a touch; this one does not.
      const cdp = await b.context.newCDPSession(b.page);
      const quiet = async (expression) => {
        const r = await cdp.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true, userGesture: false });
        if (r.exceptionDetails) throw new Error(r.exceptionDetails.text);
        return r.result.value;
      };
      const untilQuiet = async (expression, what, seconds = 60) => {
        for (let i = 0; i < seconds * 10; i++) {
          if (await quiet(expression)) return;
          await new Promise((r) => setTimeout(r, 100));
        }
        throw new Error(`${what} never came`);
      };
      const audio = () => quiet('(() => { const c = window.Module && Module.SDL2 && Module.SDL2.audioContext; return c ? { state: c.state, time: c.currentTime } : null; })()');
      await b.page.goto(base + '?scene=MainMenu');
      await untilQuiet("!!(window.ambulanceCrew && ambulanceCrew.scene() === 'MainMenu' && ambulanceCrew.time() > 0.5)", 'the main menu');
      const before = await audio();
      check(before, 'the game opened no sound');
      check(before.state === 'suspended', `before any touch the sound is ${before.state}, not waiting`);
      check(await quiet('!navigator.userActivation.hasBeenActive'), 'the test touched the page before its touch');
      // One touch on the sky, which nothing else answers.
      const fingers = await Fingers.on(b.page);
      await fingers.press(1, SHAPES.tablet.width / 2, 30);
      await fingers.lift(1);
      await untilQuiet("Module.SDL2.audioContext.state === 'running'", 'the sound after the touch', 10);
      // What the game's mixer hands the page, buffer by buffer: the menu's music.
      check(await quiet(`(() => {
        const node = Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
        if (!node) return false;
        const feed = node.onaudioprocess;
        window.heard = { frames: 0, peak: 0 };
        node.onaudioprocess = (e) => {
          feed(e);
          const d = e.outputBuffer.getChannelData(0);
          for (let i = 0; i < d.length; i++) window.heard.peak = Math.max(window.heard.peak, Math.abs(d[i]));
          window.heard.frames += d.length;
          window.heard.rate = e.outputBuffer.sampleRate;
        };
        return true;
      })()`), 'the page has no sound node to listen to');
      const t0 = (await audio()).time;
      await waitGame(b.page, 0.5);
      const after = await audio();
      check(after.state === 'running' && after.time > t0, `after the touch the sound is ${after.state} at ${after.time} s`);
      await untilQuiet('window.heard.frames >= Module.SDL2.audioContext.sampleRate / 4', 'a quarter second of sound', 10);
      const heard = await quiet('window.heard');
      check(heard.peak > 0.02, `the music is silent: its loudest sample is ${heard.peak} over ${heard.frames} frames at ${heard.rate} Hz`);
    }, { soundWaitsForATouch: true }),
  },
  {
    name: 'links: an outside link opens in a new tab only once a grown-up passes the check, and the game stays',
    run: (base) => withBrowser(SHAPES.tablet, async (b) => {
      const privacy = 'https://www.example.com/ambulance-crew/privacy-policy.html';
      await b.context.route('https://www.example.com/**', (r) => r.fulfill({ status: 200, contentType: 'text/html', body: '<title>privacy</title>' }));
      const opened = [];
      b.context.on('page', (p) => opened.push(p));
      await open(b, base, { scene: 'MainMenu', log: 'console' });
      await waitScene(b.page, 'MainMenu', 40000);
      await waitGame(b.page, 0.5);
      const before = await b.page.evaluate(() => ({ url: location.href, history: history.length, at: window.ambulancePage.startedAt }));
      const fingers = await Fingers.on(b.page);
      const tap = async (ref) => {
        const p = await point(b.page, ref);
        check(p && p.shown, `${ref} is not shown`);
        await fingers.press(1, p.x, p.y);
        await nextStep(b.page);
        await fingers.lift(1);
        await nextStep(b.page);
      };
      // The digits the check asks for, read from its log line as a grown-up reads them.
      const asks = () => b.log.filter((l) => l.includes('"kind":"parental-gate"') && l.includes('"action":"ask"'));
      const ask = async (ref) => {
        const n = asks().length;
        await tap(ref);
        await waitGame(b.page, 0.5);
        check(asks().length === n + 1, `${ref} asked no grown-up`);
        return JSON.parse(asks()[n]).code;
      };
      await tap('SettingsBtn');
      await waitGame(b.page, 0.8);
      // A child who closes the check opens nothing.
      await ask('PrivacyBtn');
      await tap('UiChrome/ParentalGate/CloseBtn');
      await waitGame(b.page, 1.0);
      check(opened.length === 0, 'a tab opened without the check');
      // A grown-up taps the digits in order: one new tab, at the last one.
      const code = await ask('PrivacyBtn');
      for (const d of code.slice(0, -1)) await tap(`UiChrome/ParentalGate/Key_${d}`);
      await waitGame(b.page, 0.5);
      check(opened.length === 0, 'a tab opened before the check was passed');
      const tab = b.context.waitForEvent('page', { timeout: 10000 });
      await tap(`UiChrome/ParentalGate/Key_${code[code.length - 1]}`);
      const page = await tab;
      await page.waitForLoadState();
      check(page.url() === privacy, `the new tab shows ${page.url()}`);
      check(await page.evaluate(() => window.opener === null), 'the new tab can reach back into the game');
      await waitGame(b.page, 0.5);
      const after = await b.page.evaluate(() => ({ url: location.href, history: history.length, at: window.ambulancePage.startedAt }));
      check(JSON.stringify(after) === JSON.stringify(before), `the game page moved: ${JSON.stringify(after)}`);
      check(opened.length === 1 && (await scene(b.page)) === 'MainMenu', `${opened.length} tabs; the game shows ${await scene(b.page)}`);
    }),
  },
  {
    name: `soak: ${options.touches} random touches across every scene, then level 1 still plays to its end`,
    run: (base) => withBrowser(SHAPES.small, async (b) => {
      const report = await randomTouches(b, base, { touches: options.touches, seed: options.seed });
      console.log(`    ${report}`);
      await open(b, base, { scene: 'MainMenu', fast: '1', ads: 'fail', log: 'console', script: LEVEL(1) });
      check((await stopped(b.page, 240000)) === 0, `level 1's script failed after the random touches: ${b.log.slice(-3).join(' ')}`);
    }, { unthrottled: true }),
  },
];

async function main() {
  const chosen = tests.filter((t) => !options.only || options.only.some((w) => t.name.includes(w)));
  if (options.list) {
    chosen.forEach((t) => console.log(t.name));
    return 0;
  }
  if (!fs.existsSync(path.join(options.build, 'index.html')) || !fs.existsSync(path.join(options.build, 'ambulance-crew.wasm'))) {
    console.error(`tests/web/run.mjs: no web build in ${options.build} (scripts/web build)`);
    return 2;
  }
  const server = await startServer([
    ['/scripts/levels/', path.join(root, 'scripts/levels')],
    ['/scripts/demo/', path.join(root, 'scripts/demo')],
    ['/', options.build],
  ]);
  let passed = 0;
  let failed = 0;
  for (const t of chosen) {
    const start = Date.now();
    try {
      await t.run(server.url);
      passed++;
      console.log(`ok   ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)\n     ${String(e.stack || e).split('\n').slice(0, 6).join('\n     ')}`);
    }
  }
  await server.close();
  console.log(`${passed} passed, ${failed} failed`);
  return failed ? 1 : 0;
}

process.exitCode = await main();
