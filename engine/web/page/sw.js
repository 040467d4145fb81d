// The offline copy of the game. tools/web-build names the build (a hash of
// its files) and lists the files; a new build is a new worker with a new
// cache, filled whole, that takes over once no tab runs the old build (a
// page never mixes files of two builds); the old cache goes then.
const BUILD = "kuangdong-@BUILD@";
const FILES = @FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(BUILD)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: "reload"})))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("kuangdong-") && k !== BUILD)
                                      .map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The game's own files come from the cache of the build that holds them;
// anything else (a test's script, the time service) goes to the network.
self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin || url.search) return;
  event.respondWith(
    caches.open(BUILD).then((cache) =>
      cache.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
