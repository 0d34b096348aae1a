// offline.js -- the service worker that keeps the site, so that the page opens without a server
//
// Network first, so that a rebuilt site is never hidden behind an old copy; whatever came
// over the network is kept, and served when the network fails. At install it keeps the
// page, the manifest and the program the page runs (offline.js?program=NAME); a page of
// the other program registers the worker again, which then keeps that one too.
'use strict';

const KEPT = 'korvex-site';

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(KEPT).then(function (cache) {
    const program = new URL(location.href).searchParams.get('program');
    const files = ['index.html', 'manifest.webmanifest'];
    if (program) files.push(program + '.js', program + '.wasm');
    return cache.addAll(files);
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      const copy = response.clone();
      caches.open(KEPT).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }, function () {
    // Any page address (?program=..., &moves=...) is the one page.
    return caches.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || caches.match('index.html');
    });
  }));
});
