# What every script that starts Wine does first, sourced by wine-run.sh and bench.sh: Debian's
# wine64 tools by their paths, the checks that they are all there, the environment, booting a new
# prefix and starting its server. Each function exits the calling script (2) on a failure, saying why.

# Debian's wine64 puts its tools beside the loader, not on PATH.
loader=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver
# The loader starts every Wine process through its preloader, which reserves Wine's fixed address
# ranges before the kernel places anything. Without it the randomly placed heap sometimes covers
# the shared user data page at 0x7ffe0000 and the process exits before it starts (silently, under
# WINEDEBUG=-all); a program started through start.exe then fails with ShellExecuteEx's "internal
# error".
preloader=/usr/lib/wine/wine64-preloader

require_wine_tools() {
    local tool
    for tool in "$loader" "$server"; do
        if [[ ! -x "$tool" ]]; then
            echo "$0: $tool is missing (apt-get install wine64)" >&2
            exit 2
        fi
    done
    if [[ ! -x "$preloader" ]]; then
        echo "$0: $preloader is missing (apt-get install wine64-preloader)" >&2
        exit 2
    fi
    # Without the locale Wine falls back to code page 1252, not the users' 936.
    if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
        echo "$0: the zh_CN.UTF-8 locale is not generated (enable it in /etc/locale.gen, run locale-gen)" >&2
        exit 2
    fi
}

# The environment of every Wine process of a prefix: no debug output, no Mono or Gecko prompts,
# the users' locale.
wine_environment() {
    export WINEPREFIX=$1
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export LANG=zh_CN.UTF-8
    export LC_ALL=zh_CN.UTF-8
}

# Until the prefix's server has ended, its registry written out.
wait_for_server() {
    if ! "$server" -w; then
        echo "$0: $server -w failed for $WINEPREFIX" >&2
        exit 2
    fi
}

# Boots a new prefix at WINEPREFIX and marks it ready.
boot_prefix() {
    echo "$0: making the Wine prefix $WINEPREFIX" >&2
    mkdir -p "$WINEPREFIX"
    local log="$WINEPREFIX/wineboot.log"
    if ! "$loader" wineboot -i >"$log" 2>&1; then
        cat "$log" >&2
        echo "$0: wineboot failed" >&2
        exit 2
    fi
    # wineboot returns while the new prefix is still being finished; a program started now can
    # fail to start at all.
    wait_for_server
    touch "$WINEPREFIX/.sorvex-ready"
}

# The server and the session's system processes (services, the desktop) outlive the program:
# started by it they would inherit the caller's output, and whoever waits for that output to close
# would wait for them. So whoever finds no server starts both, detached; a server already running
# refuses (2).
start_server() {
    local status=0
    "$server" </dev/null >/dev/null 2>&1 || status=$?
    case $status in
        0) "$loader" wineboot </dev/null >/dev/null 2>&1 || true ;;
        2) ;;
        *)
            echo "$0: $server could not start for $WINEPREFIX ($status)" >&2
            exit 2
            ;;
    esac
}
