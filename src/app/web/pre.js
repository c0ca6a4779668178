// The page's side of the game, run before main: the data folder kept in IndexedDB, the
// settings.ini served beside the page, log lines into the console by their level, sound opened
// and woken by the first touch (browsers start audio only after one), and a hidden page told to
// the game at once (the browser stops drawing frames for it, so the game would hear it only on
// return), a phone turned on its side, and the screen kept awake during play.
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

// The game's WebGL canvas keeps its drawing buffer between frames, so a resting frame need draw
// only the corner that changed (the game asks whether it was kept: Module.lumenKeepsFrame). The
// game draws flat pictures in order and never tests depth, so the canvas has no depth buffer
// (less to make at the start and to keep per frame).
// The renderer compiles all its shaders as it starts and asks after each whether it compiled,
// and every such question waits for the compiler: the page would stall there at its start.
// The answer is taken as yes; a shader that did not compile still fails its program's link,
// which is asked for at the program's first use and reported as before.
(function () {
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    if (this.id !== 'canvas' || !/^(webgl|experimental-webgl)/.test(type)) return getContext.apply(this, arguments);
    var ctx = getContext.call(this, type, Object.assign({}, attributes || {}, { preserveDrawingBuffer: true, depth: false }));
    if (ctx && ctx.getContextAttributes) Module.lumenKeepsFrame = !!(ctx.getContextAttributes() || {}).preserveDrawingBuffer;
    if (ctx && !ctx.lumenAsksLater) {
      ctx.lumenAsksLater = true;
      var shaderParameter = ctx.getShaderParameter;
      ctx.getShaderParameter = function (shader, name) {
        return name === ctx.COMPILE_STATUS && !ctx.isContextLost() ? true : shaderParameter.apply(ctx, arguments);
      };
    }
    return ctx;
  };
})();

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
    if (!Module.SDL2 || !Module.SDL2.audioContext) Module.ccall('lumen_open_sound', null, [], []);
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, wakeSound, { capture: true, passive: true });
  });
  // A resting game's loop waits for its next frame; whatever the player does brings it back at
  // once (the game itself sees the event through SDL).
  function wake() { Module.ccall('lumen_wake', null, [], []); }
  ['pointerdown', 'pointermove', 'pointerup', 'touchstart', 'touchmove', 'touchend', 'mousedown', 'mousemove',
    'mouseup', 'wheel', 'keydown', 'keyup'].forEach(function (type) {
    document.addEventListener(type, wake, { capture: true, passive: true });
  });
  window.addEventListener('resize', wake);

  // The game waits while the page is hidden or the phone is on its side (the page's prompt
  // to turn it is over the game); either ending, with the other not holding, resumes it.
  var sideways = window.matchMedia('(orientation: landscape) and (max-height: 500px)');
  function away() { return document.hidden || sideways.matches; }
  function tell() { Module.ccall('lumen_background', null, ['number'], [away() ? 1 : 0]); }
  document.addEventListener('visibilitychange', tell);
  sideways.addEventListener('change', tell);
  if (sideways.matches) tell();
  // A stage in play keeps the screen on; the menus and a paused game let it sleep. The browser
  // drops the lock when the page is hidden, so it is asked for again once play is back.
  var lock = null, asking = false;
  setInterval(function () {
    var wanted = !away() && Module.ccall('lumen_in_play', 'number', [], []) === 1;
    if (wanted && !lock && !asking && navigator.wakeLock) {
      asking = true;
      navigator.wakeLock.request('screen').then(function (l) {
        lock = l;
        l.addEventListener('release', function () { if (lock === l) lock = null; });
      }).catch(function () {}).then(function () { asking = false; });
    } else if (!wanted && lock) {
      var l = lock;
      lock = null;
      l.release().catch(function () {});
    }
  }, 1000);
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
