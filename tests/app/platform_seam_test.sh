#!/usr/bin/env bash
# The headers of one platform only (the browser's, the desktop's windowing, GL loading and font
# lookup, child processes, the account database, a phone's) are included in app/platform/ alone, so
# a new platform is one folder's work. POSIX file calls (open, fsync, flock, mmap), which every one
# of the game's platforms has, stay where they are used. The tests, benchmarks and fuzzers run on
# the desktop only and are not held to it.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$root"
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](emscripten[./]|fontconfig/|epoxy/|GLES[0-9]*/|GL/|X11/|SDL_syswm\.h|android/|jni\.h|windows\.h|spawn\.h|sys/wait\.h|pwd\.h|dlfcn\.h|linux/)'
found="$(grep -rnE --include='*.cpp' --include='*.h' "$pattern" app engine game kits sdk content | grep -v '^app/platform/' || true)"
if [ -n "$found" ]; then
  echo "platform headers outside app/platform/ (move the piece into the seam):"
  echo "$found"
  exit 1
fi
# The child-process piece stands below every layer (the store and the link opener use it): it may
# include nothing of ours.
ours="$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' app/platform/Process.h app/platform/Process.cpp | grep -v '"app/platform/Process.h"' || true)"
if [ -n "$ours" ]; then
  echo "app/platform/Process.* must include nothing of the game's own:"
  echo "$ours"
  exit 1
fi
echo "platform headers: only in app/platform/"
