// The offline copy of the game. Every file of one build is kept under a cache
// named for that build; a new build is fetched whole into its own cache while
// the old one keeps serving, and only once it is complete does it replace the
// old one, so a game is never half old and half new.
'use strict';

const VERSION = '__BUILD_VERSION__';
const FILES = __BUILD_FILES__;
const PREFIX = 'ambulance-crew-';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      // 'no-cache' asks the server again (a cheap "not modified" for what
      // the page has just downloaded), so no stale file slips in.
      const requests = ['./', ...FILES].map((file) => new Request(file, { cache: 'no-cache' }));
      await cache.addAll(requests);
    } catch (e) {
      // A half-filled cache is never used: drop it and let the old one serve.
      await caches.delete(CACHE);
      throw e;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n)));
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page's own address carries the game's options (?scene=...).
    const hit = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
    return hit || fetch(request);
  })());
});
