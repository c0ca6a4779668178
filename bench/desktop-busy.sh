#!/usr/bin/env bash
# The desktop game on the busiest shipped stage (stage 70: fourteen pieces), played to its clear
# with the verified throws, each aim held a second so the guide line is traced every frame.
# Prints the frame summary of --frame-stats: work time median and 99th percentile, and the
# peak heap. Runs on a virtual display; the window is a 9:16 phone screen.
#   bench/desktop-busy.sh [BUILD_DIR] [extra lumenshot flags...]   (default build/release)
# LUMEN_STATS_OUT=FILE keeps the per-frame list.
set -euo pipefail
build=${1:-build/release}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/stages" "$work/data"
cp "$root/data/stages/stage069.json" "$work/stages/"
# Reference pixels of the launch slot and of the three aims (world x, y -> 621 + 100 x, 1104 - 100 y).
cat >"$work/script" <<'SCRIPT'
until BtnPlay 600
wait 10
click BtnPlay
wait 60
click BtnCloseTutorial   # the how-to panel of a first start
wait 30
down 647 1799
wait 2
move 859.70 1237.97
wait 60
up 859.70 1237.97
wait 300
down 647 1799
wait 2
move 153.71 1457.43
wait 60
up 153.71 1457.43
wait 300
down 647 1799
wait 2
move 1176.49 1516.80
wait 60
up 1176.49 1516.80
until ClearUI 900
wait 120
quit
SCRIPT
xvfb-run -a -s '-screen 0 1400x2400x24' ${LUMEN_WRAP:-} "$root/$build/src/app/lumenshot" --window 1242x2208 --fast --no-pause \
  --data-dir "$work/data" --stages "$work/stages" --input "$work/script" --frame-stats "$work/stats" "$@" >"$work/log" 2>&1 ||
  { cat "$work/log" >&2; exit 1; }
grep '^#' "$work/stats" | grep -v '^# frame '
# LUMEN_STATS_OUT=FILE keeps every frame's figures for a closer look.
if [ -n "${LUMEN_STATS_OUT:-}" ]; then cp "$work/stats" "$LUMEN_STATS_OUT"; fi
