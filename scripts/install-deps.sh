#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests with, skipping any already present.
# Usage: scripts/install-deps.sh [--with-display] [--web]   (--with-display adds Xvfb and Mesa tools;
# --web adds what the web build and its browser test need: Debian's emscripten, tclsh for SQLite's
# single-file source, chromium, and npm for puppeteer-core)
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config
      libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libsqlite3-dev libzstd-dev
      nlohmann-json3-dev libglm-dev libstb-dev libfontconfig-dev fonts-dejavu-core libcli11-dev
      librecast-dev libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev clang-format
      xvfb xauth libgl1-mesa-dri libegl-mesa0 xdg-utils
      desktop-file-utils appstream man-db)
for arg in "$@"; do
  case "$arg" in
    --web)
      pkgs+=(emscripten node-acorn tcl dpkg-dev xz-utils chromium)
      # npm comes with Debian's nodejs as a package of its own, or inside another nodejs build.
      command -v npm >/dev/null || pkgs+=(npm)
      ;;
  esac
done
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -qq
$sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
