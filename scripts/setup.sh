#!/usr/bin/env bash
# The one place that says what the project needs from the machine. Idempotent: installs only
# what is missing, with apt-get, and does nothing when everything is already there.
#   scripts/setup.sh        what the desktop build and its tests need
#   scripts/setup.sh web    also the browser build: Emscripten, Chromium, the Debian source
#                           packages of the libraries built for WebAssembly (build/web-deps/src)
#                           and the browser test's npm tooling (tests/web/node_modules)
set -euo pipefail
cd "$(dirname "$0")/.."
want_web=0
[ "${1:-}" = web ] && want_web=1

packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsimdjson-dev
  libsdl2-dev libstb-dev fonts-dejavu-core
  libcurl4-openssl-dev libssl-dev
  libimgui-dev
  libmd-dev
  libcpp-httplib-dev
  libbox2d-dev
  clang libclang-rt-14-dev
  xvfb xauth
  desktop-file-utils appstream dpkg-dev file lintian
  gettext python3-fonttools fonts-noto-cjk
)

# The browser build: the compiler, the browser its test drives, and what unpacks source packages.
web_packages=(emscripten chromium dpkg-dev ca-certificates)
# Debian source packages built for WebAssembly (scripts/web-deps.sh builds them).
web_sources=(libsdl2 simdjson libmd)

if [ $want_web -eq 1 ]; then
  packages+=("${web_packages[@]}")
  # Node's own package may already bring npm (NodeSource's does); Debian's npm otherwise.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
[ $want_web -eq 1 ] || exit 0

# Source packages come through an apt configuration of our own under build/apt: a deb-src line
# for each archive the system's apt already uses, its own lists and cache. The system's apt
# settings and state are left as they are.
fetch_sources() {
  local dest=build/web-deps/src apt=build/apt have=1
  for s in "${web_sources[@]}"; do
    compgen -G "$dest/$s-*/" >/dev/null || have=0
  done
  [ $have -eq 1 ] && return 0
  mkdir -p "$apt/state/lists/partial" "$apt/cache/archives/partial" "$apt/parts" "$dest"
  deb_src_lines >"$apt/sources.list"
  if [ ! -s "$apt/sources.list" ]; then
    echo "setup: no Debian archive found in the system's apt sources to fetch source packages from" >&2
    exit 1
  fi
  cat >"$apt/apt.conf" <<CONF
Dir::Etc::SourceList "$PWD/$apt/sources.list";
Dir::Etc::SourceParts "$PWD/$apt/parts";
Dir::State "$PWD/$apt/state";
Dir::State::status "/var/lib/dpkg/status";
Dir::Cache "$PWD/$apt/cache";
APT::Sandbox::User "root";
CONF
  export APT_CONFIG="$PWD/$apt/apt.conf"
  apt-get update -q -o Debug::NoLocking=1
  for s in "${web_sources[@]}"; do
    compgen -G "$dest/$s-*/" >/dev/null && continue
    (cd "$dest" && apt-get source -q -o Debug::NoLocking=1 "$s")
  done
  unset APT_CONFIG
}

# One "deb-src" line per Debian archive (URI, suite, components) of the system's apt sources,
# in both the one-line and the deb822 formats, signed by the same keys.
deb_src_lines() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" && $0 ~ /debian/ { sub(/^deb/, "deb-src"); print }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; uris = ""; suites = ""; comps = ""; key = ""
        for (i = 1; i <= NF; i++) {
          split($i, kv, ":[ \t]*"); k = kv[1]; v = substr($i, length(kv[1]) + 2); sub(/^[ \t]+/, "", v)
          if (k == "Types") types = v; else if (k == "URIs") uris = v; else if (k == "Suites") suites = v
          else if (k == "Components") comps = v; else if (k == "Signed-By") key = v
        }
        if (types !~ /deb/ || uris !~ /debian/) next
        n = split(suites, s, " ")
        for (j = 1; j <= n; j++)
          printf "deb-src%s %s %s %s\n", (key != "" ? " [signed-by=" key "]" : ""), uris, s[j], comps
      }' "$f"
  done
}

fetch_sources

# The browser test's tooling: playwright-core and lighthouse (both drive the system's Chromium;
# no browser is downloaded), pinned by tests/web/package-lock.json at releases that still run on
# Debian's Node 18. A copy left by an older pin is replaced.
web_tool_pinned() {
  node -e 'const d = "tests/web/"; const lock = require("./" + d + "package-lock.json").packages;
    const ok = ["playwright-core", "lighthouse"].every((m) =>
      require("./" + d + "node_modules/" + m + "/package.json").version === lock["node_modules/" + m].version);
    process.exit(ok ? 0 : 1)' 2>/dev/null
}
if ! web_tool_pinned; then
  (cd tests/web && npm ci --no-audit --no-fund --ignore-scripts)
fi
