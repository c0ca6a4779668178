// make test-web: the browser build in Debian's Chromium on a phone (390 x 844 CSS pixels at
// device scale 3, touch). The home screen appears and matches the software renderer's picture
// of the same frame; PLAY is tapped; stage 1 is played by touch drags from its stored solution
// to the clear screen (stars and CONTINUE checked by pixels); after a reload stage 1 is still
// cleared; a hidden page pauses the game and a shown one resumes it; a tab closed while the
// data folder is being copied to IndexedDB leaves the copy before it, and one closed after the
// copy keeps the change; the page starts from the offline copy with the server stopped; a
// changed build served is installed on the next load and runs on the one after; a #stage= link
// opens its shared stage after the logo and its stored plan clears it by touch; on a 360 x 640
// phone every button a player meets takes a touch 22 CSS pixels from its centre, no promotion
// tile shows (none is configured) and a locked stage answers a tap; turned on its side (844 x
// 390) the page asks to turn it back over the paused game, and turned back play resumes; the
// console stays free of errors throughout. Last, Lighthouse's phone audit of the served page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { root, serve, launch, call, frames, gameSeconds, playFromHome, slotOf, throwFrom, where, waitShown, shotPair, pixel, dismissTutorial } from './browser.mjs';
import { shortTargets } from './targets.mjs';
import { audit, enforced, report, slowdownFor, thresholds } from './lighthouse.mjs';

// The same frame drawn through WebGL and by the software renderer differs only by the rounding
// of blends and texture sampling and by the stencil's hard mask edges where the software mask
// is soft, as in the desktop window's test: a mean per-pixel difference (largest channel) of
// 1.5 at most and fewer than 0.5 % of pixels more than 40 apart.
const kMeanBound = 1.5, kFarShare = 0.005;
const kGold = [255, 206, 58];

const stage = JSON.parse(readFileSync(path.join(root, 'data/stages/stage000.json'), 'utf8'));
const solutions = JSON.parse(readFileSync(path.join(root, 'data/solutions/solutions.json'), 'utf8')).stages;
const solution = solutions.find((s) => s.file === 'stage000.json');
const slot = slotOf(stage);

const near = (px, rgb, tol) => Math.max(...px.map((v, i) => Math.abs(v - rgb[i]))) <= tol;
const step = (what) => console.log(`test-web: ${what}`);

