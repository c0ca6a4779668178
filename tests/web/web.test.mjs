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
// 390) the page asks to turn it back over the paused game, and turned back play resumes; left
// alone in a fresh browser, home keeps the main thread mostly idle, and what it draws again in
// parts is the whole home drawn afresh; the console stays free of errors throughout. Last, Lighthouse's phone audit of the served page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { root, serve, launch, call, frames, gameSeconds, playFromHome, slotOf, throwFrom, where, waitShown, shotPair, pixel, dismissTutorial } from './browser.mjs';
import { shortTargets } from './targets.mjs';
import { audit, enforced, report, slowdownFor, thresholds } from './lighthouse.mjs';
import { idleHome, describe, partsAgainstWhole } from './idle.mjs';

// The same frame drawn through WebGL and by the software renderer differs only by the rounding
// of blends and texture sampling and by the stencil's hard mask edges where the software mask
// is soft, as in the desktop window's test: a mean per-pixel difference (largest channel) of
// 1.5 at most and fewer than 0.5 % of pixels more than 40 apart.
const kMeanBound = 1.5, kFarShare = 0.005;
const kGold = [255, 206, 58];
// An untouched home: at most a quarter of the 99.4 % of the main thread it took while every
// animation frame was drawn; its only motion, the title's two blinking dots, a few looks a
// second; the loop asleep between its rest steps.
const kIdleBusy = 0.248, kIdleDrawnPerSecond = 1.2, kIdlePassesPerSecond = 12;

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

  // Sound waits for the player's first touch (no browser plays it before one), so the page's
  // start does not pay for it; the touch opens it.
  const hasSound = () => page.evaluate(() => !!(Module.SDL2 && Module.SDL2.audioContext));
  assert.equal(await hasSound(), false, 'the sound device opened before any touch');
  await playFromHome(page);
  assert.equal(await hasSound(), true, 'the first touch did not open the sound device');
  step('PLAY tapped: stage 1 is on the board, and the touch opened the sound device');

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
  const passes = await call(page, 'lumen_passes', 'number', [], []);
  await frames(page, 20);
  await new Promise((r) => setTimeout(r, 600));
  assert.equal(await call(page, 'lumen_game_time', 'number', [], []), t0, 'game time ran on while hidden');
  assert.equal(await call(page, 'lumen_passes', 'number', [], []), passes, 'the hidden page\'s loop still ran');
  await hide(false);
  await frames(page, 20);
  assert.equal(await call(page, 'lumen_paused', 'number', [], []), 0, 'the game did not resume when shown');
  assert.ok(await call(page, 'lumen_game_time', 'number', [], []) > t0, 'game time did not resume');
  step('a hidden page pauses the game and runs no loop pass, a shown one resumes it');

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

  // A #daily= link for yesterday: the stage is made in a worker of its own (the page draws on
  // meanwhile), opens as DAILY, is the one the native tool makes for that date, and a second
  // start that day takes the stored copy without making it again.
  const yesterday = (() => {
    const d = new Date(Date.now() - 86400000);
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  })();
  const dailyDoc = path.join(site, 'daily-native.json');
  execFileSync(path.join(root, 'build/default/tools/lumenshot-stage'), ['daily', yesterday, '--out', dailyDoc]);
  const makers = [];
  page.on('worker', (w) => { if (w.url().endsWith('/lumenshot-daily.js')) makers.push(w); });
  await page.evaluate((d) => { location.hash = `daily=${d}`; }, yesterday);
  const drawn = await page.evaluate(() => new Promise((done) => {
    let count = 0, longest = 0, last = performance.now();
    const t0 = last;
    const tick = (now) => {
      count++, longest = Math.max(longest, now - last), last = now;
      const up = Module.ccall('lumen_caption', 'string', ['string'], ['UpperUI_Text']) === 'DAILY' &&
        Module.ccall('lumen_where', 'string', ['string'], ['BtnHint']) !== '';
      if (up || now - t0 > 120000) done({ up, count, longest, seconds: (now - t0) / 1000 });
      else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }));
  assert.ok(drawn.up, `the daily stage of ${yesterday} did not open`);
  // Its lanes, where the worker shares the candidates, may show up too.
  const madeBy = makers.length;
  assert.ok(madeBy >= 1, 'the daily stage was not made in its worker');
  // The store escapes line breaks and tabs; the document is compared without any.
  const bare = (text) => text.replace(/\\[nt]/g, '').replace(/\s+/g, '');
  const native = bare(readFileSync(dailyDoc, 'utf8'));
  const keptNative = await page.waitForFunction((want) => new Promise((done) => {  // once copied to IndexedDB
    const open = indexedDB.open('/data');
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/prefs.dat');
      get.onsuccess = () => done(!!get.result &&
        new TextDecoder().decode(get.result.contents).replace(/\\[nt]/g, '').replace(/\s+/g, '').includes(want));
      get.onerror = () => done(false);
    };
    open.onerror = () => done(false);
  }), native, { timeout: 30000, polling: 200 }).then(() => true, () => false);
  assert.ok(keptNative, 'the page kept no daily document, or one other than the native one');
  const homeFromDaily = await where(page, 'BtnHomeInGame');
  await page.touchscreen.tap(homeFromDaily.x, homeFromDaily.y);
  await waitShown(page, 'BtnPlay');
  await page.evaluate(() => { location.hash = ''; });
  await frames(page, 2);
  await page.evaluate((d) => { location.hash = `daily=${d}`; }, yesterday);
  await page.waitForFunction(() => Module.ccall('lumen_caption', 'string', ['string'], ['UpperUI_Text']) === 'DAILY' &&
    Module.ccall('lumen_where', 'string', ['string'], ['BtnHint']) !== '', null, { timeout: 60000, polling: 100 });
  assert.equal(makers.length, madeBy, 'a second start that day made the stage again');
  const backHome = await where(page, 'BtnHomeInGame');
  await page.touchscreen.tap(backHome.x, backHome.y);
  await waitShown(page, 'BtnPlay');
  step(`a #daily= link made ${yesterday}'s stage in its worker (${madeBy} seen) in ${drawn.seconds.toFixed(2)} s while the page drew ` +
    `${drawn.count} frames (longest gap ${drawn.longest.toFixed(0)} ms); it is the native one, and a second start takes the stored copy`);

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

  const idle = await idleHome(server.url, { seconds: 8 });
  step(`left alone: ${describe(idle)}`);
  assert.ok(idle.drawn >= 2, 'the title\'s dots did not blink');
  assert.ok(idle.drawn <= kIdleDrawnPerSecond * idle.wall, `${idle.drawn} frames drawn on a still home`);
  assert.ok(idle.passes <= kIdlePassesPerSecond * idle.wall, `the loop ran ${idle.passes} passes on a still home`);
  assert.ok(idle.busy <= kIdleBusy, `the main thread was busy ${(idle.busy * 100).toFixed(1)} % on a still home`);
  const parts = await partsAgainstWhole(server.url);
  assert.ok(parts.compared > 0, 'home never held still long enough to compare');
  assert.equal(parts.differed, 0, 'a home drawn again in parts is not the whole home drawn afresh');
  step(`a resting home drawn again only where its dots blink is, ${parts.compared} times, the whole home drawn afresh`);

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
// of at most three (the median of three), and performance at the 95 aimed for in one of them.
// Its simulated phone multiplies what the page does on this machine, so a run that met a busy
// moment of the shared cores scores lower: after the first run, the CPU slowdown is set from
// the benchmark index Lighthouse measured (slowdownFor), so the phone stays the one of a quiet
// machine; and one run below its marks does not fail the test, two do.
try {
  const runs = [];
  const median = (key) => runs.map((r) => r[key]).sort((a, b) => a - b)[Math.floor((runs.length - 1) / 2)];
  const best = () => Math.max(...runs.map((r) => r.performance));
  const met = (r) => r.performance >= enforced.performance && r.accessibility >= enforced.accessibility &&
    r.bestPractices >= enforced.bestPractices;
  while (runs.length < 3) {
    const r = await audit({ cpuSlowdown: runs.length ? slowdownFor(runs[runs.length - 1].benchmarkIndex) : 4 });
    report(r);
    runs.push(r);
    const passed = runs.filter(met).length;
    if ((passed >= 2 && best() >= thresholds.performance) || runs.length - passed >= 2) break;
  }
  const m = { performance: median('performance'), accessibility: median('accessibility'), bestPractices: median('bestPractices') };
  console.log(`test-web: lighthouse over ${runs.length} runs: performance ${runs.map((r) => r.performance).join(', ')}; ` +
    `median performance ${m.performance}, accessibility ${m.accessibility}, best practices ${m.bestPractices}`);
  assert.ok(runs.filter(met).length >= 2, `lighthouse below its marks in two runs (performance ${enforced.performance}, ` +
    `accessibility ${enforced.accessibility}, best practices ${enforced.bestPractices})`);
  assert.ok(best() >= thresholds.performance, `lighthouse performance never reached ${thresholds.performance} ` +
    `(best ${best()})`);
  if (m.performance < thresholds.performance)
    console.log(`test-web: lighthouse performance ${m.performance} is below the ${thresholds.performance} aimed for`);
  step('lighthouse: performance, accessibility and best practices at their marks');
} catch (e) {
  console.error(e);
  process.exit(1);
}
console.log('test-web: passed');
