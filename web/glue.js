// The page around the game (pelora.js): its file system, its command line and what it tells
// the page. The saved game lives in the browser's IndexedDB (IDBFS mounted at /save); the game
// asks for a sync after each save it commits. Query parameters:
//   ?script=FILE   play that script (same origin) as the desktop's --script does
//   ?lang=CODE     the system language (default: the browser's)
//   ?window=WxH    the game's window size (default: the browser window's)
// window.pelora.state is "loading", "running", then "done" (with .status, the exit status)
// once the game has stopped and its last save is on disk; tests wait for it. window.pelora.log
// keeps the game's last log lines, .titleAt the time (performance.now()) of the title's first frame.
"use strict";
(function () {
  var params = new URLSearchParams(location.search);
  var loading = document.getElementById("loading");
  var pelora = (window.pelora = { state: "loading", status: null, log: [] });
  var syncing = false, again = false, waiters = [];

  function line(text) {
    // The time from opening the page to the title's first frame (tests print it).
    if (pelora.titleAt === undefined && / PL00_TitleScene loaded/.test(text)) {
      pelora.titleAt = null;
      requestAnimationFrame(function () { pelora.titleAt = performance.now(); });
    }
    pelora.log.push(text);
    if (pelora.log.length > 2000) pelora.log.shift();
  }

  // One sync at a time; a save made during one is written by the next.
  function sync() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      if (err) line("save: IndexedDB sync failed: " + err + " (errno " + err.errno + ")");
      syncing = false;
      if (again) { again = false; sync(); return; }
      var w = waiters; waiters = [];
      w.forEach(function (f) { f(); });
    });
  }
  function whenSynced(f) { if (syncing) waiters.push(f); else f(); }

  function language() {
    var l = (params.get("lang") || navigator.language || "en");
    if (/^zh-(tw|hk|hant)/i.test(l)) return "zh-Hant";
    if (/^zh/i.test(l)) return "zh-Hans";
    var known = ["ja", "en", "ko", "pt", "ru", "es", "ar", "de", "fr", "it"];
    var base = l.split("-")[0].toLowerCase();
    return known.indexOf(base) >= 0 ? base : "en";
  }

  var base = location.href.replace(/[?#].*$/, "").replace(/[^/]*$/, "");
  var args = ["--data-dir", "/save/pelora", "--cache-dir", "/cache/pelora",
              "--content-url", base + "content/", "--lang", language()];
  // The game's window is the browser's (a test names a fixed one: ?window=450x800).
  var size = params.get("window") || Math.max(100, innerWidth) + "x" + Math.max(100, innerHeight);
  args.push("--window", size);
  var script = params.get("script");

  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: args,
    print: function (t) { line(t); console.log(t); },
    printErr: function (t) { line(t); console.warn(t); },
    setStatus: function (t) { if (t) loading.textContent = t.replace(/\(.*\)/, "").trim() || "Loading…"; },
    preRun: [function () {
      FS.mkdir("/save");
      FS.mkdir("/shots");  // where a script's screenshot lines write, for tests to read
      FS.mount(IDBFS, {}, "/save");
      addRunDependency("save");
      FS.syncfs(true, function (err) {
        if (err) line("save: cannot read the saved game from IndexedDB: " + err);
        removeRunDependency("save");
      });
      if (script) {
        // The script file from the same origin, read before the game starts.
        addRunDependency("script");
        fetch(new URL(script, base)).then(function (r) {
          if (!r.ok) throw new Error("HTTP " + r.status);
          return r.text();
        }).then(function (text) {
          FS.writeFile("/script.txt", text);
          args.push("--script", "/script.txt");
          removeRunDependency("script");
        }, function (err) {
          line("pelora: cannot read the script " + script + ": " + err);
          removeRunDependency("script");
        });
      }
    }],
    onRuntimeInitialized: function () { pelora.state = "running"; loading.classList.add("gone"); }
  };

  // Called by the game (src/platform/web): after a committed save, and when it stops.
  pelora.saved = sync;
  pelora.finished = function (status) {
    sync();
    whenSynced(function () { pelora.status = status; pelora.state = "done"; });
  };
  // Leaving the page: whatever the last save wrote goes to IndexedDB.
  addEventListener("pagehide", function () { if (window.FS) sync(); });
})();
