// Chromium as the tests drive it: the system's browser (no download), a fresh
// profile per run, a tablet's or a phone's shape with touch, and every page
// error or console error kept so a test can fail on it.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const SHAPES = {
  tablet: { width: 1024, height: 768, scale: 2 },
  phone: { width: 844, height: 390, scale: 3 },
  tabletPortrait: { width: 768, height: 1024, scale: 2 },
  phonePortrait: { width: 390, height: 844, scale: 3 },
  tablet1x: { width: 1024, height: 768, scale: 1 },
  small: { width: 512, height: 384, scale: 1 },
};

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set CHROMIUM to the browser)');
}

const ARGS = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
  '--disable-default-apps',
  '--disable-extensions',
  '--mute-audio',
  '--autoplay-policy=no-user-gesture-required',
  // Timers and frames keep their pace in a page the window manager would call hidden.
  '--disable-background-timer-throttling',
  '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
];

function contextOptions(shape) {
  return {
    viewport: { width: shape.width, height: shape.height },
    screen: { width: shape.width, height: shape.height },
    deviceScaleFactor: shape.scale,
    hasTouch: true,
    isMobile: false,
    serviceWorkers: 'allow',
  };
}

// A browser with a profile folder of its own, so that closing it and starting
// it again on the same folder is a browser restart with the stored keys kept.
// soundWaitsForATouch: the browser's own rule that a page's sound starts only
// after a touch, click or key (the tests otherwise let it start at once).
export async function launch(shape, profile = null, { unthrottled = false, soundWaitsForATouch = false } = {}) {
  const dir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'ambulance-crew-chromium-'));
  let args = unthrottled ? [...ARGS, '--disable-gpu-vsync', '--disable-frame-rate-limit'] : ARGS;
  if (soundWaitsForATouch) args = [...args.filter((a) => !a.startsWith('--autoplay-policy=')), '--autoplay-policy=document-user-activation-required'];
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath(),
    headless: true,
    // Unthrottled, frames come as fast as the page draws them rather than at 60 a second.
    args,
    ...contextOptions(shape),
  });
  const problems = [];
  const watch = (page) => {
    page.on('pageerror', (e) => problems.push(`uncaught: ${e.message}`));
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push(`console.error: ${m.text()}`);
    });
    page.on('crash', () => problems.push('the page crashed'));
  };
  context.pages().forEach(watch);
  context.on('page', watch);
  const page = context.pages()[0] || (await context.newPage());
  return {
    context,
    page,
    profile: dir,
    problems,
    // Lets a test expect one kind of console error (a refused download, say).
    allow(pattern) {
      for (let i = problems.length - 1; i >= 0; i--) if (pattern.test(problems[i])) problems.splice(i, 1);
    },
    async close({ keepProfile = false } = {}) {
      await context.close().catch(() => {});
      if (!keepProfile) fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}
