#!/usr/bin/env bash
# Checks the Debian packages a make target needs and installs the missing ones with apt-get
# (as root, or through sudo without a password); otherwise stops with the command to run.
# Usage: tools/make/check_prereqs.sh run|test|sanitize|bench|fuzz|deb|web
set -euo pipefail

# lumotape draws the tape with cairo in a face found through fontconfig.
common="g++ cmake make pkg-config libncurses-dev python3 libcairo2-dev fonts-dejavu-core"
# lumosim in real terminal emulators on a private X display, pointed at by xdotool.
x_terminals="xvfb xterm rxvt-unicode xdotool xfonts-base"
case "${1:-test}" in
  run)   wanted="$common" ;;
  test)  wanted="$common libgtest-dev libgmock-dev tmux bwbasic kbd zlib1g-dev console-setup-linux valgrind lintian $x_terminals emscripten chromium firefox-esr poppler-utils" ;;
  sanitize) wanted="$common libgtest-dev libgmock-dev tmux bwbasic poppler-utils kbd zlib1g-dev console-setup-linux clang libclang-rt-14-dev $x_terminals" ;;
  bench) wanted="$common libbenchmark-dev libintelrdfpmath-dev libgmp-dev tmux valgrind" ;;
  fuzz)  wanted="$common clang libclang-rt-14-dev" ;;
  deb)   wanted="$common dpkg-dev lintian" ;;
  web)   wanted="$common zlib1g-dev console-setup-linux emscripten" ;;
  *)     echo "usage: $0 run|test|sanitize|bench|fuzz|deb|web" >&2; exit 2 ;;
esac

# The page tests' npm packages (tests/web/package-lock.json) go into build/npm, after the
# Debian packages. npm comes with nodejs from some sources: Debian's package only if it is
# missing.
if [ "${1:-test}" = test ] && ! command -v npm >/dev/null 2>&1; then
  wanted="$wanted npm"
fi

npm_packages() {
  [ "${1:-test}" = test ] || return 0
  cd "$(dirname "$0")/../.."
  local lock=tests/web/package-lock.json dir=build/npm
  if [ -d "$dir/node_modules/playwright-core" ] && [ -d "$dir/node_modules/puppeteer-core" ] &&
     cmp -s "$lock" "$dir/package-lock.json"; then
    return 0
  fi
  echo "Installing the page tests' npm packages into $dir"
  mkdir -p "$dir"
  cp tests/web/package.json "$lock" "$dir/"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}

missing=""
for pkg in $wanted; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" \
    || missing="$missing $pkg"
done
if [ -z "$missing" ]; then
  npm_packages "${1:-test}"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root="sudo"
else
  echo "Missing Debian packages:$missing" >&2
  echo "Install them with:  sudo apt-get update && sudo apt-get install -y$missing" >&2
  exit 1
fi
echo "Installing missing Debian packages:$missing"
$as_root apt-get update -qq
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq $missing >/dev/null
npm_packages "${1:-test}"
