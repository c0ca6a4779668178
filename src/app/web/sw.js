// The offline copy: every file of this build (fingerprint @BUILD@) kept in a cache of its own.
// A new build is a new fingerprint, so the browser installs this worker afresh, takes over at
// once and drops the older copies; the next start runs the new build.
'use strict';
const CACHE = 'lumenshot-@BUILD@';
const FILES = [
@FILES@];

// The game's own large files; on a first visit the page loads them through this worker.
const GAME = ['./lumenshot.js', './lumenshot.wasm', './lumenshot.data'];
const path = (f) => new URL(f, self.location).pathname;
const KEPT = new Set(FILES.map(path));

// A new build over an older copy takes over only with all of its files in hand. A first visit
// copies the page's small files; the game's large ones are kept as the page loads them.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => {
      const first = !keys.some((k) => k.startsWith('lumenshot-') && k !== CACHE);
      const wanted = first ? FILES.filter((f) => !GAME.includes(f)) : FILES;
      // A first visit takes what the page has just loaded from the browser's cache; a new build
      // asks the server about every file, so no older one slips into its copy.
      const mode = first ? 'default' : 'no-cache';
      return caches.open(CACHE).then((c) => c.addAll(wanted.map((f) => new Request(f, { cache: mode }))));
    })
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('lumenshot-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The build's own files from the copy (one missing is fetched and kept). settings.ini from the network, so a changed one counts at
// the next start; its last copy answers when there is no network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  if (url.pathname.endsWith('/settings.ini')) {
    event.respondWith(fetch(event.request)
      .then((answer) => {
        if (answer.ok) {
          const copy = answer.clone();
          event.waitUntil(caches.open(CACHE).then((c) => c.put(url.pathname, copy)));
        }
        return answer;
      })
      .catch(() => caches.open(CACHE).then((c) => c.match(url.pathname))
        .then((hit) => hit || new Response('', { status: 404 }))));
    return;
  }
  event.respondWith(caches.open(CACHE).then((c) => c.match(event.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(event.request).then((answer) => {
      if (answer.status === 200 && KEPT.has(url.pathname)) {
        const copy = answer.clone();
        event.waitUntil(c.put(url.pathname, copy));
      }
      return answer;
    }))));
});
