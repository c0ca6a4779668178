// Shared by the browser test and the measurements: the page served from build/web on
// localhost, the system's Chromium on a phone-sized touch screen, and small helpers that ask
// the running game where things are and touch them there.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const phone = { width: 390, height: 844, scale: 3 };

// The page from `dir` (build/web unless given) on `port` (any free one unless given), gzip
// unless `plain`. With `onServed`, each answer's path, status, body bytes as sent and content
// coding are handed to it.
export async function serve({ dir = path.join(root, 'build/web'), port = 0, plain = false, onServed } = {}) {
  const server = spawn('python3', [path.join(root, 'scripts/serve-web.py'), '--dir', dir, '--port', String(port), ...(plain ? ['--no-gzip'] : [])],
    { stdio: ['ignore', 'pipe', onServed ? 'pipe' : 'inherit'], env: { ...process.env, ...(onServed ? { LUMEN_SERVE_LOG: '1' } : {}) } });
  if (onServed) {
    let rest = '';
    server.stderr.on('data', (d) => {
      const lines = (rest + d.toString()).split('\n');
      rest = lines.pop();
      for (const l of lines) {
        const m = /^served (\S+) (\d+) (\d+) (\S+)$/.exec(l);
        if (m) onServed({ path: m[1], status: Number(m[2]), bytes: Number(m[3]), coding: m[4] });
        else if (l) process.stderr.write(l + '\n');
      }
    });
  }
  const url = await new Promise((resolve, reject) => {
    server.on('exit', (code) => reject(new Error(`the page server ended (${code})`)));
    server.stdout.on('data', (d) => { const m = /serving (\S+)/.exec(d.toString()); if (m) resolve(m[1]); });
  });
  server.removeAllListeners('exit');
  const ended = new Promise((done) => server.on('exit', done));
  return { url, port: Number(new URL(url).port), close: async () => { server.kill(); await ended; } };
}

// Debian's Chromium from PATH, a fresh profile, nothing fetched in the background.
// `locale` sets the browser's language (navigator.languages); the machine's otherwise.
// `size` ({ width, height } in CSS pixels) replaces the phone's screen.
export async function launch({ locale, size } = {}) {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const profile = mkdtempSync(path.join(tmpdir(), 'lumenshot-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, args,
    viewport: size || { width: phone.width, height: phone.height }, deviceScaleFactor: phone.scale, hasTouch: true, isMobile: true,
    ...(locale ? { locale } : {}),
  });
  const page = context.pages()[0] || await context.newPage();
  return { context, page, close: async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); } };
}

export const call = (page, name, ret, types, args) =>
  page.evaluate(([n, r, t, a]) => Module.ccall(n, r, t, a), [name, ret, types, args]);

export async function frames(page, n) {
  await page.evaluate((count) => new Promise((done) => {
    const next = (left) => (left ? requestAnimationFrame(() => next(left - 1)) : done());
    next(count);
  }), n);
}

// Where a shown object is, in page pixels; null when it is not shown.
export async function where(page, name) {
  const at = await call(page, 'lumen_where', 'string', ['string'], [name]);
  return at ? offset(page, at) : null;
}
export async function worldAt(page, x, y) {
  return offset(page, await call(page, 'lumen_world_at', 'string', ['number', 'number'], [x, y]));
}
async function offset(page, text) {
  const [x, y] = text.split(' ').map(Number);
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + x, y: box.y + y };
}

// Waits measured in the game's own seconds, so a slow machine (software WebGL drawing three
// million pixels a frame) only takes longer.
export async function gameSeconds(page, seconds) {
  const t0 = await call(page, 'lumen_game_time', 'number', [], []);
  await page.waitForFunction((t) => Module.ccall('lumen_game_time', 'number', [], []) >= t, t0 + seconds,
    { timeout: 120000 + seconds * 20000, polling: 100 });
}

