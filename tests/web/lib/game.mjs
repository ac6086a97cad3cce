// The game's page as the tests see it: opening it with the desktop's options
// as URL parameters, its log lines, its start and stop, and its probe.

// Before any script of the page: note the game's stop and every log line's
// time (the figures match log lines to frames), and count frames.
const INIT = () => {
  window.__test = { stopped: null, frames: [], prefWrites: [], recordFrames: false };
  window.addEventListener('ambulancecrew:stopped', (e) => { window.__test.stopped = e.detail || { exit: null }; });
  const log = console.log.bind(console);
  console.log = (...args) => {
    const text = String(args[0]);
    if (text.startsWith('{"') && text.includes('"kind":"pref"')) window.__test.prefWrites.push(performance.now());
    log(...args);
  };
  const tick = (t) => {
    if (window.__test.recordFrames) window.__test.frames.push(t);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
};

export async function prepare(b) {
  b.log = [];
  await b.context.addInitScript(INIT);
  const listen = (page) => page.on('console', (m) => {
    if (m.type() === 'log' && m.text().startsWith('{"')) b.log.push(m.text());
  });
  b.context.pages().forEach(listen);
  b.context.on('page', listen);
}

export function query(params) {
  const q = new URLSearchParams(params).toString();
  return q ? '?' + q : '';
}

// Opens the page and waits until the game has drawn its first frame.
export async function open(b, base, params = {}, { timeout = 60000 } = {}) {
  b.log.length = 0;
  await b.page.goto(base + query(params));
  await started(b.page, timeout);
}

export async function started(page, timeout = 60000) {
  await page.waitForFunction(() => window.ambulancePage && window.ambulancePage.state !== 'loading' && window.ambulanceCrew,
    null, { timeout });
  const state = await page.evaluate(() => window.ambulancePage.state);
  if (state !== 'started') throw new Error(`the page ${state} instead of starting the game`);
}

export async function waitScene(page, name, timeout = 60000) {
  await page.waitForFunction((n) => window.ambulanceCrew && window.ambulanceCrew.scene() === n, name, { timeout, polling: 100 });
}

export async function scene(page) {
  return page.evaluate(() => (window.ambulanceCrew ? window.ambulanceCrew.scene() : null));
}

// Waits for the game to stop on its own (a script's end) and gives its exit.
export async function stopped(page, timeout) {
  await page.waitForFunction(() => window.__test.stopped || (window.ambulancePage && window.ambulancePage.state === 'failed'),
    null, { timeout, polling: 250 });
  return page.evaluate(() => (window.__test.stopped ? window.__test.stopped.exit : 'failed'));
}

export async function point(page, ref) {
  return page.evaluate((r) => (window.ambulanceCrew ? window.ambulanceCrew.point(r) : null), ref);
}
