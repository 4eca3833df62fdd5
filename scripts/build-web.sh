#!/usr/bin/env bash
# Builds the game for the web (WebAssembly + WebGL 2) with Debian's emscripten.
# Usage: scripts/build-web.sh [OUT]   (default build/web): writes OUT/mechshift.{html,js,wasm,data}.
#
# SDL2, Bullet and SQLite are built for the web from Debian's own source packages (apt-get source,
# through a deb-src entry this script adds), once, into a cache folder that later builds reuse:
# $MECHSHIFT_WEB_CACHE, else ${XDG_CACHE_HOME:-~/.cache}/mechshift-web. Nothing is fetched from elsewhere.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/web}"
if [ $# -gt 1 ]; then
  echo "usage: scripts/build-web.sh [OUT]" >&2
  exit 2
fi
mkdir -p "$out"
out="$(cd "$out" && pwd)"
# At most four compilers at once (MECHSHIFT_WEB_JOBS to change it): the machines are shared.
jobs="${MECHSHIFT_WEB_JOBS:-4}"
# Emscripten's JavaScript tools load Debian's node modules (node-acorn), which a node of another
# origin does not look for by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
for tool in emcc emcmake tclsh; do
  if ! command -v "$tool" >/dev/null; then
    echo "build-web: $tool is missing (scripts/install-deps.sh --web installs it)" >&2
    exit 1
  fi
done

emver="$(emcc -dumpversion 2>/dev/null || echo unknown)"
cache="${MECHSHIFT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mechshift-web}"
src="$cache/src"
# The libraries built by one emscripten stay apart from another's.
sysroot="$cache/emscripten-$emver"
mkdir -p "$src" "$sysroot"

# Debian's source packages, matching the versions the desktop build uses.
fetch_sources() {
  local missing=()
  for pkg in libsdl2 bullet sqlite3; do
    ls "$src"/${pkg}_*.dsc >/dev/null 2>&1 || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local list=/etc/apt/sources.list.d/mechshift-src.sources
  if ! grep -rqs "^Types:.*deb-src\|^deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "build-web: adding Debian's source entry ($list)"
    $sudo_cmd tee "$list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    $sudo_cmd apt-get update -qq
  fi
  (cd "$src" && apt-get source -qq --download-only "${missing[@]}")
}

unpack() {  # unpack NAME GLOB: the unpacked orig tarball's folder, made once
  local name="$1" tarball
  tarball="$(ls "$src"/$2 | head -1)"
  if [ ! -d "$src/$name" ]; then
    rm -rf "$src/$name.tmp"
    mkdir -p "$src/$name.tmp"
    tar xf "$tarball" -C "$src/$name.tmp" --strip-components=1
    mv "$src/$name.tmp" "$src/$name"
  fi
  echo "$src/$name"
}

build_sdl() {
  [ -f "$sysroot/lib/libSDL2.a" ] && return 0
  echo "build-web: SDL2 for the web"
  local dir
  dir="$(unpack sdl2 'libsdl2_*.orig.tar.gz')"
  rm -rf "$cache/obj/sdl2"
  emcmake cmake -S "$dir" -B "$cache/obj/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$sysroot" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$cache/obj-sdl2.log" 2>&1 || { tail -30 "$cache/obj-sdl2.log"; exit 1; }
  cmake --build "$cache/obj/sdl2" -j "$jobs" >>"$cache/obj-sdl2.log" 2>&1 || { tail -30 "$cache/obj-sdl2.log"; exit 1; }
  cmake --install "$cache/obj/sdl2" >>"$cache/obj-sdl2.log" 2>&1
}

build_bullet() {
  [ -f "$sysroot/lib/libBulletDynamics.a" ] && return 0
  echo "build-web: Bullet for the web"
  local dir
  dir="$(unpack bullet 'bullet_*.orig.tar.*')"
  rm -rf "$cache/obj/bullet"
  emcmake cmake -S "$dir" -B "$cache/obj/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$sysroot" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF \
    -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBULLET2_MULTITHREADING=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0077=NEW >"$cache/obj-bullet.log" 2>&1 || { tail -30 "$cache/obj-bullet.log"; exit 1; }
  cmake --build "$cache/obj/bullet" -j "$jobs" >>"$cache/obj-bullet.log" 2>&1 || { tail -30 "$cache/obj-bullet.log"; exit 1; }
  cmake --install "$cache/obj/bullet" >>"$cache/obj-bullet.log" 2>&1
}

build_sqlite() {
  [ -f "$sysroot/lib/libsqlite3.a" ] && return 0
  echo "build-web: SQLite for the web"
  local dir
  dir="$(unpack sqlite3 'sqlite3_*.orig.tar.xz')"
  # The single-file amalgamation is generated from the source tree (with tclsh), on the host.
  if [ ! -f "$dir/sqlite3.c" ]; then
    (cd "$dir" && ./configure --disable-tcl -q >/dev/null && make -s sqlite3.c >/dev/null)
  fi
  mkdir -p "$cache/obj/sqlite" "$sysroot/lib" "$sysroot/include"
  # No threads in the page, and no dynamic extension loading.
  emcc -O2 -c "$dir/sqlite3.c" -o "$cache/obj/sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$sysroot/lib/libsqlite3.a" "$cache/obj/sqlite/sqlite3.o"
  cp "$dir/sqlite3.h" "$dir/sqlite3ext.h" "$sysroot/include/"
}

# The header-only libraries are the system's own (Debian's packages), seen through their own folder
# so the rest of /usr/include stays out of the web build.
link_headers() {
  mkdir -p "$sysroot/hdr"
  for h in nlohmann glm CLI stb; do
    if [ ! -e "/usr/include/$h" ]; then
      echo "build-web: /usr/include/$h is missing (scripts/install-deps.sh installs it)" >&2
      exit 1
    fi
    ln -sfn "/usr/include/$h" "$sysroot/hdr/$h"
  done
}

fetch_sources
build_sdl
build_bullet
build_sqlite
link_headers
[ "${MECHSHIFT_WEB_DEPS_ONLY:-}" = 1 ] && exit 0

obj="$root/build/web-obj"
emcmake cmake -S "$root" -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMECHSHIFT_WEB=ON -DMECHSHIFT_WEB_SYSROOT="$sysroot" -DMECHSHIFT_WEB_OUT="$out" >/dev/null
cmake --build "$obj" -j "$jobs" --target mechshift
echo "web build: $out/mechshift.html"
