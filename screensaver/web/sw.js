// The page's service worker: after the first visit every file of the page is
// in a cache named after this build, so the page opens with no network and
// installs as an app. The build stamps the version and the list of files
// (finish_page.py); a new build is a new worker, which fills its own cache
// and drops the older ones once it takes over.
'use strict';
const version = '__ZELVATO_VERSION__';
const files = __ZELVATO_FILES__;
const cacheName = 'zelvato-' + version;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    return cache.addAll(files);
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.startsWith('zelvato-') && name !== cacheName;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// The page's own files from the cache (the address's query, such as ?seed=,
// does not name another file; the folder is its index.html); anything else,
// and a file missing from the cache, from the network.
self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (name === '') name = 'index.html';
  if (name === null || files.indexOf(name) < 0) return;
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(name).then(function (cached) {
      return cached || fetch(request);
    });
  }));
});
