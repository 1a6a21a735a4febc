#!/bin/bash
# The print files' bounds against none: lumokeys runs the add loop for 20 million steps (a
# 1.9 GB trace) in a copy of the build's machine folder, with the default bounds (256 MiB of
# trace: lumodbg.prn moves aside 7 times) and with --trace-limit=0 --tape-limit=0, the two
# interleaved. Prints each run's time and steps a second.
# Usage: bench/bounds_bench.sh [BIN_DIR] [CPUS|none] [RUNS]   (build/release/bin none 5)
set -euo pipefail
B=$(cd "${1:-build/release/bin}" && pwd); CPUS=${2:-none}; N=${3:-5}
PIN=""; [ "$CPUS" != none ] && PIN="taskset -c $CPUS"
dir=$(mktemp -d "${TMPDIR:-/tmp}/lumo_bounds.XXXXXX"); trap 'rm -rf "$dir"' EXIT
cp -r "$(dirname "$B")/machine/." "$dir/"; cd "$dir"
printf 'AV\r\n+\r\nV\r\n#0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n' > schede/lumocard.001
printf ';{pc 1}{enter}1{limit 20000000}V' > script
for i in $(seq "$N"); do for mode in bounded unbounded; do
  rm -f lumodbg.prn* lumo.prn*; sync; sleep 1
  opt=""; [ $mode = unbounded ] && opt="--trace-limit=0 --tape-limit=0"
  # shellcheck disable=SC2086
  s=$( { /usr/bin/time -f "%e" $PIN "$B/lumokeys" $opt < script > /dev/null; } 2>&1 )
  python3 -c "print('$mode', '$s', 's', round(20e6 / float('$s') / 1e6, 2), 'M steps/s')"
done; done
