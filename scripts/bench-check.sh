#!/usr/bin/env bash
# Runs every benchmark of a release build once, briefly, and fails if one crashes or reports an
# error: a broken benchmark must not wait for someone to run `make bench` to be found.
set -euo pipefail
bench=${1:-build/release/bench/lumenshot-bench}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_min_time=0.001 --benchmark_out="$out" --benchmark_out_format=json >/dev/null
runs=$(grep -c '"run_name"' "$out" || true)
if grep -q '"error_occurred": true' "$out"; then
  echo "bench-check: benchmarks that reported an error:" >&2
  grep -B12 '"error_occurred": true' "$out" | grep '"name"' >&2 || true
  grep '"error_message"' "$out" >&2 || true
  exit 1
fi
echo "bench-check: $runs benchmarks ran, none failed"
