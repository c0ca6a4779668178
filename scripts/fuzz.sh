#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang) and runs each one for a short time on
# its seeds; a crash, leak or sanitizer report fails the run and leaves the reproducer in the
# build folder. FUZZ_SECONDS: time per target (default 30). FUZZ_BUILD_DIR: another build
# folder than the preset's build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-30}"
build="${FUZZ_BUILD_DIR:-build/fuzz}"

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzz_all -j "$(nproc)"

mapfile -t targets < "$build/fuzz/targets.txt"
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets in fuzz/CMakeLists.txt" >&2
  exit 1
fi

for name in "${targets[@]}"; do
  seeds="fuzz/corpus/$name"
  work="$build/fuzz/work/$name"  # what the fuzzer finds goes here, not into the seeds
  artifacts="$build/fuzz/artifacts/$name/"
  mkdir -p "$work" "$artifacts" "$seeds"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$artifacts")
  if [ -f "fuzz/$name.dict" ]; then args+=(-dict="fuzz/$name.dict"); fi
  echo "fuzz: $name for ${seconds}s"
  if ! "$build/fuzz/fuzz_$name" "${args[@]}" "$work" "$seeds"; then
    echo "fuzz: $name found a failure; reproducer in $artifacts" >&2
    exit 1
  fi
done
echo "fuzz: ${#targets[@]} target(s) ran ${seconds}s each without a failure"
