// Times the making of daily stages in headless Chromium, in the page's own worker
// (lumenshot-daily.js from build/web): node daily-times.mjs FROM DAYS [LANES] [--cold]
// prints a line a date: the date, the MD5 of its document, the seconds its making took in the
// worker, the candidates tried, and the seconds from the page's request to the document.
// LANES workers (default 1) share the dates, each on its own; --cold starts a new worker for
// every date, as the game does (its start is then part of the last figure). --dir DIR serves
// DIR in place of build/web; --workers A.js,B.js makes every date with each in turn (a sixth
// column names which), so two builds are timed interleaved on the same machine state. The worker
// shares a date's candidates among lanes of its own as it does for the page (up to 4, one core
// left over); --pool N asks for N lanes (1: the worker alone).
import { createHash } from 'node:crypto';
import { serve, launch } from './browser.mjs';

const argv = process.argv.slice(2);
const option = (name) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv.splice(i, 2)[1] : undefined;
};
const dir = option('--dir');
const pool = option('--pool');
const scripts = (option('--workers') || 'lumenshot-daily.js').split(',');
const cold = argv.includes('--cold');
const args = argv.filter((a) => a !== '--cold');
const [from, days, lanes = '1'] = args;
if (!/^\d{4}-\d\d-\d\d$/.test(from || '') || !(Number(days) > 0)) {
  console.error('usage: node daily-times.mjs YYYY-MM-DD DAYS [LANES] [--cold]');
  process.exit(2);
}
const dates = [];
for (let i = 0; i < Number(days); i++) {
  const d = new Date(`${from}T00:00:00Z`);
  d.setUTCDate(d.getUTCDate() + i);
  dates.push(d.toISOString().slice(0, 10));
}

const server = await serve(dir ? { dir } : {});
const browser = await launch();
try {
  const { page } = browser;
  await page.route(`${server.url}daily-times`, (r) => r.fulfill({ contentType: 'text/html', body: '<!doctype html><title>daily</title>' }));
  await page.goto(`${server.url}daily-times`);
  await page.exposeFunction('lumenDone', (text) => {
    const m = JSON.parse(text);
    const sum = createHash('md5').update(m.doc).digest('hex');
    console.log(`${m.date} ${sum} ${m.seconds.toFixed(3)} ${m.candidates} ${m.wall.toFixed(3)}${scripts.length > 1 ? ` ${m.script}` : ''}`);
  });
  await page.evaluate(async ({ dates, lanes, cold, scripts, pool }) => {
    let next = 0;
    const lane = async () => {
      const workers = scripts.map(() => null);
      while (next < dates.length) {
        const date = dates[next++];
        for (let w = 0; w < scripts.length; w++) {
          if (!workers[w] || cold) {
            if (workers[w]) workers[w].terminate();
            workers[w] = new Worker(scripts[w]);
          }
          const worker = workers[w];
          const t0 = performance.now();
          const made = await new Promise((done) => {
            worker.onmessage = (e) => { if (typeof e.data.doc === 'string') done(e.data); };
            worker.onerror = (e) => done({ doc: '', candidates: 0, seconds: 0, error: e.message });
            worker.postMessage(pool ? { make: date, lanes: pool } : date);
          });
          await window.lumenDone(JSON.stringify({ date, ...made, wall: (performance.now() - t0) / 1000, script: scripts[w] }));
        }
      }
      workers.forEach((w) => w && w.terminate());
    };
    await Promise.all(Array.from({ length: lanes }, lane));
  }, { dates, lanes: Number(lanes), cold, scripts, pool: pool ? Number(pool) : 0 });
} finally {
  await browser.close();
  await server.close();
}
