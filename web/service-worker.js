// Keeps the game's files in the browser's cache, so that it starts with no network once it has
// loaded: the files are fetched into a cache named after this build when the worker installs,
// served from it first, and the caches of other builds are dropped when this one takes over.
// The build writes the version below (a hash of the page's files), so a new build installs anew.
'use strict';

const version = '@FIELDOPS_PAGE_VERSION@';
const cacheName = `fieldops-${version}`;
const files = [
  './', 'index.html', 'page.js', 'fieldops.js', 'fieldops.wasm', 'fieldops.data',
  'manifest.webmanifest', '192x192/apps/fieldops.png', '512x512/apps/fieldops.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('fieldops-') && name !== cacheName)
      .map((name) => caches.delete(name)))).then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((cached) =>
      cached || fetch(event.request))));
});
