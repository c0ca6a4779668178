#!/usr/bin/env bash
# The daily stages of a whole year, made by the native build, by the browser build's program
# under Node and by the page's own worker in headless Chromium, compared with the digests kept
# in data/daily/, and every document scanned on the real scene (no first throw a finger can
# find clears a stage whose plan takes more). Slow: the dates are shared among PARTS processes
# (default 6). Run after `make build` and `make web`.
#   scripts/daily-year.sh [--write] [FROM] [DAYS]
# --write: the native build's digests replace the kept ones (after a change to the generator or
# to what the solver accepts); the other builds and the scan are still held to them.
set -euo pipefail
cd "$(dirname "$0")/.."
write=0
if [ "${1:-}" = --write ]; then write=1; shift; fi
from=${1:-2027-01-01}
days=${2:-366}
parts=${PARTS:-6}
kept=data/daily/digests-2027.txt
native=build/default/tools/lumenshot-daily-digests
node_js=build/web-cmake/src/app/lumenshot-daily-digests.js
worker=build/web/lumenshot-daily.js
tool=build/default/tools/lumenshot-stage
out=$(mktemp -d)
status=0
trap 'rm -rf "$out"' EXIT

run_parts() {  # label, command prefix
  local label=$1; shift
  local per=$(( (days + parts - 1) / parts )) pids=()
  for ((i = 0; i < parts; i++)); do
    local start=$((i * per)) n=$per
    (( start >= days )) && break
    (( start + n > days )) && n=$((days - start))
    "$@" "$(date -u -d "$from + $start days" +%F)" "$n" > "$out/$label.$i" 2>/dev/null &
    pids+=($!)
  done
  wait "${pids[@]}"
  cat "$out/$label".* | sort > "$out/$label"
}

mkdir -p "$out/docs"
docs_of() { "$tool" daily --from "$1" --days "$2" --docs "$out/docs"; }
run_parts made docs_of
run_parts native "$native"
cut -d' ' -f1,2 "$out/native" > "$out/native.digests"
if (( write )); then
  # Dates outside the run keep their lines.
  { grep -v -F -f <(cut -d' ' -f1 "$out/native.digests") "$kept" || true; cat "$out/native.digests"; } | sort > "$out/kept"
  cp "$out/kept" "$kept"
  echo "daily-year: $kept written from the native build"
fi
[ -f "$node_js" ] && run_parts node node --no-experimental-fetch "$node_js"
# The page's worker in Chromium: one browser, PARTS workers sharing the dates.
if [ -f "$worker" ] && [ -d tests/web/node_modules ]; then
  (cd tests/web && NODE_PATH=/usr/share/nodejs node daily-times.mjs "$from" "$days" "$parts") | sort > "$out/chromium"
fi
(cd "$out/docs" && md5sum -- *.json | awk '{ sub(/\.json$/, "", $2); print $2, $1 }' | sort) > "$out/made.digests"
if ! diff "$out/made.digests" "$out/native.digests" > /dev/null; then
  echo "daily-year: the tool's documents differ from the digests program's"; status=1
fi
if ! diff <(grep -F -f <(cut -d' ' -f1 "$out/native.digests") "$kept") "$out/native.digests" > /dev/null; then
  echo "daily-year: the native documents differ from $kept (scripts/daily-year.sh --write renews it)"; status=1
fi
for label in node chromium; do
  if [ -f "$out/$label" ] && ! diff <(cut -d' ' -f1,2 "$out/$label") "$out/native.digests" > /dev/null; then
    echo "daily-year: the $label documents differ from the native ones"; status=1
  fi
done
# A stage's own balls are its plan's throws; one that takes more than one must pass the scan.
export tool
grep -L '"ballCount": 1,' "$out"/docs/*.json | xargs -r -n 1 -P "$parts" sh -c \
  '"$tool" scan "$0" > /dev/null 2>&1 || echo "daily-year: $(basename "$0") has a findable one-throw clear"' > "$out/scan"
if [ -s "$out/scan" ]; then cat "$out/scan"; status=1; fi
# The weekday's difficulty, as the chapters' stages are rated (the tool's solve prints theirs).
for day in Mon Tue Wed Thu Fri Sat Sun; do
  grep -h "^[0-9-]* ($day," "$out"/made.* | sed -E 's/.* in ([0-9]+) throws?, ([0-9.]+)% .*/\1 \2/' | sort -n -k2 |
    awk -v d="$day" '{ t[NR] = $1; s[NR] = $2; a += $1 } END { if (NR) printf "%s: %d dates, median share %.1f%%, %.2f throws on average\n", d, NR, s[int((NR + 1) / 2)], a / NR }'
done
for label in native node chromium; do
  [ -f "$out/$label" ] || continue
  sort -n -k3 "$out/$label" | awk -v l="$label" '{ s[NR] = $3; c += $4 } END { n = NR; if (!n) exit;
    printf "%s: %d dates, median %.3f s, 95th percentile %.3f s, worst %.3f s, %.1f candidates a date\n", l, n, s[int((n + 1) / 2)], s[int(n * 0.95 + 0.5)], s[n], c / n }'
done
exit $status
