#!/usr/bin/env bash
# Starts the game from a build folder: the window when there is one to open, otherwise the
# headless driver, saying so.
set -euo pipefail
build=${1:-build/default}
if [ -x "$build/src/app/lumenshot" ]; then
  exec "$build/src/app/lumenshot" "${@:2}"
fi
echo "play: the desktop window is not built yet; running the headless game for a few seconds instead."
exec "$build/src/app/lumenshot-headless" --seconds 3 "${@:2}"
