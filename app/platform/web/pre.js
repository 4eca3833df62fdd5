// Runs before the game's main: where its files live in the page, and its saves in IndexedDB.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.MECHSHIFT_DATA = '/data';
  ENV.XDG_DATA_HOME = '/saves';
  ENV.XDG_STATE_HOME = '/tmp/state';
  ENV.XDG_CACHE_HOME = '/tmp/cache';
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  // main waits until the saves are back from IndexedDB.
  addRunDependency('mechshift-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('saves: cannot read them from IndexedDB: ' + err);
    removeRunDependency('mechshift-saves');
  });
});

// Copies the saves to IndexedDB: one copy at a time, a change made meanwhile copied when it ends.
(function () {
  var copying = false, again = false;
  Module.mechshiftSyncSaves = function () {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.error('saves: cannot write them to IndexedDB: ' + err);
      if (again) { again = false; Module.mechshiftSyncSaves(); }
    });
  };
})();

// Flags for the game come from the address: mechshift.html?arg=--level&arg=2
if (typeof location !== 'undefined') {
  Module.arguments = new URLSearchParams(location.search).getAll('arg');
}

// The running game, asked by the page's script: a button's rectangle in the canvas's CSS pixels
// (null when it is not on screen), and a saved number.
Module.mechshiftButtonRect = function (name) {
  if (!runtimeInitialized) return null;
  var at = ccall('mechshift_button_rect', 'number', ['string'], [name]);
  if (!at) return null;
  var f = HEAPF32.subarray(at >> 2, (at >> 2) + 4);
  var box = Module.canvas.getBoundingClientRect();
  return { x: box.left + f[0] * box.width, y: box.top + f[1] * box.height,
           width: f[2] * box.width, height: f[3] * box.height };
};
Module.mechshiftSavedInt = function (key, fallback) {
  if (!runtimeInitialized) return fallback;
  return ccall('mechshift_saved_int', 'number', ['string', 'number'], [key, fallback]);
};
