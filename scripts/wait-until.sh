# The one wait of the scripts, sourced by those that start a program and wait for it to be ready.
#
#   wait_until EVERY SECONDS PID COMMAND [ARGS...]
#
# Runs COMMAND every EVERY seconds until it succeeds (status 0), the process PID has ended first
# (status 1) or SECONDS have passed (status 2). The caller says what each means for it.
wait_until() {
    local every=$1 deadline=$((SECONDS + $2)) pid=$3
    shift 3
    until "$@"; do
        kill -0 "$pid" 2>/dev/null || return 1
        ((SECONDS < deadline)) || return 2
        sleep "$every"
    done
}
