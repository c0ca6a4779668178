// The page's long tasks from navigation until the home screen has settled: each one's start
// and length (ms) as Chromium's own observer reports them, unthrottled or on a CPU slowed by
// CDP (node longtasks.mjs [--dir DIR] [--slow N] [--seconds S]). Lighthouse's blocking time is
// made of these, so this shows where a change moved them.
import path from 'node:path';
import { launch, serve } from './browser.mjs';

const arg = (name, def) => { const i = process.argv.indexOf(name); return i > 0 ? process.argv[i + 1] : def; };
const server = await serve({ dir: arg('--dir') ? path.resolve(arg('--dir')) : undefined });
const browser = await launch();
try {
  const { page, context } = browser;
  const cdp = await context.newCDPSession(page);
  const slow = Number(arg('--slow', '1'));
  if (slow > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: slow });
  await page.addInitScript(() => {
    window.__long = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.__long.push([Math.round(e.startTime), Math.round(e.duration)]);
    }).observe({ type: 'longtask', buffered: true });
  });
  await page.goto(server.url);
  await page.waitForTimeout(Number(arg('--seconds', '8')) * 1000);
  const tasks = await page.evaluate(() => window.__long);
  const blocking = tasks.reduce((s, [, d]) => s + Math.max(0, d - 50), 0);
  console.log(`long tasks: ${tasks.length}, blocking ${blocking} ms`);
  for (const [t, d] of tasks) console.log(`  at ${t} ms: ${d} ms`);
} finally {
  await browser.close();
  await server.close();
}
