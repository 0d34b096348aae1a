// offline.js -- the service worker that keeps the site, so that the page opens without a server
//
// Network first, so that a rebuilt site is never hidden behind an old copy; whatever came
// over the network is kept, and served when the network fails. The page itself keeps its
// own files and its program's once the puzzle is on screen (the worker controls a page
// only from its second load on).
'use strict';

const KEPT = 'korvex-site';

self.addEventListener('install', function () {
  self.skipWaiting();
});

// The navigation's request starts while the worker wakes up, not after.
self.addEventListener('activate', function (event) {
  event.waitUntil(Promise.all([
    self.registration.navigationPreload ? self.registration.navigationPreload.enable() : null,
    self.clients.claim(),
  ]));
});

// A response is written again only when the file has changed since it was kept: the
// server's Last-Modified tells, and most loads then write nothing.
function keep(request, response) {
  return caches.open(KEPT).then(function (cache) {
    return cache.match(request).then(function (kept) {
      const modified = response.headers.get('Last-Modified');
      if (kept && modified && kept.headers.get('Last-Modified') === modified) return;
      return cache.put(request, response);
    });
  });
}

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  const fromNetwork = Promise.resolve(event.preloadResponse).then(function (preloaded) {
    return preloaded || fetch(request);
  });
  event.respondWith(fromNetwork.then(function (response) {
    if (response.ok) event.waitUntil(keep(request, response.clone()));
    return response;
  }, function () {
    // Any page address (?program=..., &moves=...) is the one page.
    return caches.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || caches.match('index.html');
    });
  }));
});
