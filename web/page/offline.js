// offline.js -- the service worker that keeps the site, so that the page opens without a server
//
// The build writes the site's version (a hash of every file below) and the list of files
// into this file, so a rebuilt site is a new worker: the browser installs it at the next
// visit, and the install keeps every file the page can load, for both programs and the
// solver, in a cache of that version; the old version's cache goes once the new one is
// whole. The page registers the worker after its first frame, so none of this delays it.
//
// Network first for the page itself, so that a rebuilt site is never hidden behind an old
// copy, and the kept copy only when the network fails.
'use strict';

const VERSION = '@KORVEX_SITE_VERSION@';
const FILES = @KORVEX_SITE_FILES@;
const KEPT = 'korvex-' + VERSION;

// All or nothing (addAll): a site that cannot be kept whole keeps the version before.
self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(KEPT).then(function (cache) {
    return cache.addAll(FILES.map(function (file) { return new Request(file, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

// The navigation's request starts while the worker wakes up, not after.
self.addEventListener('activate', function (event) {
  event.waitUntil(Promise.all([
    self.registration.navigationPreload ? self.registration.navigationPreload.enable() : null,
    caches.keys().then(function (names) {
      return Promise.all(names.filter(function (name) {
        return name.indexOf('korvex') === 0 && name !== KEPT;
      }).map(function (name) { return caches.delete(name); }));
    }),
    self.clients.claim(),
  ]));
});

// When the page itself has just come over the network, its other files are left to the
// browser alone: a request the worker does not take costs next to nothing, one it takes
// costs a round through the worker. After a page from the kept copy, the worker takes
// them all.
const TRUST_NETWORK_FOR = 30000;
let networkUpAt = -Infinity;

// Any page address (?program=..., &moves=...) is the one page. A file that was not kept is
// a failed request, never the page in its place, so that the page can name it.
function fromKept(request) {
  return caches.open(KEPT).then(function (cache) {
    return cache.match(request.mode === 'navigate' ? 'index.html' : request,
                       { ignoreSearch: true });
  }).then(function (kept) {
    return kept || new Response('not kept for offline use', {
      status: 404, headers: { 'Content-Type': 'text/plain; charset=utf-8' } });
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
