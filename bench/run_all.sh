#!/usr/bin/env bash
# Runs every benchmark of a release build folder, one after the other so they do not compete:
# the bench_* programs, the instruction counts (instructions.py, callgrind), the print
# files' bounds (bounds_bench.sh), then the calculator in a real terminal (terminal_bench.py: lumosim in tmux beside lumokeys).
# TERMINAL_BENCH_ARGS passes options to the latter (--reps 1 ...).
# Usage: bench/run_all.sh build/release
set -euo pipefail
# Absolute, since the programs run in machine folders of their own.
build="$(cd "${1:-build/release}" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
for b in "$build"/bin/bench_*; do
  if [ -x "$b" ]; then "$b"; fi
done
# Instructions per step under callgrind, which repeat exactly where times do not.
if command -v valgrind >/dev/null && command -v python3 >/dev/null; then
  python3 "$here/instructions.py" "$build"
else
  echo "instructions: skipped, it needs valgrind and python3"
fi
# The print files' bounds against none, lumokeys' add loop of 20 million steps, interleaved.
echo "# lumokeys, add loop, 20 M steps: the print files bounded (default) and unbounded"
"$here/bounds_bench.sh" "$build/bin" none 3
if command -v tmux >/dev/null && command -v python3 >/dev/null; then
  # shellcheck disable=SC2086
  python3 "$here/terminal_bench.py" "$build" ${TERMINAL_BENCH_ARGS:-}
else
  echo "terminal_bench: skipped, it needs tmux and python3"
fi
# The page of make web in headless Chromium, when it has been built and the page tests' npm
# packages are installed (make test does both).
root="$(cd "$here/.." && pwd)"
if [ -f "$root/build/web/lumo.wasm" ] && [ -d "$root/build/npm/node_modules/playwright-core" ]; then
  NODE_PATH="$root/build/npm/node_modules" node "$here/page_bench.cjs" "$build/bin"
else
  echo "page_bench: skipped, it needs make web and the npm packages of make test"
fi
