// Stage 1 played from its solution with fixed 1/60 s frames, real-time frames, and real-time
// frames on a CPU slowed by CDP (node probe-frames.mjs [fixed,real,slow4,slow8]): each throw's
// path as the flight took it and whether the stage cleared, to compare across frame timings.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { root, serve, launch, call, gameSeconds, playFromHome, slotOf, throwFrom } from './browser.mjs';

const stage = JSON.parse(readFileSync(path.join(root, 'data/stages/stage000.json'), 'utf8'));
const solution = JSON.parse(readFileSync(path.join(root, 'data/solutions/solutions.json'), 'utf8'))
  .stages.find((s) => s.file === 'stage000.json');
const slot = slotOf(stage);
const modes = (process.argv[2] || 'fixed,real,slow4,slow8').split(',');

const server = await serve();
for (const mode of modes) {
  const browser = await launch();
  const { page, context } = browser;
  try {
    const cdp = await context.newCDPSession(page);
    const m = /^slow(\d+)$/.exec(mode);
    if (m) await cdp.send('Emulation.setCPUThrottlingRate', { rate: Number(m[1]) });
    await page.goto(`${server.url}?frame-stats${mode === 'fixed' ? '&fixed-frames' : ''}`);
    await playFromHome(page);
    await call(page, 'lumen_frame_restart', null, [], []);
    for (const t of solution.throws) {
      await throwFrom(page, cdp, slot, t);
      const thrown = await call(page, 'lumen_last_throw', 'string', [], []);
      await gameSeconds(page, 5);
      const cleared = (await call(page, 'lumen_where', 'string', ['string'], ['ClearUI'])) !== '';
      console.log(`${mode}: aim ${t.aimX} ${t.aimY} thrown [${thrown}] cleared ${cleared}`);
    }
    const summary = await call(page, 'lumen_frame_summary', 'string', [], []);
    console.log(summary.split('\n').filter((l) => /interval/.test(l)).join('\n'));
  } finally {
    await browser.close();
  }
}
await server.close();
