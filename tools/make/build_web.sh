#!/usr/bin/env bash
# Builds the web page into build/web with Debian's emscripten: the calculator's libraries in
# build/wasm, the machine folder's template and the font from the native build in
# build/default (which `make web` has built first). Usage: tools/make/build_web.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs="${1:-2}"
root="$PWD"
# emscripten's tools look for Debian's node modules (acorn) there; node does not by itself.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
emcmake cmake -S . -B build/wasm -DCMAKE_BUILD_TYPE=Release -DLUMO_WERROR=ON \
  -DLUMO_WEB_TEMPLATE_LIST="$root/build/default/machine_template.txt" \
  -DLUMO_WEB_FONT_TOOL="$root/build/default/bin/webfont" \
  -DLUMO_WEB_OUT="$root/build/web" >/dev/null
# The linker names every function of the hot code's list that inlining has made disappear
# (web/CMakeLists.txt): harmless, and left out here.
cmake --build build/wasm -j "$jobs" 2>&1 |
  { grep -v "Asyncify removelist contained a non-" || true; }
