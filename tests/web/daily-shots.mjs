// Screenshots of the daily in headless Chromium on three shapes (a 360 x 640 phone, a tall
// 390 x 844 phone, a 768 x 1024 tablet): home with the DAILY entry, and the clear screen with
// SHARE after yesterday's daily, thrown by touch from the plan the native tool proves. Into
// build/web-test/daily-*.png: node daily-shots.mjs [phone] [tall] [tablet]
import { spawnSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { root, serve, launch, gameSeconds, throwFrom, waitShown, dismissTutorial } from './browser.mjs';

const shapes = [['phone', 360, 640], ['tall', 390, 844], ['tablet', 768, 1024]]
  .filter(([name]) => process.argv.length < 3 || process.argv.slice(2).includes(name));
const d = new Date(Date.now() - 86400000);
const day = `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
// The tool prints the proof with its plan on either stream.
const told = spawnSync(path.join(root, 'build/default/tools/lumenshot-stage'), ['daily', day], { encoding: 'utf8' });
const report = `${told.stdout}${told.stderr}`;
const throws = [...report.matchAll(/throw \d+: aim (-?[\d.]+),(-?[\d.]+)/g)].map((m) => ({ aimX: Number(m[1]), aimY: Number(m[2]) }));
if (!throws.length) throw new Error(`daily-shots: no plan in the tool's proof of ${day}`);
const slot = { x: 0.26, y: -7.5 + 0.55 };  // the daily's launcher stands where every stage's does
const out = path.join(root, 'build/web-test');
mkdirSync(out, { recursive: true });

const server = await serve();
for (const [name, width, height] of shapes) {
  const browser = await launch({ size: { width, height } });
  const { page, context } = browser;
  try {
    await page.goto(server.url);
    await waitShown(page, 'BtnDaily');
    await gameSeconds(page, 2);
    writeFileSync(path.join(out, `daily-home-${name}.png`), await page.screenshot());
    await page.evaluate((x) => { location.hash = `daily=${x}`; }, day);
    await page.waitForFunction(() => Module.ccall('lumen_caption', 'string', ['string'], ['UpperUI_Text']) === 'DAILY' &&
      Module.ccall('lumen_where', 'string', ['string'], ['BtnHint']) !== '', null, { timeout: 120000, polling: 100 });
    await gameSeconds(page, 1);
    await dismissTutorial(page);
    const cdp = await context.newCDPSession(page);
    for (const t of throws) {
      await throwFrom(page, cdp, slot, t);
      await gameSeconds(page, 5);
    }
    writeFileSync(path.join(out, `daily-thrown-${name}.png`), await page.screenshot());
    await waitShown(page, 'ClearUI');
    await gameSeconds(page, 3);
    writeFileSync(path.join(out, `daily-clear-${name}.png`), await page.screenshot());
    console.log(`daily-shots: ${name} ${width} x ${height}: home and ${day}'s clear (${throws.length} throws)`);
  } finally {
    await browser.close();
  }
}
await server.close();
