#!/usr/bin/env bash
# Runs one e2e test program under Wine as ctest does: in a Wine prefix of its own, made afresh for
# the run, on an X display of its own, so tests run side by side without meeting. The exit code
# is the program's.
#
#   scripts/e2e-run.sh [--demo-data] PREFIX PROGRAM [ARGS...]
#
# The whole run lives in a PID namespace of its own, with its own /proc and private mounts (as
# root directly; as any other user inside a user namespace of its own, where the user stays who
# they are, so Wine's server folder is theirs as outside, and keeps the rights root has in those
# namespaces and over the user's own files, and nothing more outside: what a test mounts, and a
# read-only file's hidden bit, which Wine writes after taking away the write permission). When
# its first process ends, however it ends (the run is over, or ctest's timeout or a user killed
# the script), the kernel ends every process left in the namespace, the X server, the Wine server
# and every Windows program among them, before the script's parent learns of its end. So nothing of
# a run can still write into its prefix when the next run removes it. What a test mounts (a folder
# bound at a second place) is seen by its own programs alone and goes with them.
#
# PREFIX is removed and made again (from SORVEX_WINEPREFIX_TEMPLATE when that is set, see
# wine-run.sh); --demo-data lays the demo installations into it (scripts/demo-data.sh) first.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [[ "${1:-}" != --contained ]]; then
    namespaces=(--pid --kill-child --mount-proc --propagation private)
    if ((EUID != 0)); then
        namespaces=(--user --map-current-user --keep-caps "${namespaces[@]}")
        if ! unshare "${namespaces[@]}" true 2>/dev/null; then
            echo "$0: cannot make a user namespace for the run (as root none is needed); enable unprivileged" \
                "user namespaces (sysctl user.max_user_namespaces, kernel.unprivileged_userns_clone)" >&2
            exit 2
        fi
    fi
    # --kill-child: should the script be killed, its namespace goes with it.
    exec unshare "${namespaces[@]}" "$0" --contained "$@"
fi
shift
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
    echo "usage: $0 [--demo-data] PREFIX PROGRAM [ARGS...]" >&2
    exit 2
fi

if ((!on_display)); then
    options=(--contained --on-display)
    ((!demo_data)) || options+=(--demo-data)
    exec "$repo/scripts/with-display.sh" --private "$0" "${options[@]}" "$@"
fi

prefix=$(realpath -m "$1")
shift
# Held by every process of the run, so it is free only once the run's namespace is empty: a run of
# the same test still going (its ctest was stopped, not the run) is waited for, not removed under.
mkdir -p "$(dirname "$prefix")"
exec 8>"$prefix.run-lock"
if ! flock -n 8; then
    echo "$0: waiting for a run of the same test still going in $prefix to end" >&2
    flock 8
fi
rm -rf "$prefix"
export SORVEX_WINEPREFIX=$prefix
if ((demo_data)); then
    "$repo/scripts/demo-data.sh" "$prefix"
fi
exec "$repo/scripts/wine-run.sh" "$@"
