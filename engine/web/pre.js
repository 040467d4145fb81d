// Runs inside the game's module before main: the save folder is IndexedDB's
// (read in before the game starts), and a script named by the page is
// fetched into the file system where --script finds it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("kd-saves");
  FS.syncfs(true, function (err) {
    // The game then runs with saves kept in memory only, and says so when
    // writing them fails to persist.
    if (err) console.warn("saves not read from IndexedDB: " + err);
    removeRunDependency("kd-saves");
  });
  if (Module.kdScriptUrl) {
    addRunDependency("kd-script");
    fetch(Module.kdScriptUrl, {cache: "no-store"})
      .then(function (r) {
        if (!r.ok) throw new Error("HTTP " + r.status);
        return r.text();
      })
      .then(function (text) { FS.writeFile("/script.txt", text); })
      .catch(function (e) { console.error("script " + Module.kdScriptUrl + ": " + e); })
      .finally(function () { removeRunDependency("kd-script"); });
  }
});
