// Runs inside the game's module before main: the save folder is IndexedDB's
// (read in before the game starts), and a script named by the page is
// fetched into the file system where --script finds it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("kd-saves");
  // A folder that could not be read starts the game as a new player, and
  // its saves must then never reach IndexedDB over the old ones: the frame
  // loop keeps its copies off for this page (kdLoadFailed). An open that
  // errors later, not at once, never calls back here, so no answer in a
  // while counts as failed too. Nothing stored (a first visit) is no error.
  var answered = false;
  var read = function (err) {
    if (answered) return;
    answered = true;
    clearTimeout(late);
    if (err) {
      console.warn("saves not read from IndexedDB: " + (err.name || "") + " " + (err.message || err));
      Module.kdLoadFailed = true;
    }
    removeRunDependency("kd-saves");
  };
  var late = setTimeout(function () { read("no answer in 8 s"); }, 8000);
  try {
    FS.syncfs(true, read);
  } catch (e) {
    read(e);
  }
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
