#!/usr/bin/env bash
# Builds the browser build's libraries for WebAssembly from the Debian source packages that
# `scripts/setup.sh web` fetched into build/web-deps/src: SDL2 (video on WebGL, sound on Web
# Audio, no threads) and libmd, installed into build/web-deps/prefix. simdjson needs no step of
# its own: its single-file build is compiled with the game. Does nothing when already built.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD/build/web-deps
src=$root/src
prefix=$root/prefix
jobs=${JOBS:-$(nproc)}
mkdir -p "$prefix"
# Emscripten's JavaScript tools need Debian's node modules (acorn); a Node not from Debian
# does not look in /usr/share/nodejs by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

one_dir() {  # the unpacked source folder of a package
  local d
  d=$(compgen -G "$src/$1-*/" | head -n 1 || true)
  if [ -z "$d" ]; then
    echo "web-deps: no source of $1 in $src; run scripts/setup.sh web" >&2
    exit 1
  fi
  echo "${d%/}"
}

if [ ! -f "$prefix/.sdl2-done" ]; then
  sdl=$(one_dir libsdl2)
  echo "web-deps: building SDL2 from $(basename "$sdl")"
  emcmake cmake -S "$sdl" -B "$root/sdl2-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$root/sdl2.log" 2>&1 \
    || { tail -n 30 "$root/sdl2.log" >&2; exit 1; }
  cmake --build "$root/sdl2-build" -j "$jobs" >>"$root/sdl2.log" 2>&1 || { tail -n 30 "$root/sdl2.log" >&2; exit 1; }
  cmake --install "$root/sdl2-build" >>"$root/sdl2.log" 2>&1
  touch "$prefix/.sdl2-done"
fi

if [ ! -f "$prefix/.libmd-done" ]; then
  md=$(one_dir libmd)
  echo "web-deps: building libmd from $(basename "$md")"
  rm -rf "$root/libmd-build" && cp -a "$md" "$root/libmd-build"
  (cd "$root/libmd-build" &&
    emconfigure ./configure --host=wasm32 --prefix="$prefix" --disable-shared --enable-static \
      CFLAGS=-O2 &&
    emmake make -j "$jobs" && emmake make install) >"$root/libmd.log" 2>&1 || { tail -n 30 "$root/libmd.log" >&2; exit 1; }
  touch "$prefix/.libmd-done"
fi
