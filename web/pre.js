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

// One copy at a time; a save during a copy is taken by one more copy after it. A copy can fail
// when the database removes a file mid-copy (its log, on close): the next copy, made after it,
// sees the folder as it then is, so only a second failure in a row is reported.
Module["polypodFlush"] = (function () {
  var copying = false;
  var again = false;
  var failedOnce = false;
  return function flush() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error && !failedOnce) {
        failedOnce = true;
        again = true;
      } else if (error) {
        console.error("E save: cannot write the browser's storage: " + error);
      } else {
        failedOnce = false;
      }
      if (!error && Module["onPolypodSaved"])
        Module["onPolypodSaved"](true);
      if (again) {
        again = false;
        flush();
      }
    });
  };
})();
