// Numbers for the browser build, in headless Chromium on localhost (node measure.mjs [RUNS],
// after make web). Each run is a first visit in a fresh profile:
// - bytes: every body the server sent (the service worker's requests among them, which the
//   page's own count from Chromium does not see); gzip as served, then once uncompressed;
// - time from navigation to the game's first frame and to the home screen (after its 3 s logo),
//   the page as a player opens it (real-time frames), then again on a returning start from the
//   offline copy;
// - frame work (input, world tick, drawing, until the frame is handed to WebGL) during the
//   flights of the busiest shipped stage (most pieces), played by touch from its stored
//   solution with 1/60 s of game time a frame, as a 60 Hz phone steps it.
// Medians over the runs, with the machine's load average before and after.
import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import path from 'node:path';
import { root, serve, launch, call, gameSeconds, playFromHome, slotOf, throwFrom, waitShown } from './browser.mjs';

const runs = Number(process.argv[2] || 5);
const median = (v) => { const s = [...v].sort((a, b) => a - b); const n = s.length; return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };
const load = () => loadavg().map((x) => x.toFixed(1)).join(' ');
const kib = (b) => `${(b / 1024).toFixed(0)} KiB`;

// One first visit: bytes and start times. Waits for the offline copy to be complete.
async function firstVisit(compress) {
  const served = [];
  const server = await serve({ plain: !compress, onServed: (a) => served.push(a) });
  const browser = await launch();
  const { page, context } = browser;
  try {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    let pageBytes = 0;
    cdp.on('Network.loadingFinished', (e) => { pageBytes += e.encodedDataLength; });
    await page.goto(server.url);
    const at = (probe) => page.waitForFunction(probe, null, { polling: 'raf', timeout: 60000 }).then((h) => h.jsonValue());
    const firstFrame = () => typeof Module !== 'undefined' && Module.calledRun && Module.ccall('lumen_frames', 'number', [], []) > 0 && performance.now();
    const homeShown = () => Module.ccall('lumen_where', 'string', ['string'], ['BtnPlay']) !== '' && performance.now();
    const first = await at(firstFrame);
    const home = await at(homeShown);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 30000 }).catch(() => {});
    const sent = served.reduce((a, s) => a + s.bytes, 0);
    const zipped = served.filter((s) => s.coding === 'gzip').length;
    const files = [...served];
    await page.reload();
    const again = await at(firstFrame);
    const againHome = await at(homeShown);
    return { first, home, again, againHome, pageBytes, sent, answers: files.length, zipped, files };
  } finally {
    await browser.close();
    await server.close();
  }
}

// The busiest stage alone, played to its clear; the frame summary of its throws.
async function busyFlights(solution) {
  const server = await serve();
  const browser = await launch();
  const { page, context } = browser;
  try {
    const text = readFileSync(path.join(root, 'data/stages', solution.file), 'utf8');
    await page.addInitScript(([name, doc]) => { window.lumenStages = { [name]: doc }; }, [solution.file, text]);
    await page.goto(`${server.url}?frame-stats&fixed-frames&stages`);
    await playFromHome(page);
    const cdp = await context.newCDPSession(page);
    const stage = JSON.parse(text);
    const slot = slotOf(stage);
    await call(page, 'lumen_frame_restart', null, [], []);
    for (const t of solution.throws) {
      await throwFrom(page, cdp, slot, t);
      await gameSeconds(page, 5);
    }
    await waitShown(page, 'ClearUI');
    const summary = await call(page, 'lumen_frame_summary', 'string', [], []);
    const pick = (label) => {
      const m = new RegExp(`^# ${label} .*$`, 'm').exec(summary);
      return m ? m[0] : `# ${label}: none`;
    };
    const numbers = (line) => Object.fromEntries([...line.matchAll(/(\w+) ([\d.]+)/g)].map((m) => [m[1], Number(m[2])]));
    return { line: pick('flight work'), all: pick('work'), flight: numbers(pick('flight work')) };
  } finally {
    await browser.close();
    await server.close();
  }
}

const solutions = JSON.parse(readFileSync(path.join(root, 'data/solutions/solutions.json'), 'utf8')).stages;
const busiest = solutions.reduce((a, s) => (s.pieces > a.pieces ? s : a));
console.log(`load average before: ${load()} (${runs} runs)`);

const visits = [];
for (let r = 0; r < runs; ++r) {
  const v = await firstVisit(true);
  visits.push(v);
  console.log(`visit ${r + 1}: first frame ${v.first.toFixed(0)} ms, home ${v.home.toFixed(0)} ms; returning: ${v.again.toFixed(0)} ms, ` +
    `${v.againHome.toFixed(0)} ms; server sent ${kib(v.sent)} in ${v.answers} answers (${v.zipped} gzip), page's own count ${kib(v.pageBytes)}; load ${load()}`);
}
const v0 = visits[0];
for (const f of v0.files) console.log(`  ${f.path} ${f.status} ${f.bytes} ${f.coding}`);
const plain = await firstVisit(false);
console.log(`uncompressed visit: server sent ${kib(plain.sent)} in ${plain.answers} answers (${plain.zipped} gzip)`);
const mv = (k) => median(visits.map((v) => v[k])).toFixed(0);
console.log(`medians: first frame ${mv('first')} ms, home ${mv('home')} ms; returning ${mv('again')} ms, ${mv('againHome')} ms; ` +
  `server sent ${kib(median(visits.map((v) => v.sent)))}`);

const flights = [];
for (let r = 0; r < runs; ++r) {
  const f = await busyFlights(busiest);
  flights.push(f);
  console.log(`flights ${r + 1} (${busiest.file}, ${busiest.pieces} pieces, ${busiest.throws.length} throws): ${f.line}; load ${load()}`);
}
const fm = (k) => median(flights.map((f) => f.flight[k] ?? NaN)).toFixed(3);
console.log(`median of runs: flight work median ${fm('median')} ms, p99 ${fm('p99')} ms`);
console.log(`load average after: ${load()}`);
