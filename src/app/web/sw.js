// The offline copy: every file of this build (fingerprint @BUILD@) kept in a cache of its own.
// A new build is a new fingerprint, so the browser installs this worker afresh, takes over at
// once and drops the older copies; the next start runs the new build.
'use strict';
const CACHE = 'lumenshot-@BUILD@';
const FILES = [
@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('lumenshot-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The build's own files from the copy; anything else (settings.ini) from the network only.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin || url.pathname.endsWith('/settings.ini')) return;
  event.respondWith(caches.open(CACHE).then((c) => c.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