// A copy of the build, so a later step can serve a changed one in its place.
const site = mkdtempSync(path.join(tmpdir(), 'lumenshot-site-'));
cpSync(path.join(root, 'build/web'), site, { recursive: true });
const answers = [];  // the server's answers, until the offline copy is complete
let counting = true;
let server = await serve({ dir: site, onServed: (a) => { if (counting) answers.push(a); } });
const browser = await launch();
const { context } = browser;
let page = browser.page;
const errors = [];
const watch = (p) => {
  p.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  p.on('pageerror', (e) => errors.push(String(e)));
};
watch(page);
let failed = false;
try {
  // Frames in real time, as a player's: a machine too busy for 60 frames a second draws fewer,
  // longer ones, and the throws must come out the same.
  await page.goto(`${server.url}?compare-software`);
  await waitShown(page, 'BtnPlay');
  await gameSeconds(page, 0.5);
  step('the home screen appears');
  const home = await shotPair(page, 'home');
  assert.equal(home.width, 390 * 3);
  assert.equal(home.height, 844 * 3);
  step(`home against the software renderer: mean ${home.mean.toFixed(3)}, ${home.far} pixels far apart`);
  assert.ok(home.mean <= kMeanBound, `mean difference ${home.mean} above ${kMeanBound}`);
  assert.ok(home.far < home.width * home.height * kFarShare, `${home.far} pixels far from the software picture`);

  await playFromHome(page);
  step('PLAY tapped: stage 1 is on the board');

  const cdp = await context.newCDPSession(page);
  for (const t of solution.throws) {
    await throwFrom(page, cdp, slot, t);
    await gameSeconds(page, 5);  // the flight and the next ball gliding in
  }
  await waitShown(page, 'ClearUI');
  await gameSeconds(page, 3);  // the stars have popped in and the buttons slid up
  const clear = await shotPair(page, 'clear');
  for (const name of ['Star0', 'Star1', 'Star2'].slice(0, Math.max(solution.grade, 1))) {
    const px = await pixel(page, await where(page, name));
    assert.ok(px[0] > 220 && px[1] > 160 && px[2] < 150, `${name} is not a gold star: ${px}`);
  }
  const next = await where(page, 'NextBtn');
  const canvas = await page.locator('#canvas').boundingBox();
  for (const dx of [-0.2, 0.2]) {
    const px = await pixel(page, { x: next.x + dx * canvas.width, y: next.y });
    assert.ok(near(px, kGold, 8), `CONTINUE is not gold at ${dx}: ${px}`);
  }
  let ink = 0;  // the caption's dark letters across the middle of the capsule
  for (let i = 0; i <= 60; ++i) {
    const px = await pixel(page, { x: next.x + (i / 60 - 0.5) * 0.3 * canvas.width, y: next.y });
    if (px[0] < 120 && px[2] < 120) ++ink;
  }
  assert.ok(ink >= 10, `CONTINUE has no dark caption in its middle (${ink} of 61 samples)`);
  step(`stage 1 cleared with ${solution.grade} stars (clear screen mean against software ${clear.mean.toFixed(3)})`);

  // The page's icons, the manifest's and the worker's copy are the same files: the server sends
  // each once on a first visit, and the copy still holds every one for an offline install.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 30000 });
  counting = false;
  const manifest = JSON.parse(readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  const linked = [...readFileSync(path.join(site, 'index.html'), 'utf8').matchAll(/<link rel="[^"]*icon" href="([^"]+)"/g)].map((m) => m[1]);
  const icons = [...new Set([...manifest.icons.map((i) => i.src), ...linked])];
  assert.ok(icons.length >= 4 && linked.length >= 1, `icons not found: ${icons}`);
  for (const icon of icons) {
    const sent = answers.filter((a) => a.path === `/${icon}`).map((a) => a.status);
    assert.deepEqual(sent, [200], `${icon} answered ${sent.length} times on a first visit: ${sent}`);
  }
  const kept = await page.evaluate((names) => caches.keys().then((keys) => caches.open(keys.find((k) => k.startsWith('lumenshot-'))))
    .then((c) => Promise.all(names.map((n) => c.match(n).then((r) => !!r)))), icons);
  assert.deepEqual(kept, icons.map(() => true), `the offline copy lacks an icon: ${icons} ${kept}`);
  step(`a first visit fetched each of ${icons.length} icons once, and the offline copy holds them`);

  await frames(page, 10);  // the store's copy to IndexedDB is under way
  await page.reload();
  await waitShown(page, 'BtnPlay');
  await gameSeconds(page, 0.2);
  const tally = await call(page, 'lumen_caption', 'string', ['string'], ['TotalStar']);
  assert.equal(tally, `${solution.grade}/240`, 'the home screen forgot the stars of stage 1');
  step(`reloaded: the home screen still counts ${tally} stars`);

  const hide = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  assert.equal(await call(page, 'lumen_paused', 'number', [], []), 1, 'a hidden page did not pause the game');
  const t0 = await call(page, 'lumen_game_time', 'number', [], []);
  await frames(page, 20);
  assert.equal(await call(page, 'lumen_game_time', 'number', [], []), t0, 'game time ran on while hidden');
  await hide(false);
  await frames(page, 20);
  assert.equal(await call(page, 'lumen_paused', 'number', [], []), 0, 'the game did not resume when shown');
  assert.ok(await call(page, 'lumen_game_time', 'number', [], []) > t0, 'game time did not resume');
  step('a hidden page pauses the game, a shown one resumes it');

  // A shared stage's link, opened fresh: after the logo the stage is on the board under its
  // caption, and its stored plan thrown by touch clears it; leaving it returns home, and the
  // catalogue's stars are as they were.
  const shared = JSON.parse(readFileSync(path.join(root, 'data/stages/stage020.json'), 'utf8'));
  const sharedPlan = solutions.find((s) => s.file === 'stage020.json');
  const code = execFileSync(path.join(root, 'build/default/tools/lumenshot-stage'),
    ['code', path.join(root, 'data/stages/stage020.json')], { encoding: 'utf8' }).trim();
  await page.goto('about:blank');
  await page.goto(`${server.url}#stage=${code}`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun &&
    Module.ccall('lumen_caption', 'string', ['string'], ['UpperUI_Text']) === 'SHARED STAGE' &&
    Module.ccall('lumen_where', 'string', ['string'], ['BtnHint']) !== '', null, { timeout: 120000, polling: 100 });
  await gameSeconds(page, 1);
  await shotPair(page, 'shared-stage');
  const sharedCdp = await context.newCDPSession(page);
  for (const t of sharedPlan.throws) {
    await throwFrom(page, sharedCdp, slotOf(shared), t);
    await gameSeconds(page, 5);
  }
  await waitShown(page, 'ClearUI');
  await gameSeconds(page, 3);
  await shotPair(page, 'shared-clear');
  for (const name of ['Star0', 'Star1', 'Star2']) {
    const px = await pixel(page, await where(page, name));
    assert.ok(px[0] > 220 && px[1] > 160 && px[2] < 150, `${name} of the shared stage is not a gold star: ${px}`);
  }
  const onward = await where(page, 'NextBtn');
  await page.touchscreen.tap(onward.x, onward.y);
  await waitShown(page, 'BtnPlay');
  await gameSeconds(page, 0.5);
  assert.equal(await call(page, 'lumen_caption', 'string', ['string'], ['TotalStar']), tally, 'a shared stage changed the catalogue stars');
  step(`a #stage= link opens stage 21 as a shared stage, cleared by touch with ${sharedPlan.throws.length} throw(s), then home`);

  // In the open page: a pasted damaged code is refused on home with its message; a link
  // followed there (only the fragment changes) opens its stage, and home is a tap away.
  const damaged = code.slice(0, 20) + (code[20] === 'A' ? 'B' : 'A') + code.slice(21);
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data }));
  }, damaged);
  await frames(page, 5);
  assert.equal(await call(page, 'lumen_caption', 'string', ['string'], ['SharedStageNote']),
    'This stage code is damaged. Copy it again.', 'a damaged paste was not refused on home');
  assert.ok(await where(page, 'BtnPlay'), 'a damaged paste left home');
  const other = execFileSync(path.join(root, 'build/default/tools/lumenshot-stage'),
    ['code', path.join(root, 'data/stages/stage003.json')], { encoding: 'utf8' }).trim();
  await page.evaluate((c) => { location.hash = `stage=${c}`; }, other);
  await page.waitForFunction(() => Module.ccall('lumen_caption', 'string', ['string'], ['UpperUI_Text']) === 'SHARED STAGE' &&
    Module.ccall('lumen_where', 'string', ['string'], ['BtnHint']) !== '', null, { timeout: 60000, polling: 100 });
  await gameSeconds(page, 1);
  const homeBtn = await where(page, 'BtnHomeInGame');
  await page.touchscreen.tap(homeBtn.x, homeBtn.y);
  await waitShown(page, 'BtnPlay');
  step('a damaged code pasted on home is refused with its message; a followed link opens its stage; home is a tap away');

  // The tab is closed while the copy that carries the sound switch is under way: the copy's
  // IndexedDB transaction is kept busy from its write of the store file on, so it is still open
  // when the tab goes. The next start must find the copy before it (stars kept, sound on);
  // the same switch copied in full and then the tab closed is kept.
  const reopen = async () => {
    await page.close();
    page = await context.newPage();
    watch(page);
    await page.goto(server.url);
    await waitShown(page, 'BtnPlay');
    await gameSeconds(page, 0.5);
  };
  const stored = () => page.evaluate(() => {
    const text = FS.analyzePath('/data/prefs.dat').exists ? FS.readFile('/data/prefs.dat', { encoding: 'utf8' }) : '';
    const sound = /^b\tSOUND\t([01])\t/m.exec(text);
    return { whole: /^end\t\d+\t[0-9a-f]{8}\n$/m.test(text), sound: sound ? sound[1] : 'unset' };
  });
  const tapNamed = async (name) => {
    const at = await where(page, name);
    assert.ok(at, `${name} is not shown`);
    await page.touchscreen.tap(at.x, at.y);
    await gameSeconds(page, 1);
  };
  const openSettings = async () => {
    await tapNamed('BtnSetting');
    await gameSeconds(page, 1);  // the copy of what opening the panel wrote has ended
  };
  await openSettings();
  const before = await stored();
  assert.ok(before.whole && before.sound !== '0', `the store before the switch: ${JSON.stringify(before)}`);
  await page.evaluate(() => {
    window.lumenHeld = false;
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (value, key) {
      const asked = put.call(this, value, key);
      if (key === '/data/prefs.dat' && !window.lumenHeld) {
        window.lumenHeld = true;
        const store = this;
        const spin = () => { store.get(key).onsuccess = spin; };
        spin();
      }
      return asked;
    };
  });
  await tapNamed('BtnSOUND');
  await page.waitForFunction(() => window.lumenHeld === true, null, { timeout: 30000 });
  await reopen();
  let now = await stored();
  assert.deepEqual(now, before, 'a tab closed during the copy left a changed store');
  assert.equal(await call(page, 'lumen_caption', 'string', ['string'], ['TotalStar']), tally, 'stars lost');
  await openSettings();
  await tapNamed('BtnSOUND');
  await page.waitForFunction(() => new Promise((done) => {  // the copy is in IndexedDB
    const open = indexedDB.open('/data');
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/prefs.dat');
      get.onsuccess = () => done(/\tSOUND\t0\t/.test(new TextDecoder().decode(get.result.contents)));
      get.onerror = () => done(false);
    };
    open.onerror = () => done(false);
  }), null, { timeout: 30000, polling: 200 });
  await reopen();
  now = await stored();
  assert.deepEqual(now, { whole: true, sound: '0' }, 'a tab closed after the copy lost the change');
  assert.equal(await call(page, 'lumen_caption', 'string', ['string'], ['TotalStar']), tally, 'stars lost');
  step('a tab closed during a copy keeps the copy before it; closed after it, the change');

  // Offline: the server stops and the page starts from the service worker's copy.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const port = server.port;
  await server.close();
  await page.reload();
  await waitShown(page, 'BtnPlay');
  assert.equal(await call(page, 'lumen_caption', 'string', ['string'], ['TotalStar']), tally, 'offline start lost the stars');
  step('with the server stopped the page starts from its offline copy');

  // A new build served (another page and a new fingerprint): the next load installs it in the
  // background, and the load after runs it with the progress kept.
  const swFile = path.join(site, 'sw.js');
  const cacheOld = /const CACHE = '([^']+)'/.exec(readFileSync(swFile, 'utf8'))[1];
  writeFileSync(swFile, readFileSync(swFile, 'utf8').replace(cacheOld, `${cacheOld}-next`));
  const indexFile = path.join(site, 'index.html');
  writeFileSync(indexFile, readFileSync(indexFile, 'utf8').replace('<title>', '<meta name="lumenshot-next"><title>'));
  server = await serve({ dir: site, port });
  await page.reload();
  await waitShown(page, 'BtnPlay');
  for (const end = Date.now() + 60000; (await page.evaluate(() => caches.keys())).join(' ') !== `${cacheOld}-next`;) {
    assert.ok(Date.now() < end, 'the new build was not installed');
    await new Promise((r) => setTimeout(r, 200));
  }
  await page.reload();
  await waitShown(page, 'BtnPlay');
  assert.ok(await page.evaluate(() => document.querySelector('meta[name="lumenshot-next"]') !== null), 'the new build is not running');
  assert.equal(await call(page, 'lumen_caption', 'string', ['string'], ['TotalStar']), tally, 'the update lost the stars');
  step('a changed build is installed on the next load and runs on the one after');

  // A 360 x 640 phone: every button a player meets takes a touch 22 CSS pixels from its centre
  // either way; no promotion is configured, so no tile shows.
  await page.setViewportSize({ width: 360, height: 640 });
  await frames(page, 5);
  await gameSeconds(page, 0.5);
  assert.equal(await where(page, 'PromotionTile'), null, 'a promotion tile shows with none configured');
  const reach = async (label) => assert.deepEqual(await shortTargets(page), [], `${label}: buttons a fingertip misses`);
  await reach('home');
  await tapNamed('BtnSetting');
  await reach('settings');
  await tapNamed('BtnClose');
  await tapNamed('BtnSkin');
  await reach('skins');
  await tapNamed('BtnBack');
  await tapNamed('BtnStageSelect');
  await reach('stage select');
  const locked = await where(page, 'Stage6');
  await page.touchscreen.tap(locked.x, locked.y);
  await frames(page, 3);
  await page.screenshot({ path: path.join(root, 'build/web-test/locked-tap.png') });
  assert.equal(await call(page, 'lumen_caption', 'string', ['string'], ['LockedCaption']), 'CLEAR STAGE 2 FIRST');
  await tapNamed('BtnBack');
  await tapNamed('BtnPlay');
  await waitShown(page, 'BtnHint');
  await gameSeconds(page, 1);
  if (await where(page, 'GOT IT')) await reach('how-to card');
  await dismissTutorial(page);
  await reach('stage');
  step('on 360 x 640 every button takes a touch 22 pixels from its centre; no promotion tile');

  // Turned on its side (844 x 390) the phone asks to be turned back over the paused game;
  // turned back, play goes on.
  await page.setViewportSize({ width: 844, height: 390 });
  await frames(page, 5);
  assert.ok(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none'), 'no prompt to turn the phone');
  assert.equal(await call(page, 'lumen_paused', 'number', [], []), 1, 'the game plays on behind the prompt');
  await page.screenshot({ path: path.join(root, 'build/web-test/turn-prompt.png') });
  const sideways = await call(page, 'lumen_game_time', 'number', [], []);
  await frames(page, 20);
  assert.equal(await call(page, 'lumen_game_time', 'number', [], []), sideways, 'game time ran on behind the prompt');
  await page.setViewportSize({ width: 360, height: 640 });
  await frames(page, 5);
  assert.ok(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display === 'none'), 'the prompt stayed');
  assert.equal(await call(page, 'lumen_paused', 'number', [], []), 0, 'turned back, the game did not resume');
  await gameSeconds(page, 0.2);
  step('on its side the phone is asked to turn back over the paused game; turned back, play resumes');
  // The browser's language speaks unless the address names one.
  const japanese = await launch({ locale: 'ja-JP' });
  try {
    const languages = [
      [server.url, '\u30d7\u30ec\u30a4', '\u30b9\u30de\u30db\u3092\u7e26\u5411\u304d\u306b\u3057\u3066\u30d7\u30ec\u30a4\u3057\u3066\u304f\u3060\u3055\u3044'],
      [`${server.url}?lang=de`, 'SPIELEN', 'Dreh dein Handy hochkant, um zu spielen'],
    ];
    for (const [address, play, turn] of languages) {
      await japanese.page.goto(address);
      await waitShown(japanese.page, 'BtnPlay');
      assert.equal(await call(japanese.page, 'lumen_caption', 'string', ['string'], ['BtnPlay']), play, address);
      // The page's own prompt to turn the phone back speaks the game's language too.
      assert.equal(await japanese.page.evaluate(() => document.getElementById('turn-words').textContent), turn, address);
      await japanese.page.screenshot({ path: path.join(root, `build/web-test/home-${play === 'SPIELEN' ? 'de' : 'ja'}.png`) });
    }
  } finally {
    await japanese.close();
  }
  step('a Japanese browser is spoken to in Japanese, ?lang=de in German, the page\'s turn prompt too');

  assert.deepEqual(errors, [], 'the console showed errors');
  step('no error in the console');
} catch (e) {
  failed = true;
  console.error(e);
  try { await page.screenshot({ path: path.join(root, 'build/web-test/failure.png') }); } catch {}
} finally {
  await browser.close();
  await server.close();
  rmSync(site, { recursive: true, force: true });
}
if (failed) process.exit(1);

