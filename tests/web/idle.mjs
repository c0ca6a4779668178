// The page's main-thread busy share on an untouched home screen: the renderer's task time
// (CDP Performance.getMetrics TaskDuration) over ten seconds of wall time, three seconds after
// the home screen appeared, with the frames the game stepped and drew and the passes its loop
// ran meanwhile. The browser test asks the same of a fresh browser. With `stage`, the same of
// stage 1 waiting for its first throw (PLAY tapped, the how-to card closed), where the swipe
// finger that shows how to aim keeps every frame drawn.
//   node idle.mjs [DIR] [SECONDS] [stage]   (default build/web, 10)
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, waitShown, playFromHome } from './browser.mjs';

// Opens `url` in a fresh browser, waits for home (or stage 1's board) and `settle` seconds,
// then watches `seconds`.
export async function idleHome(url, { seconds = 10, settle = 3, stage = false } = {}) {
  const browser = await launch();
  try {
    const { page, context } = browser;
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(url);
    await waitShown(page, 'BtnPlay');
    if (stage) await playFromHome(page);
    await new Promise((r) => setTimeout(r, settle * 1000));
    const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const counts = () => page.evaluate(() => ['lumen_frames', 'lumen_drawn_frames', 'lumen_passes'].map(
      (f) => (Module['_' + f] ? Module.ccall(f, 'number', [], []) : -1)));
    const a = await metric(), ca = await counts();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const b = await metric(), cb = await counts();
    const wall = b.Timestamp - a.Timestamp;
    const [stepped, drawn, passes] = cb.map((v, i) => (v < 0 ? -1 : v - ca[i]));
    return { busy: (b.TaskDuration - a.TaskDuration) / wall, wall, stepped, drawn, passes,
      script: b.ScriptDuration - a.ScriptDuration };
  } finally {
    await browser.close();
  }
}

// On a resting home whose frames are drawn again only where they changed, what the canvas shows
// against the whole screen drawn afresh (a screenshot asks for one) while nothing blinks: the
// number of such comparisons made and of those that differed, over up to `tries` attempts.
export async function partsAgainstWhole(url, { settle = 6, tries = 8 } = {}) {
  const browser = await launch();
  try {
    const { page } = browser;
    await page.goto(url);
    await waitShown(page, 'BtnPlay');
    await new Promise((r) => setTimeout(r, settle * 1000));
    // What the player sees: the page as the browser composited it.
    const canvasPrint = async () => (await page.locator('#canvas').screenshot()).toString('base64');
    const drawn = () => page.evaluate(() => Module.ccall('lumen_drawn_frames', 'number', [], []));
    const shown = () => page.evaluate(() => Module.ccall('lumen_shown_print', 'number', [], []));
    let compared = 0, differed = 0;
    for (let i = 0; i < tries && compared < 2; ++i) {
      const d0 = await drawn(), list = await shown();
      await new Promise((r) => setTimeout(r, 700));
      if ((await drawn()) !== d0) continue;  // a dot is blinking
      const parts = await canvasPrint();
      if ((await drawn()) !== d0) continue;
      await page.evaluate(() => Module.ccall('lumen_screenshot', null, ['string'], ['/tmp/whole.png']));
      await page.waitForFunction((d) => Module.ccall('lumen_drawn_frames', 'number', [], []) > d, d0);
      const whole = await canvasPrint();
      // Only the same list, drawn in parts before and whole now, is compared.
      if ((await drawn()) !== d0 + 1 || (await shown()) !== list) continue;
      ++compared;
      if (parts !== whole) ++differed;
    }
    return { compared, differed };
  } finally {
    await browser.close();
  }
}

export const describe = (m, where = 'home') => `main thread busy ${(m.busy * 100).toFixed(1)} % of ${m.wall.toFixed(1)} s on ${where}; ` +
  `frames stepped ${m.stepped}, drawn ${m.drawn < 0 ? 'all' : m.drawn}, loop passes ${m.passes < 0 ? '?' : m.passes}`;

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const server = await serve(process.argv[2] ? { dir: path.resolve(process.argv[2]) } : {});
  try {
    const stage = process.argv[4] === 'stage';
    const m = await idleHome(server.url, { seconds: Number(process.argv[3] || 10), stage });
    console.log(`idle: ${describe(m, stage ? 'stage 1 before a throw' : 'home')}`);
  } finally {
    await server.close();
  }
}
