#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer (build/fuzz) and runs each for
# the given seconds, as many at once as there are processors: two thirds of the time from a
# copy of its seed corpus (the committed corpus never grows here), one third from an empty
# corpus with a random seed (printed), so that the seeds cannot keep it from paths they never
# lead to. Fails when any run finds a crash, a leak, a timeout, an out-of-memory or undefined
# behaviour; what it found is kept in build/fuzz/findings/<target>[-fresh]/ with the log.
# Usage: tools/make/run_fuzz.sh [seconds] [target...]
# FUZZ_JOBS limits the runs at a time (the processors by default), FUZZ_BUILD names another
# build folder, FUZZ_FLAGS adds compiler flags to it (a local run
# that steps over a known fault: FUZZ_FLAGS=-fno-sanitize=nonnull-attribute).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
build=${FUZZ_BUILD:-build/fuzz}
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}  # runs (and build jobs) at a time

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for dir in tests/fuzz/*/corpus; do targets+=("$(basename "$(dirname "$dir")")"); done
fi

export ASAN_OPTIONS=detect_leaks=0  # the build-time tools (pictures) are not under test
cmake -S . -B "$build" -DLUMO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O1 -g ${FUZZ_FLAGS:-}" >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

work=$(mktemp -d "${TMPDIR:-/tmp}/lumo_fuzz_run.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# run_one TARGET MODE SECONDS: MODE "seeded" starts from the seed corpus, "fresh" from nothing.
run_one() {
  local target=$1 mode=$2 time=$3 dir="$work/$1-$2"
  mkdir -p "$dir/corpus" "$dir/found"
  local seed=0
  if [ "$mode" = seeded ]; then
    cp tests/fuzz/"$target"/corpus/* "$dir/corpus/"
  else
    seed=$(( $(od -An -N4 -tu4 /dev/urandom) % 2147483647 + 1 ))
  fi
  echo "$seed" >"$dir/seed"
  local status=0
  # The targets' work folders go under $dir too, so nothing is left behind in /tmp.
  (cd "$dir" && TMPDIR="$dir" nice -n 19 "$OLDPWD/$build/bin/fuzz_$target" -max_total_time="$time" \
      -seed="$seed" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/found/" "$dir/corpus" >"$dir/log" 2>&1) || status=$?
  echo "$status" >"$dir/status"
}

fresh_seconds=$(( seconds / 3 > 0 ? seconds / 3 : 1 ))
seeded_seconds=$(( seconds - fresh_seconds > 0 ? seconds - fresh_seconds : 1 ))

# At most $jobs runs at a time.
for target in "${targets[@]}"; do
  for mode in seeded fresh; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    if [ "$mode" = seeded ]; then time=$seeded_seconds; else time=$fresh_seconds; fi
    run_one "$target" "$mode" "$time" &
  done
done
wait

failed=0
for target in "${targets[@]}"; do
  for mode in seeded fresh; do
    dir="$work/$target-$mode"
    status=$(cat "$dir/status")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$dir/log" | tail -1 || true)
    what="fuzz_$target ($mode"
    if [ "$mode" = fresh ]; then what="$what, seed $(cat "$dir/seed")"; fi
    what="$what)"
    if [ "$status" -eq 0 ] && [ -z "$(ls -A "$dir/found")" ]; then
      echo "$what: ok, ${runs:-?} runs, ${cov:-no coverage line}"
      continue
    fi
    failed=1
    keep="$build/findings/$target"
    if [ "$mode" = fresh ]; then keep="$keep-fresh"; fi
    mkdir -p "$keep"
    cp "$dir/log" "$keep/log"
    cp "$dir"/found/* "$keep/" 2>/dev/null || true
    echo "$what: FAILED (status $status); log and inputs in $keep:"
    ls "$keep"
    grep -E 'ERROR|SUMMARY|fuzz check failed|runtime error|Test unit written' "$dir/log" | head -20
  done
done
exit "$failed"
