// Numbers for the browser build, in headless Chromium on localhost (node measure.mjs, after
// make web): bytes a first visit transfers (gzip, as served by scripts/serve-web.py), time from
// navigation to the game's first frame and to the home screen, and the frame work (input,
// world tick, drawing, until the frame is handed to WebGL) during the flights of stages 1 to 8
// played by touch from their stored solutions, the last of them reported on its own.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { root, serve, launch, call, frames, gameSeconds, dismissTutorial, where, worldAt, waitShown, drag } from './browser.mjs';

const solutions = JSON.parse(readFileSync(path.join(root, 'data/solutions/solutions.json'), 'utf8')).stages;
const kStages = 8;

const server = await serve();
const browser = await launch();
const { page, context } = browser;
const cdp = await context.newCDPSession(page);
await cdp.send('Network.enable');
let bytes = 0, requests = 0;
cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; ++requests; });
try {
  await page.goto(`${server.url}?frame-stats&fixed-frames`);
  const firstFrame = await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun &&
    Module.ccall('lumen_frames', 'number', [], []) > 0 && performance.now(), null, { polling: 'raf', timeout: 20000 });
  const tFirst = await firstFrame.jsonValue();
  const homeShown = await page.waitForFunction(() => Module.ccall('lumen_where', 'string', ['string'], ['BtnPlay']) !== '' &&
    performance.now(), null, { polling: 'raf', timeout: 20000 });
  const tHome = await homeShown.jsonValue();
  await frames(page, 60);
  console.log(`first visit: ${requests} requests, ${(bytes / 1024).toFixed(0)} KiB transferred`);
  console.log(`navigation to the first frame ${tFirst.toFixed(0)} ms, to the home screen ${tHome.toFixed(0)} ms (after the 3 s logo)`);

  const play = await where(page, 'BtnPlay');
  await page.touchscreen.tap(play.x, play.y);
  for (let i = 0; i < kStages; ++i) {
    await waitShown(page, 'BtnHint');
    await gameSeconds(page, 1);
    await dismissTutorial(page);
    if (i === kStages - 1) await call(page, 'lumen_frame_restart', null, [], []);
    const stage = JSON.parse(readFileSync(path.join(root, 'data/stages', solutions[i].file), 'utf8'));
    const slot = { x: stage.spawnPos.x + 0.26, y: stage.spawnPos.y + 0.55 };
    for (const t of solutions[i].throws) {
      await drag(page, cdp, await worldAt(page, slot.x, slot.y), await worldAt(page, t.aimX, t.aimY));
      await gameSeconds(page, 5);
    }
    await waitShown(page, 'ClearUI');
    if (i === kStages - 1) break;
    const summaryOf = await call(page, 'lumen_frame_summary', 'string', [], []);
    if (i === kStages - 2) console.log(`stages 1 to ${kStages - 1}:\n${summaryOf}`);
    await gameSeconds(page, 2);
    const next = await where(page, 'NextBtn');
    await page.touchscreen.tap(next.x, next.y);
  }
  console.log(`stage ${kStages} (${solutions[kStages - 1].pieces} pieces, ${solutions[kStages - 1].throws.length} throws):\n` +
    await call(page, 'lumen_frame_summary', 'string', [], []));
} finally {
  await browser.close();
  server.close();
}
