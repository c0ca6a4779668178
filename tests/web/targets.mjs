// Touch targets a fingertip can hit: every button on screen, touched 22 CSS pixels from its
// centre along each axis (a 44-pixel square around it), must get the touch itself, unless that
// point is on another button's own drawn box (then that one rightly takes it).
import { call } from './browser.mjs';

export const kReach = 22;

export async function shownButtons(page) {
  const text = await call(page, 'lumen_buttons', 'string', [], []);
  return text.split('\n').filter(Boolean).map((l) => {
    const [name, x, y, w, h] = l.split(' ');
    return { name, x: Number(x), y: Number(y), w: Number(w), h: Number(h) };
  });
}

// The buttons (of `names`, or all shown) whose 44-pixel square misses, with where.
export async function shortTargets(page, names) {
  const all = await shownButtons(page);
  const box = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return { w: r.width, h: r.height }; });
  const onOther = (b, x, y) => all.some((o) => o !== b && o.name !== b.name && Math.abs(x - o.x) <= o.w / 2 && Math.abs(y - o.y) <= o.h / 2);
  const short = [];
  for (const b of all) {
    if (names && !names.includes(b.name)) continue;
    // One under something drawn over it (a panel's dimmer) is not offered to a finger at all.
    if (await call(page, 'lumen_button_at', 'string', ['number', 'number'], [b.x, b.y]) !== b.name) continue;
    for (const [dx, dy] of [[-kReach, 0], [kReach, 0], [0, -kReach], [0, kReach]]) {
      const x = b.x + dx, y = b.y + dy;
      if (x < 0 || y < 0 || x > box.w || y > box.h || onOther(b, x, y)) continue;  // off the screen, or another's art
      const got = await call(page, 'lumen_button_at', 'string', ['number', 'number'], [x, y]);
      if (got !== b.name) short.push(`${b.name} (${b.w.toFixed(0)} x ${b.h.toFixed(0)}) at ${dx},${dy}: ${got || 'nothing'}`);
    }
  }
  return short;
}
