#!/usr/bin/env bash
# The desktop game's CPU share while a player leaves it alone: ten seconds on the home screen,
# then ten on the stage select (opened by a click through the X test extension), then ten with
# the window hidden (unmapped, as a minimised one is), on a virtual display, as a player runs it
# (no script, so frames are paced as in real play; --no-pause, so only hiding pauses it).
#   bench/desktop-idle.sh [BUILD_DIR]   (default build/release; relative to the checkout or absolute)
set -euo pipefail
build=${1:-build/release}
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $build = /* ]] || build="$root/$build"
bin="$build/src/app/lumenshot"
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 600x1000x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; [[ -n ${KEEP_LOG:-} ]] && cp "$work/log" "$KEEP_LOG"; rm -rf "$work"' EXIT
sleep 1
DISPLAY=$display "$bin" --window 540x960 --no-pause --data-dir "$work" >"$work/log" 2>&1 &
game=$!
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
share() { echo "scale=1; ($2 - $1) * 100 / $(getconf CLK_TCK) / 10" | bc; }
sleep 6
a=$(ticks); sleep 10; b=$(ticks)
echo "home: $(share "$a" "$b") % of a core"
# The stage select's button: the middle one of the row under PLAY.
DISPLAY=$display python3 - <<'PY'
import ctypes, time
x11, xt = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x11.XOpenDisplay(None))
xt.XTestFakeMotionEvent(d, 0, 270, 749, 0); x11.XFlush(d); time.sleep(0.1)
xt.XTestFakeButtonEvent(d, 1, 1, 0); x11.XFlush(d); time.sleep(0.08)
xt.XTestFakeButtonEvent(d, 1, 0, 0); x11.XFlush(d)
PY
sleep 3
a=$(ticks); sleep 10; b=$(ticks)
echo "stage select: $(share "$a" "$b") % of a core"
# Hidden: the game's top-level window unmapped (no window manager here to minimise it).
DISPLAY=$display python3 - <<'PY'
import ctypes
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
d = ctypes.c_void_p(x11.XOpenDisplay(None))
root, parent = ctypes.c_ulong(), ctypes.c_ulong()
kids, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
x11.XQueryTree(d, ctypes.c_ulong(x11.XDefaultRootWindow(d)), ctypes.byref(root), ctypes.byref(parent), ctypes.byref(kids), ctypes.byref(n))
for i in range(n.value):
    name = ctypes.c_char_p()
    if x11.XFetchName(d, ctypes.c_ulong(kids[i]), ctypes.byref(name)) and name.value and b"Lumenshot" in name.value:
        x11.XUnmapWindow(d, ctypes.c_ulong(kids[i]))
x11.XFlush(d)
PY
sleep 2
a=$(ticks); sleep 10; b=$(ticks)
echo "hidden: $(share "$a" "$b") % of a core"
kill $game
wait $game 2>/dev/null || true
grep -a -E "frames stepped|paused|resumed" "$work/log" || true
