#!/usr/bin/env bash
# Runs every benchmark of a release build folder, one after the other so they do not compete.
# Usage: bench/run_all.sh build/release
set -euo pipefail
build="${1:-build/release}"
for b in "$build"/bin/bench_*; do
  [ -x "$b" ] && "$b"
done
