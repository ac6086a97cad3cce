// Plays an input script of the desktop format (scripts/levels/*.txt) in the
// page with real touches: where a finger goes comes from the page's probe
// (window.ambulanceCrew.point), time from its game clock, events from the
// log lines the game writes to the console. Only what a finger, a key and
// the eyes can do is supported; `set`, `pref` and `call` reach into the game
// and stay with the game's own runner.
import { frame, gameTime, nextStep, waitGame } from './touch.mjs';

const FINGER = 1;

export function parseScript(text) {
  const lines = [];
  text.split('\n').forEach((raw, i) => {
    const line = raw.replace(/\r$/, '').trim();
    if (!line || line.startsWith('#')) return;
    const words = line.split(/\s+/);
    lines.push({ n: i + 1, line, op: words[0], words, rest: line.slice(words[0].length).trim() });
  });
  return lines;
}

function overOf(words, at) {
  const i = words.indexOf(at);
  return i >= 0 ? Number(words[i + 1]) : 0;
}

export class ScriptPlayer {
  // log: an array the test fills with the game's console lines.
  constructor(page, fingers, log, { shots = null } = {}) {
    this.page = page;
    this.fingers = fingers;
    this.log = log;
    this.shots = shots;
  }

  async point(ref, mustShow = true) {
    const p = await this.page.evaluate((r) => (window.ambulanceCrew ? window.ambulanceCrew.point(r) : null), ref);
    if (!p) throw new Error(`${ref} is not in the scene`);
    if (mustShow && !p.shown) throw new Error(`${ref} is not shown`);
    return p;
  }

  async slide(ref, seconds) {
    const from = this.fingers.where(FINGER);
    if (!from) throw new Error('no finger is down');
    let to = await this.point(ref, false);
    const t0 = await gameTime(this.page);
    for (;;) {
      const t = await gameTime(this.page);
      const f = seconds > 0 ? Math.min(1, (t - t0) / seconds) : 1;
      // A target that moves is followed.
      const p = await this.page.evaluate((r) => window.ambulanceCrew.point(r), ref);
      if (p) to = p;
      await this.fingers.move(FINGER, from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
      if (f >= 1) break;
      await frame(this.page);
    }
    await nextStep(this.page);
  }

  async waitUntil(what, test, arg, seconds) {
    const t0 = await gameTime(this.page);
    for (;;) {
      if (await this.page.evaluate(test, arg)) return;
      const t = await gameTime(this.page);
      if (t - t0 > seconds) {
        const scene = await this.page.evaluate(() => window.ambulanceCrew.scene());
        throw new Error(`${what}: still not there after ${seconds} s; the scene is ${scene}`);
      }
      await frame(this.page);
    }
  }

  // Log lines reach the test a moment after the game writes them.
  async expectLog(test, what) {
    for (let i = 0; i < 30; i++) {
      if (this.log.some(test)) return;
      await frame(this.page);
    }
    throw new Error(`${what}; the last log line: ${this.log[this.log.length - 1] || '(none)'}`);
  }

  // The standing rule of `on-ad close [after S]`: an ad's cross that shows is
  // tapped S game seconds later, before the script's next line plays.
  async closeAd() {
    if (this.adCloseAfter === undefined) return;
    const shown = () => {
      const p = window.ambulanceCrew && window.ambulanceCrew.point('AdCloseBtn');
      return !!(p && p.shown);
    };
    if (!(await this.page.evaluate(shown))) return;
    await waitGame(this.page, this.adCloseAfter);
    const p = await this.point('AdCloseBtn', false);
    await this.fingers.press(FINGER, p.x, p.y);
    await nextStep(this.page);
    await this.fingers.lift(FINGER);
    await nextStep(this.page);
  }

  async run(text, { stopAfter = null } = {}) {
    for (const c of parseScript(text)) {
      try {
        await this.closeAd();
        await this.step(c);
      } catch (e) {
        throw new Error(`line ${c.n} (${c.line}): ${e.message}`);
      }
      if (stopAfter && (await stopAfter(c))) return;
    }
  }

  async step(c) {
    const { page, fingers } = this;
    const w = c.words;
    switch (c.op) {
      case 'wait':
        return waitGame(page, Number(w[1]));
      case 'tap': {
        const p = await this.point(w[1]);
        await fingers.press(FINGER, p.x, p.y);
        await nextStep(page);
        await fingers.lift(FINGER);
        return nextStep(page);
      }
      case 'press': {
        const p = await this.point(w[1]);
        await fingers.press(FINGER, p.x, p.y);
        return nextStep(page);
      }
      case 'release':
        await fingers.lift(FINGER);
        return nextStep(page);
      case 'move-to':
        return this.slide(w[1], overOf(w, 'over'));
      case 'drag': {
        const p = await this.point(w[1]);
        await fingers.press(FINGER, p.x, p.y);
        await nextStep(page);
        await this.slide(w[3], overOf(w, 'over'));
        await fingers.lift(FINGER);
        return nextStep(page);
      }
      case 'wait-scene': {
        const upTo = overOf(w, 'up-to') || 60;
        await this.waitUntil(`wait-scene ${w[1]}`, (name) => window.ambulanceCrew.scene() === name, w[1], upTo);
        return nextStep(page);  // it has run a frame
      }
      case 'wait-for': {
        const upTo = overOf(w, 'up-to') || 60;
        return this.waitUntil(`wait-for ${w[1]}`, (ref) => {
          const p = window.ambulanceCrew.point(ref);
          return !!(p && p.shown);
        }, w[1], upTo);
      }
      case 'expect-scene': {
        const scene = await page.evaluate(() => window.ambulanceCrew.scene());
        if (scene !== w[1]) throw new Error(`the scene is ${scene}`);
        return undefined;
      }
      case 'expect-event': {
        let text = c.rest;
        if (text.length >= 2 && text.startsWith('"') && text.endsWith('"') && text.indexOf('"', 1) === text.length - 1) text = text.slice(1, -1);
        return this.expectLog((l) => l.includes(text), `no log line contains ${text}`);
      }
      case 'expect-pref': {
        // The last write of the key in this run's log.
        const [key, value] = [w[1], Number(w[2])];
        return this.expectLog((l) => {
          const writes = this.log.filter((x) => x.includes('"kind":"pref"') && x.includes(`"key":"${key}"`));
          return writes.length > 0 && JSON.parse(writes[writes.length - 1]).value === value;
        }, `${key} was not written as ${value}`);
      }
      case 'key': {
        const keys = { esc: 'Escape', back: 'Escape', f11: 'F11' };
        await page.keyboard.press(keys[w[1]] || w[1]);
        return nextStep(page);
      }
      case 'on-ad':
        if (w[1] !== 'close') throw new Error(`on-ad ${w[1] || ''}: only close is known`);
        this.adCloseAfter = overOf(w, 'after');
        return undefined;
      case 'shot':
        if (this.shots) await page.screenshot({ path: `${this.shots}/${w[1]}` });
        return undefined;
      default:
        throw new Error(`${c.op} is not something a finger can do`);
    }
  }
}
