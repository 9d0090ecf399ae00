// Starts the game on the page: checks for WebGL 2, turns the URL's query into the game's options
// (?seed=7&script=level1.txt is --seed 7 --script ...; ?pixelratio=1 lowers the canvas's pixel
// ratio cap), shows the download progress and loads the packed content, then the game.
(function () {
  "use strict";
  const loading = document.getElementById("loading");
  const status = document.getElementById("status");
  const fill = document.getElementById("fill");
  const notice = document.getElementById("notice");

  function showNotice(text) {
    loading.style.display = "none";
    notice.textContent = text;
    notice.style.display = "flex";
  }

  const probe = document.createElement("canvas").getContext("webgl2");
  if (!probe) {
    showNotice("Polypod needs WebGL 2, which this browser does not offer. " +
               "Try a current Chrome, Firefox or Safari, or turn on hardware acceleration.");
    return;
  }

  // Every query key is an option: ?frames=600 is --frames 600, a key with no value a switch.
  const params = new URLSearchParams(location.search);
  const args = [];
  let scriptUrl = null;
  let pixelRatio = 0; // the game's own cap unless the URL lowers it
  for (const [key, value] of params) {
    if (key === "pixelratio") {
      pixelRatio = Number(value);
      continue;
    }
    if (key === "script") {
      scriptUrl = value;
      args.push("--script", "/script/input.txt");
      continue;
    }
    args.push("--" + key);
    if (value !== "")
      args.push(value);
  }

  function log(line) {
    (line.startsWith("E ") ? console.error : console.log)(line);
  }

  const Module = {
    canvas: document.getElementById("canvas"),
    arguments: args,
    print: log,
    printErr: log,
    // file_packager reports "Downloading data... (loaded/total)"; an empty status means done.
    setStatus: function (text) {
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (m) {
        fill.style.width = Math.min(100, (100 * Number(m[1])) / Number(m[2])) + "%";
        status.textContent = "Loading…";
      } else if (text === "") {
        loading.style.display = "none";
      }
    },
    onRuntimeInitialized: function () {
      loading.style.display = "none";
    },
    onAbort: function (what) {
      showNotice("Polypod stopped: " + what);
    },
    polypodMaxPixelRatio: pixelRatio,
    onPolypodExit: function (code) {
      window.polypodExitCode = code;
    },
    onPolypodSaved: function (ok) {
      window.polypodSaves = (window.polypodSaves || 0) + (ok ? 1 : 0);
    },
  };
  window.Module = Module;

  // The game's own window onto a page that is going away (bfcache, a closed tab).
  window.addEventListener("pagehide", function () {
    if (Module._polypod_page_hidden)
      Module._polypod_page_hidden();
  });

  function addScript(src) {
    return new Promise(function (resolve, reject) {
      const s = document.createElement("script");
      s.src = src;
      s.onload = resolve;
      s.onerror = function () { reject(new Error("cannot load " + src)); };
      document.body.appendChild(s);
    });
  }

  const script = scriptUrl === null ? Promise.resolve() :
    fetch(scriptUrl).then(function (r) {
      if (!r.ok)
        throw new Error("cannot load the script " + scriptUrl + ": HTTP " + r.status);
      return r.text();
    }).then(function (text) { Module.polypodScript = text; });

  script.then(function () { return addScript("polypod.data.js"); })
    .then(function () { return addScript("polypod.js"); })
    .catch(function (e) {
      console.error("E " + e.message);
      showNotice(e.message);
    });
})();
