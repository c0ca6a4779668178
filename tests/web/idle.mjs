// The page's main-thread busy share on an untouched home screen: the renderer's task time
// (CDP Performance.getMetrics TaskDuration) over ten seconds of wall time, three seconds after
// the home screen appeared, and the frames the game drew meanwhile.
//   node idle.mjs [DIR]   (default build/web)
import path from 'node:path';
import { serve, launch, waitShown } from './browser.mjs';

const server = await serve(process.argv[2] ? { dir: path.resolve(process.argv[2]) } : {});
const browser = await launch();
try {
  const { page, context } = browser;
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(server.url);
  await waitShown(page, 'BtnPlay');
  await new Promise((r) => setTimeout(r, 3000));
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const counts = () => page.evaluate(() => [Module.ccall('lumen_frames', 'number', [], []),
    Module._lumen_drawn_frames ? Module.ccall('lumen_drawn_frames', 'number', [], []) : -1]);
  const a = await metric(), [sa, da] = await counts();
  await new Promise((r) => setTimeout(r, 10000));
  const b = await metric(), [sb, db] = await counts();
  const busy = (b.TaskDuration - a.TaskDuration) / (b.Timestamp - a.Timestamp);
  for (const k of ["ScriptDuration", "LayoutDuration", "RecalcStyleDuration", "TaskDuration"]) console.log(k, (b[k] - a[k]).toFixed(3));
  console.log(`idle: main thread busy ${(busy * 100).toFixed(1)} % of 10 s on home; frames stepped ${sb - sa}, drawn ${db >= 0 ? db - da : 'all'}`);
} finally {
  await browser.close();
  await server.close();
}
