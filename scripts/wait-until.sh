# The one wait of the scripts, sourced by those that start a program and wait for it to be ready.
#
#   wait_until EVERY SECONDS PID WHAT COMMAND [ARGS...]
#
# Runs COMMAND every EVERY seconds until it succeeds (status 0). Says so on stderr, naming WHAT
# was awaited, and returns 1 when the process PID ends first or 2 when SECONDS pass.
wait_until() {
    local every=$1 deadline=$((SECONDS + $2)) seconds=$2 pid=$3 what=$4
    shift 4
    until "$@"; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "$(basename "$0"): the program ended before $what" >&2
            return 1
        fi
        if ((SECONDS >= deadline)); then
            echo "$(basename "$0"): no $what within $seconds s" >&2
            return 2
        fi
        sleep "$every"
    done
}
