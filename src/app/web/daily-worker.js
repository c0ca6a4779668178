// The daily worker's side of the messages. A date (a string, or {make: date, lanes: n}) is made
// here: with cores to spare, by lanes, workers of this same script that each prove the next
// candidate not yet handed out ({candidate: date, index}); the stage is the passing candidate
// with none below it still open, the same one the worker alone keeps. Messages that come
// before the program is up wait for it.
var lumenQueue = [];
var lumenReady = false;

function lumenLanes(asked) {
  if (typeof asked === 'number' && asked >= 1) return Math.min(8, Math.floor(asked));
  var cores = (self.navigator && self.navigator.hardwareConcurrency) || 1;
  // One core stays with the page's drawing.
  return Math.max(1, Math.min(4, cores - 1));
}

function lumenMakeAlone(date) { Module.ccall('lumen_daily_make', null, ['string'], [date]); }

function lumenMake(date, asked) {
  var n = lumenLanes(asked);
  if (n < 2 || typeof Worker === 'undefined') { lumenMakeAlone(date); return; }
  var started = performance.now();
  var results = [];  // by index: the document, '' when turned away
  var low = 0;       // every candidate below is turned away
  var next = 0;      // the next to hand out
  var last = Infinity;
  var kept = Infinity;  // the lowest passing index known
  var unit = 0;
  var done = false;
  var lanes = [];
  var end = function () { lanes.forEach(function (w) { w.terminate(); }); lanes = []; done = true; };
  var alone = function (why) {
    if (done) return;
    console.error('[error] daily: ' + why + ', making the stage in one worker');
    end();
    lumenMakeAlone(date);
  };
  var hand = function (lane) {
    if (next > last || next > kept) return;
    lane.postMessage({candidate: date, index: next++});
  };
  var decided = function (lane, m) {
    last = m.last;
    unit = m.unit;
    results[m.index] = m.doc;
    if (m.doc !== '') kept = Math.min(kept, m.index);
    while (results[low] === '' && low < last) low++;
    if (typeof results[low] === 'string') {
      var doc = results[low];
      end();
      postMessage({doc: doc, candidates: low + 1, seconds: (performance.now() - started) / 1000});
      return;
    }
    postMessage({progress: Math.min(0.95, low * unit)});
    hand(lane);
  };
  try {
    for (var i = 0; i < n; i++) {
      var lane = new Worker(self.location.href);
      lane.onmessage = (function (lane) {
        return function (e) {
          if (done) return;
          if (typeof e.data.index !== 'number' || e.data.index < 0) alone('a lane was refused its candidate');
          else decided(lane, e.data);
        };
      })(lane);
      lane.onerror = function (e) { alone('a lane of the stage maker failed (' + (e.message || 'no worker') + ')'); };
      lanes.push(lane);
      hand(lane);
    }
  } catch (e) {
    alone('no lanes (' + e + ')');
  }
}

function lumenHandle(m) {
  if (m && typeof m === 'object' && typeof m.candidate === 'string') {
    Module.ccall('lumen_daily_candidate', null, ['string', 'number'], [m.candidate, m.index | 0]);
  } else if (m && typeof m === 'object') {
    lumenMake(String(m.make), m.lanes);
  } else {
    lumenMake(String(m));
  }
}

Module.onRuntimeInitialized = function () {
  lumenReady = true;
  lumenQueue.splice(0).forEach(lumenHandle);
};
self.onmessage = function (e) {
  if (lumenReady) lumenHandle(e.data);
  else lumenQueue.push(e.data);
};
