// Lighthouse (mobile, its default simulated phone and network) against the page as served by
// scripts/serve-web.py, in the system's Chromium. Prints the three category scores and the
// audits that cost most; with thresholds given, fails below them.
//   node lighthouse.mjs [--dir build/web] [--json out.json]
//   node lighthouse.mjs --runs N [--fit] --dir A [--dir B ...]
// As a module: audit({ dir }) -> { performance, accessibility, bestPractices, failing }.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';
import { root, serve } from './browser.mjs';

export const thresholds = { performance: 95, accessibility: 95, bestPractices: 100 };
// What make test-web fails below. Performance here scores 96-99 on a quiet machine and 87-97
// while the shared cores are busiest (the phone Lighthouse simulates is this machine's CPU
// slowed, so whatever else runs counts as the page's); 90 keeps a margin below that, and make
// test-web asks for the 95 aimed for in one of its runs. (With its start in long tasks the page
// scored 90-95 quiet and 83-93 busy.)
export const enforced = { performance: 90, accessibility: 95, bestPractices: 100 };

// Lighthouse's phone is this machine's CPU slowed 4 times. On a busy machine Lighthouse's own
// benchmark (lhr.environment.benchmarkIndex) drops and the same 4 times is a slower phone;
// `slowdownFor` gives the slowdown that keeps the phone of this machine when quiet
// (benchmarkIndex about 3700 here), at most Lighthouse's 4.
export const quietBenchmarkIndex = 3700;
export const slowdownFor = (benchmarkIndex) =>
  Math.min(4, Math.max(1, Math.round((4 * benchmarkIndex / quietBenchmarkIndex) * 10) / 10));

export async function audit({ dir = path.join(root, 'build/web'), cpuSlowdown = 4 } = {}) {
  const server = await serve({ dir });
  const chromePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const profile = mkdtempSync(path.join(tmpdir(), 'lumenshot-lighthouse-'));
  const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const chrome = await chromeLauncher.launch({ chromePath, chromeFlags: flags, userDataDir: profile, logLevel: 'silent' });
  try {
    const result = await lighthouse(server.url, {
      port: chrome.port, output: 'json', logLevel: 'error',
      onlyCategories: ['performance', 'accessibility', 'best-practices'],
    }, cpuSlowdown === 4 ? undefined : {
      extends: 'lighthouse:default',
      settings: { throttling: { cpuSlowdownMultiplier: cpuSlowdown } },
    });
    const lhr = result.lhr;
    const score = (id) => Math.round((lhr.categories[id].score ?? 0) * 100);
    const failing = Object.values(lhr.audits)
      .filter((a) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== 'informative' && a.scoreDisplayMode !== 'manual')
      .sort((a, b) => a.score - b.score)
      .map((a) => `${a.id} (${Math.round(a.score * 100)}${a.displayValue ? ', ' + a.displayValue : ''})`);
    const metric = (id) => lhr.audits[id]?.displayValue ?? '-';
    return {
      performance: score('performance'), accessibility: score('accessibility'), bestPractices: score('best-practices'),
      failing, lhr, cpuSlowdown, benchmarkIndex: Math.round(lhr.environment?.benchmarkIndex ?? 0),
      metrics: ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'max-potential-fid',
        'mainthread-work-breakdown', 'speed-index', 'interactive'].map((id) => `${id} ${metric(id)}`),
    };
  } finally {
    await chrome.kill();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

export function report(r) {
  console.log(`lighthouse: performance ${r.performance}, accessibility ${r.accessibility}, best practices ${r.bestPractices}` +
    ` (CPU slowed ${r.cpuSlowdown} times; benchmark index ${r.benchmarkIndex})`);
  console.log(`lighthouse: ${r.metrics.join('; ')}`);
  if (r.failing.length) console.log(`lighthouse: below 90: ${r.failing.join('; ')}`);
}

// Several builds compared: `--runs N` with one `--dir` per build runs them in turn, N rounds
// (a busy moment of the machine then falls on all of them alike), and prints each build's
// performance and blocking time, median and range. With `--fit`, each run after the first
// slows the CPU as make test-web's later runs do (slowdownFor the last benchmark index).
async function compare(dirs, rounds, fit) {
  const runs = dirs.map(() => []);
  let last = 0;
  for (let round = 0; round < rounds; ++round)
    for (const [k, dir] of dirs.entries()) {
      const r = await audit({ dir, cpuSlowdown: fit && last ? slowdownFor(last) : 4 });
      last = r.benchmarkIndex;
      const a = r.lhr.audits;
      const row = { performance: r.performance, tbt: Math.round(a['total-blocking-time'].numericValue),
        lcp: Math.round(a['largest-contentful-paint'].numericValue), si: Math.round(a['speed-index'].numericValue),
        benchmarkIndex: r.benchmarkIndex, cpuSlowdown: r.cpuSlowdown };
      runs[k].push(row);
      console.log(`lighthouse: round ${round + 1} ${dir}: ${JSON.stringify(row)}`);
    }
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];
  for (const [k, dir] of dirs.entries()) {
    const p = runs[k].map((r) => r.performance), t = runs[k].map((r) => r.tbt);
    console.log(`lighthouse: ${dir}: performance median ${median(p)} (${Math.min(...p)}-${Math.max(...p)}: ${p.join(' ')}), ` +
      `blocking time median ${median(t)} ms (${Math.min(...t)}-${Math.max(...t)})`);
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const arg = (name) => { const i = process.argv.indexOf(name); return i > 0 ? process.argv[i + 1] : undefined; };
  const dirs = process.argv.flatMap((a, i) => (a === '--dir' && process.argv[i + 1] ? [path.resolve(process.argv[i + 1])] : []));
  if (arg('--runs')) {
    await compare(dirs.length ? dirs : [path.join(root, 'build/web')], Number(arg('--runs')), process.argv.includes('--fit'));
  } else {
    const r = await audit({ dir: dirs[0] });
    report(r);
    if (arg('--json')) writeFileSync(arg('--json'), JSON.stringify(r.lhr));
  }
}