// The first stage's "how to play" card, closed with a tap as a player would.
export async function dismissTutorial(page) {
  const ok = await where(page, 'GOT IT');
  if (!ok) return;
  await page.touchscreen.tap(ok.x, ok.y);
  await gameSeconds(page, 1);
}

// From the home screen: PLAY tapped, the stage's board up and its how-to card closed.
export async function playFromHome(page) {
  await waitShown(page, 'BtnPlay');
  const play = await where(page, 'BtnPlay');
  await page.touchscreen.tap(play.x, play.y);
  await waitShown(page, 'BtnHint');
  await gameSeconds(page, 1);
  await dismissTutorial(page);
}

// The launch slot on the launcher of a stage document, in world units.
export const slotOf = (stage) => ({ x: stage.spawnPos.x + 0.26, y: stage.spawnPos.y + 0.55 });

// One throw of a stored solution: a finger from the slot to the throw's aim point.
export async function throwFrom(page, cdp, slot, t) {
  await drag(page, cdp, await worldAt(page, slot.x, slot.y), await worldAt(page, t.aimX, t.aimY));
}

export async function waitShown(page, name, timeout = 120000) {
  await page.waitForFunction((n) => typeof Module !== 'undefined' && Module.calledRun &&
    Module.ccall('lumen_where', 'string', ['string'], [n]) !== '', name, { timeout, polling: 100 });
}

// A finger through Chromium's own touch input: down, a glide over `steps` frames, held, up.
export async function drag(page, cdp, from, to, steps = 12) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  await frames(page, 3);
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await frames(page, 1);
  }
  await frames(page, 3);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frames(page, 1);
}

// The next frame as the browser drew it and as the software renderer draws the same list, read
// back in the page; the two pictures are also written to build/web-test for a look.
export async function shotPair(page, name) {
  const file = `/tmp/${name}.png`;
  await call(page, 'lumen_screenshot', null, ['string'], [file]);
  await frames(page, 3);
  const result = await page.evaluate(async (f) => {
    const soft = f.replace(/\.png$/, '.software.png');
    const decode = async (p) => {
      const bytes = FS.readFile(p);
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return { w: bitmap.width, h: bitmap.height, px: g.getImageData(0, 0, bitmap.width, bitmap.height).data, bytes };
    };
    const a = await decode(f);
    const b = FS.analyzePath(soft).exists ? await decode(soft) : null;
    let mean = 0, far = 0;
    if (b) {
      for (let i = 0; i < a.px.length; i += 4) {
        const d = Math.max(Math.abs(a.px[i] - b.px[i]), Math.abs(a.px[i + 1] - b.px[i + 1]), Math.abs(a.px[i + 2] - b.px[i + 2]));
        mean += d;
        if (d > 40) ++far;
      }
      mean /= a.w * a.h;
    }
    const b64 = (u8) => { let s = ''; for (let i = 0; i < u8.length; i += 0x8000) s += String.fromCharCode(...u8.subarray(i, i + 0x8000)); return btoa(s); };
    window.lumenShot = a;
    return { width: a.w, height: a.h, mean, far, png: b64(a.bytes), softwarePng: b ? b64(b.bytes) : null };
  }, file);
  const out = path.join(root, 'build/web-test');
  mkdirSync(out, { recursive: true });
  writeFileSync(path.join(out, `${name}.png`), Buffer.from(result.png, 'base64'));
  if (result.softwarePng) writeFileSync(path.join(out, `${name}.software.png`), Buffer.from(result.softwarePng, 'base64'));
  return result;
}

// RGB of the last shotPair's picture at a page point.
export async function pixel(page, at) {
  const box = await page.locator('#canvas').boundingBox();
  return page.evaluate(([x, y]) => {
    const s = window.lumenShot;
    const i = (Math.round(y * devicePixelRatio) * s.w + Math.round(x * devicePixelRatio)) * 4;
    return [s.px[i], s.px[i + 1], s.px[i + 2]];
  }, [at.x - box.x, at.y - box.y]);
}
