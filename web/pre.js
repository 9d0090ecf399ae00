// Part of polypod.js, run before the runtime starts: the save folder lives in the browser's
// IndexedDB (IDBFS) and is read in before main(); the game's saves are copied back out by
// Module.polypodFlush, which the engine calls after every save and when the page is hidden.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  ENV["XDG_DATA_HOME"] = "/data";
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  if (Module["polypodScript"] !== undefined) {
    FS.mkdir("/script");
    FS.writeFile("/script/input.txt", Module["polypodScript"]);
  }
  addRunDependency("polypod-save");
  FS.syncfs(true, function (error) {
    if (error)
      console.error("E save: cannot read the browser's storage: " + error);
    removeRunDependency("polypod-save");
  });
});

(function () {
  // One copy at a time; a save during a copy is taken by one more copy after it.
  var copying = false;
  var again = false;
  Module["polypodFlush"] = function flush() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error)
        console.error("E save: cannot write the browser's storage: " + error);
      if (Module["onPolypodSaved"])
        Module["onPolypodSaved"](!error);
      if (again) {
        again = false;
        flush();
      }
    });
  };
})();
