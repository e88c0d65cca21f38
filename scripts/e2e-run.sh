#!/usr/bin/env bash
# Runs one e2e test program under Wine as ctest does: in a Wine prefix of its own, made afresh for
# the run, on an X display of its own, so tests run side by side without meeting. The exit code
# is the program's.
#
#   scripts/e2e-run.sh [--private-mounts] [--demo-data] PREFIX PROGRAM [ARGS...]
#
# --private-mounts runs it all in a mount namespace of its own: what the test mounts (a folder
# bound at a second place) is seen by its programs alone and goes when they end.
#
# PREFIX is removed and made again (from SORVEX_WINEPREFIX_TEMPLATE when that is set, see
# wine-run.sh); --demo-data lays the demo installations into it (scripts/demo-data.sh) first.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [[ "${1:-}" == --private-mounts ]]; then
    shift
    exec unshare --mount --propagation private "$0" "$@"
fi
on_display=0
if [[ "${1:-}" == --on-display ]]; then
    on_display=1
    shift
fi
demo_data=0
if [[ "${1:-}" == --demo-data ]]; then
    demo_data=1
    shift
fi
if [[ $# -lt 2 || -z "$1" ]]; then
    echo "usage: $0 [--private-mounts] [--demo-data] PREFIX PROGRAM [ARGS...]" >&2
    exit 2
fi

if ((!on_display)); then
    options=(--on-display)
    ((!demo_data)) || options+=(--demo-data)
    exec "$repo/scripts/with-display.sh" --private "$0" "${options[@]}" "$@"
fi

prefix=$(realpath -m "$1")
shift
rm -rf "$prefix"
export SORVEX_WINEPREFIX=$prefix
if ((demo_data)); then
    "$repo/scripts/demo-data.sh" "$prefix"
fi
exec "$repo/scripts/wine-run.sh" "$@"
