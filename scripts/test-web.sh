#!/usr/bin/env bash
# Plays the web build in Debian's chromium by touch (tests/web/play.cjs) and checks what happened.
# Usage: scripts/test-web.sh [OUT]   (default build/web, as scripts/build-web.sh makes it)
# Exit 0 passed, 1 failed (a browser that cannot start is a failure, with its reason), 77 when OUT
# holds no web build (nothing is built here), unless MECHSHIFT_WEB_REQUIRED=1 (as in CI) makes that a
# failure too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/web}"
if [ ! -f "$out/mechshift.html" ] || [ ! -f "$out/mechshift.wasm" ]; then
  echo "test-web: no web build in $out (scripts/build-web.sh makes one)"
  [ "${MECHSHIFT_WEB_REQUIRED:-}" = 1 ] && exit 1
  exit 77
fi
for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "test-web: $tool is missing (scripts/install-deps.sh --web)" >&2; exit 1; }
done
[ -x "${CHROMIUM:-/usr/bin/chromium}" ] || { echo "test-web: no chromium (scripts/install-deps.sh --web)" >&2; exit 1; }

# puppeteer-core from npm, once, beside the web build's other cached pieces.
cache="${MECHSHIFT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mechshift-web}/npm"
mkdir -p "$cache"
if ! cmp -s "$root/tests/web/package.json" "$cache/package.json" || [ ! -d "$cache/node_modules/puppeteer-core" ]; then
  cp "$root/tests/web/package.json" "$cache/package.json"
  (cd "$cache" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
shots="$root/build/web-test"
mkdir -p "$shots"
NODE_PATH="$cache/node_modules" exec node "$root/tests/web/play.cjs" "$out" "$shots/phone.png"
