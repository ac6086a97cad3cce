#!/usr/bin/env node
// Puts the page into a web build: copies web/page/ into OUT (the folder that
// already holds the game's ambulance-crew.js/.wasm/.data), draws the home
// screen icons from the game's own art, and fills in the build's version and
// file list.  Usage: node web/stage.mjs OUT
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..');
const pageDir = path.join(here, 'page');
const sprites = path.join(root, 'assets', 'sprites');

const out = process.argv[2];
if (!out || process.argv.length > 3) {
  console.error('usage: node web/stage.mjs OUT');
  process.exit(2);
}
if (!fs.existsSync(out)) {
  console.error(`web/stage.mjs: ${out} does not exist (build the game for the web first)`);
  process.exit(2);
}

// The page's files, and the two pictures of the game it shows while loading.
fs.cpSync(pageDir, out, { recursive: true });
fs.mkdirSync(path.join(out, 'art'), { recursive: true });
fs.copyFileSync(path.join(sprites, 'logo_ambulance.svg'), path.join(out, 'art', 'logo.svg'));
fs.copyFileSync(path.join(sprites, 'ambulance_1.svg'), path.join(out, 'art', 'ambulance.svg'));

// ---- Icons ---------------------------------------------------------------
// The logo (the ambulance in its yellow burst) on the sky, drawn at every
// size a home screen asks for. "any" icons are a rounded tile; maskable and
// Apple's are full-bleed squares that the system rounds itself, with the art
// inside the middle 80% circle a mask may keep.
const logo = fs.readFileSync(path.join(sprites, 'logo_ambulance.svg'), 'utf8');
const logoInner = logo.replace(/^[\s\S]*?<svg[^>]*>/, '').replace(/<\/svg>\s*$/, '');
// The burst is a circle of radius 350 round (512, 394) in the logo's 1024x768.
const logoBox = '162 44 700 700';

function iconSvg(kind) {
  const S = 512;
  const tile = kind === 'any'
    ? `<rect x="12" y="12" width="488" height="488" rx="104" fill="#81D4FA" stroke="#263238" stroke-width="10"/>
       <path d="M 17 380 H 495 V 396 Q 495 495 396 495 H 116 Q 17 495 17 396 Z" fill="#8BC34A"/>
       <rect x="12" y="12" width="488" height="488" rx="104" fill="none" stroke="#263238" stroke-width="10"/>`
    : `<rect width="512" height="512" fill="#81D4FA"/><rect y="380" width="512" height="132" fill="#8BC34A"/>`;
  // Width of the art: the tile's inside for "any", the safe circle for the rest.
  const w = kind === 'any' ? 420 : kind === 'maskable' ? 390 : 430;
  const x = (S - w) / 2;
  const y = (S - w) / 2;
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${S}" height="${S}" viewBox="0 0 ${S} ${S}">
${tile}
<svg x="${x}" y="${y}" width="${w}" height="${w}" viewBox="${logoBox}" overflow="visible">${logoInner}</svg>
</svg>`;
}

const icons = [
  ...[48, 72, 96, 144, 192, 512].map((n) => ({ kind: 'any', size: n, file: `icon-${n}.png` })),
  ...[192, 512].map((n) => ({ kind: 'maskable', size: n, file: `maskable-${n}.png` })),
  ...[152, 167, 180].map((n) => ({ kind: 'apple', size: n, file: `apple-touch-icon-${n}.png` })),
];
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'ambulance-crew-icons-'));
try {
  fs.mkdirSync(path.join(out, 'icons'), { recursive: true });
  for (const kind of ['any', 'maskable', 'apple']) fs.writeFileSync(path.join(tmp, `${kind}.svg`), iconSvg(kind));
  for (const icon of icons) {
    const args = ['-w', String(icon.size), '-h', String(icon.size), '-o', path.join(out, 'icons', icon.file)];
    if (icon.kind === 'apple') args.push('-b', '#81D4FA');  // no transparency on Apple's
    args.push(path.join(tmp, `${icon.kind}.svg`));
    try {
      execFileSync('rsvg-convert', args, { stdio: ['ignore', 'ignore', 'inherit'] });
    } catch (e) {
      console.error(`web/stage.mjs: rsvg-convert failed (${e.message}); it comes with librsvg2-bin (scripts/deps web)`);
      process.exit(1);
    }
  }
  fs.copyFileSync(path.join(out, 'icons', 'apple-touch-icon-180.png'), path.join(out, 'apple-touch-icon.png'));
  fs.copyFileSync(path.join(out, 'icons', 'icon-48.png'), path.join(out, 'favicon.png'));
} finally {
  fs.rmSync(tmp, { recursive: true, force: true });
}

// ---- Version and file list -------------------------------------------------
function listFiles(dir, prefix = '') {
  const files = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const rel = prefix ? `${prefix}/${entry.name}` : entry.name;
    if (entry.isDirectory()) files.push(...listFiles(path.join(dir, entry.name), rel));
    else if (entry.isFile()) files.push(rel);
  }
  return files;
}
const files = listFiles(out).sort();
for (const required of ['ambulance-crew.js', 'ambulance-crew.wasm', 'ambulance-crew.data', 'index.html', 'sw.js']) {
  if (!files.includes(required)) {
    console.error(`web/stage.mjs: ${required} is missing from ${out}`);
    process.exit(1);
  }
}
// The version covers every byte of every file (the page's before the words
// below are filled in), so any change anywhere makes a new offline copy.
const hash = createHash('sha256');
for (const file of files) {
  hash.update(file + '\0');
  hash.update(fs.readFileSync(path.join(out, file)));
  hash.update('\0');
}
const version = hash.digest('hex').slice(0, 16);
const sizes = {};
for (const file of ['ambulance-crew.wasm', 'ambulance-crew.data']) sizes[file] = fs.statSync(path.join(out, file)).size;

const pageFiles = listFiles(pageDir).filter((f) => /\.(js|html|json|webmanifest)$/.test(f));
for (const file of pageFiles) {
  const target = path.join(out, file);
  const text = fs.readFileSync(target, 'utf8')
    .replaceAll('__BUILD_VERSION__', version)
    .replaceAll('__BUILD_FILES__', JSON.stringify(files))
    .replaceAll('__BUILD_SIZES__', JSON.stringify(sizes));
  fs.writeFileSync(target, text);
}
console.log(`web page staged in ${out}: version ${version}, ${files.length} files`);
