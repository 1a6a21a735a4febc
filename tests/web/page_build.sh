#!/usr/bin/env bash
# The page tests' setup: build/web brought up to date with the sources as they are now
# (tools/make/build_web.sh, which does nothing when it is), so that no page test runs against
# WebAssembly built from older sources. A page elsewhere (LUMO_WEB_DIR) is taken as it is.
# Usage: tests/web/page_build.sh WEB_DIR JOBS
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
web_dir="$1"
jobs="${2:-2}"
if [ "$(realpath -m "$web_dir")" != "$(realpath -m "$root/build/web")" ]; then
  echo "The page tests use $web_dir as it is: only build/web is built before them."
  exit 0
fi
if ! command -v emcmake >/dev/null 2>&1; then
  echo "The page tests need the page built with emscripten: run tools/make/check_prereqs.sh test" >&2
  exit 1
fi
"$root/tools/make/build_web.sh" "$jobs" >/dev/null
echo "build/web is up to date."
