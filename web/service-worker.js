// Keeps the game's files in the browser so a second visit starts without the network. The build
// (web/finish_build.py) writes in the list of files and a version made from their bytes: a new build
// is a new worker, which fetches the new files into a cache of its own and drops the old caches once
// it takes over. Until then the old build keeps running from its cache, whole.
"use strict";
const VERSION = "@VERSION@";
const FILES = "@FILES@";
const CACHE = "ballstream-" + VERSION;
const PAGE = FILES[0];

self.addEventListener("install", (event) => {
  // "no-cache": revalidate with the server, never take a stale copy from the HTTP cache into ours.
  event.waitUntil(
    caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("ballstream-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page opens with a query (?scene=Demo): any visit to it is the one cached page.
  const isPage = request.mode === "navigate" || url.pathname.endsWith("/" + PAGE);
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => (isPage ? cache.match(PAGE) : cache.match(request, { ignoreSearch: true })))
      .then((hit) => hit || fetch(request)));
});
