#!/usr/bin/env bash
# Checks the Debian packages a make target needs and installs the missing ones with apt-get
# (as root, or through sudo without a password); otherwise stops with the command to run.
# Usage: tools/check_prereqs.sh run|test|sanitize|bench|fuzz|deb
set -euo pipefail

common="g++ cmake make pkg-config libncurses-dev python3"
# lumosim in real terminal emulators on a private X display, pointed at by xdotool.
x_terminals="xvfb xterm rxvt-unicode xdotool xfonts-base"
case "${1:-test}" in
  run)   wanted="$common" ;;
  test)  wanted="$common libgtest-dev libgmock-dev tmux bwbasic kbd zlib1g-dev console-setup-linux valgrind $x_terminals" ;;
  sanitize) wanted="$common libgtest-dev libgmock-dev tmux bwbasic kbd zlib1g-dev console-setup-linux clang libclang-rt-14-dev $x_terminals" ;;
  bench) wanted="$common libbenchmark-dev libintelrdfpmath-dev libgmp-dev tmux valgrind" ;;
  fuzz)  wanted="$common clang libclang-rt-14-dev" ;;
  deb)   wanted="$common dpkg-dev" ;;
  *)     echo "usage: $0 run|test|sanitize|bench|fuzz|deb" >&2; exit 2 ;;
esac

missing=""
for pkg in $wanted; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" \
    || missing="$missing $pkg"
done
[ -z "$missing" ] && exit 0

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
