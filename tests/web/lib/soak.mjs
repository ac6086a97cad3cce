// A seeded random-touch run in the page: taps, drags, two fingers, pauses,
// the back key and the page hidden and shown again, in every scene, each
// from its own start; when random taps take the game elsewhere it plays on
// there for a while and then goes back to the scene.
import { open, scene } from './game.mjs';
import { Fingers, frame } from './touch.mjs';

export const SCENES = ['Splash', 'MainMenu', 'LevelSelection', 'Assembling', 'GirlAccident', 'GirlHospital',
  'CarAccident', 'BoyHospital', 'KidAccident', 'KidHospital', 'CarWash', 'Fueling'];

function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Headless Chromium never hides a page, so the page is told it is hidden the
// way a browser tells it (document.hidden, visibilitychange, pagehide), and
// frozen for a moment as a phone freezes a page in the background.
async function hideAndShow(page, cdp, frozenMs) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }));
  });
  await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
  await new Promise((r) => setTimeout(r, frozenMs));
  await cdp.send('Page.setWebLifecycleState', { state: 'active' });
  await page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true }));
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

export async function randomTouches(b, base, { touches, seed }) {
  const next = random(seed);
  const int = (lo, hi) => lo + Math.floor(next() * (hi - lo + 1));
  const perScene = Math.ceil(touches / SCENES.length);
  const { width, height } = b.page.viewportSize();
  const spot = () => {
    // Mostly anywhere, sometimes hugging an edge or a corner where buttons live.
    const edge = next() < 0.2;
    const x = edge ? (next() < 0.5 ? int(2, 120) : int(width - 120, width - 2)) : int(2, width - 2);
    const y = edge ? (next() < 0.5 ? int(2, 120) : int(height - 120, height - 2)) : int(2, height - 2);
    return { x, y };
  };
  let total = 0;
  let returns = 0;
  let hides = 0;
  const visited = new Set();
  for (const name of SCENES) {
    await open(b, base, { scene: name, seed: String(seed) });
    const fingers = await Fingers.on(b.page);
    const cdp = await b.context.newCDPSession(b.page);
    let away = 0;
    const start = fingers.count;
    // Most inputs come faster than frames, as a child's hands do; now and
    // then the run waits a frame or more.
    fingers.pipelined = true;
    // The browser answers touches at its next frame: waiting for the
    // answers is waiting a frame.
    const step = async () => {
      if (fingers.pending.length) await fingers.flush();
      else await frame(b.page);
    };
    const maybeFrame = async (chance) => { if (next() < chance) await step(); };
    while (fingers.count - start < perScene) {
      const r = next();
      if (r < 0.45) {  // a tap, within one frame or held over one
        const p = spot();
        await fingers.press(1, p.x, p.y);
        await maybeFrame(0.3);
        await fingers.lift(1);
      } else if (r < 0.7) {  // a drag over a few frames
        let p = spot();
        const q = spot();
        await fingers.press(1, p.x, p.y);
        const moves = int(2, 8);
        for (let i = 1; i <= moves; i++) {
          p = { x: p.x + (q.x - p.x) * (i / moves), y: p.y + (q.y - p.y) * (i / moves) };
          await fingers.move(1, p.x, p.y);
          await maybeFrame(0.3);
        }
        await fingers.lift(1);
      } else if (r < 0.82) {  // two fingers, lifted in either order
        const p = spot();
        const q = spot();
        await fingers.press(1, p.x, p.y);
        await fingers.press(2, q.x, q.y);
        for (let i = int(1, 4); i > 0; i--) {
          await fingers.move(2, q.x + int(-40, 40), q.y + int(-40, 40));
          await maybeFrame(0.3);
        }
        if (next() < 0.5) {
          await fingers.lift(1);
          await maybeFrame(0.5);
          await fingers.lift(2);
        } else {
          await fingers.liftAll();
        }
      } else if (r < 0.97) {  // a pause
        for (let i = int(1, 4); i > 0; i--) await step();
      } else if (r < 0.985) {  // the back key
        await fingers.flush();
        await b.page.keyboard.press('Escape');
      } else {  // the page hidden and shown again
        hides++;
        await fingers.flush();
        await hideAndShow(b.page, cdp, int(10, 80));
      }
      if (next() > 0.15) continue;
      await step();
      const now = await scene(b.page);
      if (now) visited.add(now);
      away = now === name ? 0 : away + 1;
      if (away > 40 && name !== 'Splash') {  // played on elsewhere long enough: back to the scene
        returns++;
        await fingers.liftAll();
        await fingers.flush();
        await open(b, base, { scene: name, seed: String(seed) });
        away = 0;
      }
      if (b.problems.length) throw new Error(`in ${name} after ${fingers.count - start} touches: ${b.problems[0]}`);
    }
    await fingers.liftAll();
    await fingers.flush();
    total += fingers.count - start;
    await cdp.detach().catch(() => {});
    await fingers.cdp.detach().catch(() => {});
  }
  return `${total} touches (seed ${seed}) in ${SCENES.length} scenes, ${visited.size} scenes seen, ${hides} hides, ${returns} returns`;
}
