#!/usr/bin/env bash
# Runs the libFuzzer harnesses for a while each (docs/fuzzing.md).
# Usage: scripts/fuzz.sh [SECONDS] [NAME...]   default 300 s each, every harness
# New inputs go to build/fuzz/found/NAME (the checked-in corpus is read, never written); a crash
# leaves its input in build/fuzz/crashes/ and stops that harness.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
names=("$@")
if [ ${#names[@]} -eq 0 ]; then names=(time_span script command_line store data_files); fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/crashes
status=0
for name in "${names[@]}"; do
  found=build/fuzz/found/$name
  mkdir -p "$found"
  echo "fuzzing $name for $seconds s"
  build/fuzz/fuzz/fuzz_$name "$found" "fuzz/corpus/$name" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/crashes/$name-" || status=1
done
exit $status
