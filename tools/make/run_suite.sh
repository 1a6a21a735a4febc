#!/usr/bin/env bash
# Runs a ctest preset with its output in a log file: on the terminal, a line at every tenth of
# the suite, each failing test's name as it fails, and ctest's summary. The whole output stays
# in build/<preset>/ctest.log. Usage: tools/make/run_suite.sh PRESET JOBS [ctest argument...]
set -uo pipefail
preset=$1 jobs=$2
shift 2
log="build/$preset/ctest.log"
echo "Running the suite (build/$preset, $jobs at a time; the whole output in $log)..."
ctest --preset "$preset" -j "$jobs" "$@" 2>&1 | tee "$log" | awk '
  / Test +#[0-9]+: / {
    split($1, done, "/")
    tenth = int(done[1] * 10 / done[2])
    if (tenth > shown) { shown = tenth; printf "  %d of %d tests run\n", done[1], done[2]; fflush() }
    if ($0 !~ /Passed|Skipped|Not Run/) { print "  FAILED: " $0; fflush() }
  }
  /tests passed|tests failed/ { summary = 1 }
  summary { print }'
exit "${PIPESTATUS[0]}"
