#!/usr/bin/env bash
# Runs a command with an X display: the caller's own when DISPLAY is set, otherwise a private Xvfb
# that lives exactly as long as the command. The command's exit code is passed through.
#
#   scripts/with-display.sh [--private] COMMAND [ARGS...]
#
# --private always starts an Xvfb of its own, even when DISPLAY is set: the e2e tests move the
# pointer and insist it stays where they put it, so each needs a screen nobody else uses.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wait-until.sh"

private=0
if [[ "${1:-}" == --private ]]; then
    private=1
    shift
fi
if [[ $# -eq 0 ]]; then
    echo "usage: $0 [--private] COMMAND [ARGS...]" >&2
    exit 2
fi

if [[ -n "${DISPLAY:-}" && $private -eq 0 ]]; then
    exec "$@"
fi

if [[ ! -x /usr/bin/Xvfb ]]; then
    echo "$0: /usr/bin/Xvfb is missing (apt-get install xvfb)" >&2
    exit 2
fi

# Xvfb picks a display number nobody holds and writes it to the file once it accepts
# connections, so two callers starting at once never share a screen.
number_file=$(mktemp)
/usr/bin/Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
stop_xvfb() {
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    rm -f "$number_file"
}
trap stop_xvfb EXIT

# The number arrives as one line.
number_written() {
    [[ $(wc -l <"$number_file") -ge 1 ]]
}
wait_until 0.05 30 "$xvfb_pid" "a display from Xvfb" number_written || exit 2
display=":$(tr -d '[:space:]' <"$number_file")"

status=0
DISPLAY=$display "$@" || status=$?
exit "$status"
