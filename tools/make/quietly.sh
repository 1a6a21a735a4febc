#!/usr/bin/env bash
# Runs a command with its output held back: shown only when the command fails, so that a
# build that works says nothing. Usage: tools/make/quietly.sh command [argument...]
set -uo pipefail
log=$(mktemp "${TMPDIR:-/tmp}/lumo-quietly.XXXXXX") || exit 1
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  cat "$log" >&2
  echo "failed ($status): $*" >&2
fi
exit "$status"
