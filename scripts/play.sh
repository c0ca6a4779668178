#!/usr/bin/env bash
# Starts the game from a build folder in its window. Without a display to open it on, says so
# and names the headless programs instead (exit 0: nothing is broken, there is just no screen).
set -euo pipefail
build=${1:-build/default}
app="$build/src/app/lumenshot"
headless="$build/src/app/lumenshot-headless"
stage="$build/tools/lumenshot-stage"

no_window() {
  cat <<EOF
play: $1, so the game window cannot open here.
Play without a window instead:
  $headless --seconds 10              the game scene headless for ten seconds
  $stage play FILE --aim X,Y          throws at a stage document and prints the result
or open the window on a virtual display:
  xvfb-run -a $app --screenshot shot.png --frames 300
EOF
  exit 0
}

if [ ! -x "$app" ]; then
  echo "play: the desktop window is not built yet; running the headless game for a few seconds instead."
  exec "$headless" --seconds 3 "${@:2}"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  no_window "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
fi
if ! "$app" --probe-display 2>/dev/null; then
  no_window "the display ${DISPLAY:-${WAYLAND_DISPLAY:-}} does not answer"
fi
exec "$app" "${@:2}"
