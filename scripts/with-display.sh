#!/usr/bin/env bash
# Runs a command with an X display: the caller's own when DISPLAY is set, otherwise a private Xvfb
# that lives exactly as long as the command. The command's exit code is passed through.
#
#   scripts/with-display.sh ctest --test-dir build/win -L e2e
set -euo pipefail

if [[ $# -eq 0 ]]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi

if [[ -n "${DISPLAY:-}" ]]; then
    exec "$@"
fi

for tool in Xvfb xdpyinfo; do
    if ! command -v "$tool" >/dev/null; then
        echo "$0: $tool is missing (apt-get install xvfb x11-utils)" >&2
        exit 2
    fi
done

# A display number nobody holds: neither a lock file nor a socket of a running server.
display=99
while [[ -e /tmp/.X${display}-lock || -e /tmp/.X11-unix/X${display} ]]; do
    display=$((display + 1))
done

Xvfb ":${display}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
stop_xvfb() {
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
}
trap stop_xvfb EXIT

# Another caller may have raced us to the same number; then this Xvfb exits at once and we fail
# clearly instead of talking to someone else's server.
deadline=$((SECONDS + 30))
until DISPLAY=":${display}" xdpyinfo >/dev/null 2>&1; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "$0: Xvfb :${display} did not start" >&2
        exit 2
    fi
    if ((SECONDS >= deadline)); then
        echo "$0: Xvfb :${display} accepted no connection within 30 s" >&2
        exit 2
    fi
    sleep 0.1
done

status=0
DISPLAY=":${display}" "$@" || status=$?
exit "$status"
