// The page's side of the game, run before main: the data folder kept in IndexedDB, the
// settings.ini served beside the page, log lines into the console by their level, sound woken
// by the first touch (browsers start audio only after one), and a hidden page told to the game
// at once (the browser stops drawing frames for it, so the game would hear it only on return).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('lumen-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('lumenshot: saved progress could not be read (' + err + '); starting without it');
    removeRunDependency('lumen-data');
  });
  // Stage documents a test handed the page (window.lumenStages, name -> text), played with
  // ?stages in place of the shipped ones.
  if (window.lumenStages) {
    FS.mkdir('/stages');
    Object.keys(window.lumenStages).forEach(function (name) {
      FS.writeFile('/stages/' + name, window.lumenStages[name]);
    });
  }
  FS.mkdir('/page');
  addRunDependency('lumen-settings');
  fetch('settings.ini', { cache: 'no-store' })
    .then(function (r) { return r.ok ? r.text() : null; })
    .then(function (text) { if (text !== null) FS.writeFile('/page/settings.ini', text); })
    .catch(function () {})
    .then(function () { removeRunDependency('lumen-settings'); });
});

Module.print = function (line) { console.log(line); };
Module.printErr = function (line) {
  if (line.startsWith('[error]')) console.error(line);
  else if (line.startsWith('[warn]')) console.warn(line);
  else console.log(line);
};

// One copy to IndexedDB at a time; a copy asked for meanwhile follows it. Each copy is one
// IndexedDB transaction, so a tab closed during it keeps the previous copy whole.
Module.lumenStore = (function () {
  var busy = false, again = false;
  function run() {
    busy = true;
    again = false;
    FS.syncfs(false, function (err) {
      if (err) console.warn('lumenshot: progress could not be stored in the browser (' + err + ')');
      busy = false;
      if (again) run();
    });
  }
  return function () { if (busy) again = true; else run(); };
})();

Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  function wakeSound() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, wakeSound, { capture: true, passive: true });
  });
  document.addEventListener('visibilitychange', function () {
    Module.ccall('lumen_background', null, ['number'], [document.hidden ? 1 : 0]);
  });
  // A shared link followed in an open page changes only its fragment; the game reads it.
  window.addEventListener('hashchange', function () {
    Module.ccall('lumen_open_fragment', null, ['string'], [location.hash.slice(0, 65536)]);
  });
  // A stage code pasted on home plays it; the page's canvas has no text field to take it.
  document.addEventListener('paste', function (e) {
    var text = e.clipboardData ? e.clipboardData.getData('text') : '';
    if (text) Module.ccall('lumen_paste', null, ['string'], [text.slice(0, 65536)]);
  });
});
