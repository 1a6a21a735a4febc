#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for the given seconds.
# Usage: tools/run_fuzz.sh [seconds]
set -euo pipefail
echo "no fuzz targets yet"
