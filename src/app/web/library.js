// JavaScript the game links in: SDL's Web Audio output calls two of Emscripten's library helpers
// from its inline JavaScript, which the linker cannot see; naming them here keeps them.
mergeInto(LibraryManager.library, {
  lumen_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  lumen_keep_sdl_helpers: function () {},

  // The daily stage made in a worker of its own (lumenshot-daily.js beside the page): a job's
  // messages land in its entry, which the game polls between frames.
  $lumenDailyJobs: {next: 0},
  lumen_daily_start__deps: ['$lumenDailyJobs'],
  lumen_daily_start: function (date) {
    var id = ++lumenDailyJobs.next;
    var job = lumenDailyJobs[id] = {progress: 0, doc: null, worker: null};
    try {
      job.worker = new Worker('lumenshot-daily.js');
      job.worker.onmessage = function (e) {
        if (typeof e.data.progress === 'number') job.progress = e.data.progress;
        if (typeof e.data.doc === 'string') {
          job.doc = e.data.doc;
          job.worker.terminate();
        }
      };
      job.worker.onerror = function (e) {
        console.error('[error] daily: the stage maker failed (' + (e.message || 'no worker') + ')');
        job.doc = '';
      };
      job.worker.postMessage(UTF8ToString(date));
    } catch (e) {
      console.error('[error] daily: no worker to make the stage in (' + e + ')');
      job.doc = '';
    }
    return id;
  },
  lumen_daily_progress__deps: ['$lumenDailyJobs'],
  lumen_daily_progress: function (id) { return lumenDailyJobs[id] ? lumenDailyJobs[id].progress : 1; },
  // The document once made (the caller frees it), else 0.
  lumen_daily_document__deps: ['$lumenDailyJobs'],
  lumen_daily_document: function (id) {
    var job = lumenDailyJobs[id];
    return job && job.doc !== null ? allocateUTF8(job.doc) : 0;
  },
  lumen_daily_end__deps: ['$lumenDailyJobs'],
  lumen_daily_end: function (id) {
    var job = lumenDailyJobs[id];
    if (job && job.worker) job.worker.terminate();
    delete lumenDailyJobs[id];
  },
});
