// Real touches, as a tablet's screen sends them: CDP's Input.dispatchTouchEvent
// goes through the browser's own input pipeline (touchstart/touchmove/touchend
// with several fingers), not events made up in the page.

export class Fingers {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.down = new Map();  // id -> {x, y}
    this.count = 0;         // touches started, for the soak's tally
    // Pipelined, the events go out without waiting for each one's answer
    // (the browser answers a touch only at its next frame); flush() waits.
    this.pipelined = false;
    this.pending = [];
    this.failure = null;
  }

  dispatch(params) {
    const sent = this.cdp.send('Input.dispatchTouchEvent', params);
    if (!this.pipelined) return sent;
    this.pending.push(sent.catch((e) => { this.failure ||= e; }));
    return undefined;
  }

  async flush() {
    const pending = this.pending;
    this.pending = [];
    await Promise.all(pending);
    if (this.failure) throw this.failure;
  }

  static async on(page) {
    return new Fingers(page, await page.context().newCDPSession(page));
  }

  points() {
    return [...this.down].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 8, radiusY: 8, force: 1 }));
  }

  async send(type = 'touchMove') {
    await this.dispatch({ type, touchPoints: this.points() });
  }

  async press(id, x, y) {
    this.down.set(id, { x, y });
    this.count++;
    const touchPoints = this.points();
    await this.dispatch({ type: 'touchStart', touchPoints });
  }

  async move(id, x, y) {
    if (!this.down.has(id)) return;
    this.down.set(id, { x, y });
    await this.send();
  }

  // A touchEnd lifts the points it lists (all of them when it lists none).
  async lift(id) {
    const p = this.down.get(id);
    if (!p) return;
    this.down.delete(id);
    await this.dispatch({
      type: 'touchEnd',
      touchPoints: [{ id, x: p.x, y: p.y, radiusX: 8, radiusY: 8, force: 1 }],
    });
  }

  async liftAll() {
    if (!this.down.size) return;
    this.down.clear();
    await this.dispatch({ type: 'touchEnd', touchPoints: [] });
  }

  async cancelAll() {
    if (!this.down.size) return;
    this.down.clear();
    await this.dispatch({ type: 'touchCancel', touchPoints: [] });
  }

  where(id) {
    return this.down.get(id) || null;
  }
}

// The next animation frame of the page.
export function frame(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

// Game seconds, read from the page's probe.
export function gameTime(page) {
  return page.evaluate(() => (window.ambulanceCrew ? window.ambulanceCrew.time() : null));
}

// Waits until the game clock has moved on from `since` (at least one step).
export async function nextStep(page, since = null) {
  const t0 = since ?? (await gameTime(page));
  await page.waitForFunction((t) => window.ambulanceCrew && window.ambulanceCrew.time() > t, t0, { polling: 'raf', timeout: 30000 });
}

// Waits `seconds` of game time.
export async function waitGame(page, seconds) {
  const t0 = await gameTime(page);
  await page.waitForFunction((end) => window.ambulanceCrew && window.ambulanceCrew.time() >= end, t0 + seconds - 5e-7, {
    polling: 'raf',
    timeout: Math.max(30000, seconds * 4000),
  });
}
