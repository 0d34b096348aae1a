// offline.js -- the service worker that keeps the site, so that the page opens without a server
//
// Network first, so that a rebuilt site is never hidden behind an old copy, and the
// kept copy only when the network fails. The worker only reads: the page keeps its own
// files and its program's (the worker controls a page only from its second load on), and
// writing nothing here keeps every load as fast as without a worker.
'use strict';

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

// When the page itself has just come over the network, its other files are left to the
// browser alone: a request the worker does not take costs next to nothing, one it takes
// costs a round through the worker. After a page from the kept copy, the worker takes
// them all.
const TRUST_NETWORK_FOR = 30000;
let networkUpAt = -Infinity;

function fromKept(request) {
  // Any page address (?program=..., &moves=...) is the one page.
  return caches.match(request, { ignoreSearch: true }).then(function (kept) {
    return kept || caches.match('index.html');
  });
}

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(Promise.resolve(event.preloadResponse).then(function (preloaded) {
      return preloaded || fetch(request);
    }).then(function (response) {
      networkUpAt = Date.now();
      return response;
    }, function () {
      networkUpAt = -Infinity;
      return fromKept(request);
    }));
  } else if (Date.now() - networkUpAt > TRUST_NETWORK_FOR) {
    event.respondWith(fetch(request).catch(function () { return fromKept(request); }));
  }
});