// Lighthouse's phone audit of the page as served: every score at its enforced mark in two runs
// of at most three (the median of three), and whether performance reached the 95 aimed for.
// Its simulated phone multiplies what the page does on this machine, so a run that met a busy
// moment of the shared cores scores lower: after the first run, the CPU slowdown is set from
// the benchmark index Lighthouse measured (slowdownFor), so the phone stays the one of a quiet
// machine; and one run below its marks does not fail the test, two do.
try {
  const runs = [];
  const median = (key) => runs.map((r) => r[key]).sort((a, b) => a - b)[Math.floor((runs.length - 1) / 2)];
  const met = (r) => r.performance >= enforced.performance && r.accessibility >= enforced.accessibility &&
    r.bestPractices >= enforced.bestPractices;
  while (runs.length < 3) {
    const r = await audit({ cpuSlowdown: runs.length ? slowdownFor(runs[runs.length - 1].benchmarkIndex) : 4 });
    report(r);
    runs.push(r);
    const passed = runs.filter(met).length;
    if (passed >= 2 || runs.length - passed >= 2) break;
  }
  const m = { performance: median('performance'), accessibility: median('accessibility'), bestPractices: median('bestPractices') };
  console.log(`test-web: lighthouse over ${runs.length} runs: performance ${runs.map((r) => r.performance).join(', ')}; ` +
    `median performance ${m.performance}, accessibility ${m.accessibility}, best practices ${m.bestPractices}`);
  assert.ok(runs.filter(met).length >= 2, `lighthouse below its marks in two runs (performance ${enforced.performance}, ` +
    `accessibility ${enforced.accessibility}, best practices ${enforced.bestPractices})`);
  if (m.performance < thresholds.performance)
    console.log(`test-web: lighthouse performance ${m.performance} is below the ${thresholds.performance} aimed for`);
  step('lighthouse: performance, accessibility and best practices at their marks');
} catch (e) {
  console.error(e);
  process.exit(1);
}
console.log('test-web: passed');
