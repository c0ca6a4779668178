// make test-web: the browser build in Debian's Chromium on a phone (390 x 844 CSS pixels at
// device scale 3, touch). The home screen appears and matches the software renderer's picture
// of the same frame; PLAY is tapped; stage 1 is played by touch drags from its stored solution
// to the clear screen (stars and CONTINUE checked by pixels); after a reload stage 1 is still
// cleared; a hidden page pauses the game and a shown one resumes it; the console stays free
// of errors throughout.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { root, serve, launch, call, frames, gameSeconds, dismissTutorial, where, worldAt, waitShown, drag, shotPair, pixel } from './browser.mjs';

// The same frame drawn through WebGL and by the software renderer differs only by the rounding
// of blends and texture sampling and by the stencil's hard mask edges where the software mask
// is soft, as in the desktop window's test: a mean per-pixel difference (largest channel) of
// 1.5 at most and fewer than 0.5 % of pixels more than 40 apart.
const kMeanBound = 1.5, kFarShare = 0.005;
const kGold = [255, 206, 58];

const stage = JSON.parse(readFileSync(path.join(root, 'data/stages/stage000.json'), 'utf8'));
const solution = JSON.parse(readFileSync(path.join(root, 'data/solutions/solutions.json'), 'utf8'))
  .stages.find((s) => s.file === 'stage000.json');
const slot = { x: stage.spawnPos.x + 0.26, y: stage.spawnPos.y + 0.55 };  // the launch slot on the launcher

const near = (px, rgb, tol) => Math.max(...px.map((v, i) => Math.abs(v - rgb[i]))) <= tol;
const step = (what) => console.log(`test-web: ${what}`);

const server = await serve();
const browser = await launch();
const { page, context } = browser;
const errors = [];
page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
page.on('pageerror', (e) => errors.push(String(e)));
let failed = false;
try {
  // Frames step 1/60 s of game time, as the desktop's scripted runs do, so a machine too busy
  // to draw 60 frames a second plays the same throws.
  await page.goto(`${server.url}?compare-software&fixed-frames`);
  await waitShown(page, 'BtnPlay');
  await gameSeconds(page, 0.5);
  step('the home screen appears');
  const home = await shotPair(page, 'home');
  assert.equal(home.width, 390 * 3);
  assert.equal(home.height, 844 * 3);
  step(`home against the software renderer: mean ${home.mean.toFixed(3)}, ${home.far} pixels far apart`);
  assert.ok(home.mean <= kMeanBound, `mean difference ${home.mean} above ${kMeanBound}`);
  assert.ok(home.far < home.width * home.height * kFarShare, `${home.far} pixels far from the software picture`);

  const play = await where(page, 'BtnPlay');
  await page.touchscreen.tap(play.x, play.y);
  await waitShown(page, 'BtnHint');
  await gameSeconds(page, 1);
  await dismissTutorial(page);
  step('PLAY tapped: stage 1 is on the board');

  const cdp = await context.newCDPSession(page);
  for (const t of solution.throws) {
    await drag(page, cdp, await worldAt(page, slot.x, slot.y), await worldAt(page, t.aimX, t.aimY));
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

  assert.deepEqual(errors, [], 'the console showed errors');
  step('no error in the console');
} catch (e) {
  failed = true;
  console.error(e);
  try { await page.screenshot({ path: path.join(root, 'build/web-test/failure.png') }); } catch {}
} finally {
  await browser.close();
  server.close();
}
if (failed) process.exit(1);
console.log('test-web: passed');
