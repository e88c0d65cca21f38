#!/usr/bin/env bash
# Builds Sorvex.exe and starts it under Wine on demo installations of the four QQ products, in a
# prefix of its own (build/demo-prefix), inside a 1024x768 Wine desktop.
#
#   bash scripts/run.sh
#
# With a display the program runs until you close it. Without one it runs on a private Xvfb: the
# script waits for the main window, saves build/screenshots/demo.png and stops the program.
# SORVEX_BUILD_ROOT (default build) moves the build, the prefix and the screenshots.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wait-until.sh"
cd "$(dirname "$0")/.."
root=$(realpath -m "${SORVEX_BUILD_ROOT:-build}")
prefix=$root/demo-prefix
exe=$root/win/app/Sorvex.exe
screenshot=$root/screenshots/demo.png

# Everything that talks to Wine needs a display, so it runs in this second stage, under
# with-display.sh; "screenshot" when the first stage found no display of its own.
if [[ "${1:-}" != --stage2 ]]; then
    bash scripts/install-deps.sh
    cmake -S . -B "$root/win" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DSORVEX_SCREENSHOT_DIR="$root/screenshots"
    ninja -C "$root/win"
    mode=interactive
    [[ -n "${DISPLAY:-}" ]] || mode=screenshot
    exec scripts/with-display.sh bash "$0" --stage2 "$mode"
fi
mode=$2

export SORVEX_WINEPREFIX=$prefix
bash scripts/demo-data.sh "$prefix"
# wine-run.sh gives the prefix one virtual desktop, so windows get their frames and the loader
# returns when Sorvex ends (an explicit "explorer /desktop" outlives its program).

# The prefix's Z: drive is the host's root.
windows_exe="Z:${exe//\//\\}"
if [[ "$mode" == interactive ]]; then
    exec scripts/wine-run.sh "$windows_exe"
fi

scripts/wine-run.sh "$windows_exe" &
program=$!
# Ending the prefix's server ends the program; 1 means it had already gone.
stop_program() {
    local status=0
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -k || status=$?
    ((status <= 1)) || echo "run: /usr/lib/wine/wineserver -k failed ($status)" >&2
    wait "$program" 2>/dev/null || true
}
trap stop_program EXIT

# Every window title of the program starts with "Sorvex".
window_shown() {
    xwininfo -root -tree 2>/dev/null | grep -q '"Sorvex'
}
# The Wine desktop's pixels, to tell when painting has finished.
frame() {
    import -window root -crop 1024x768+0+0 rgb:- 2>/dev/null | md5sum
}

wait_until 0.2 120 "$program" "a Sorvex window" window_shown || exit 1

# Two equal frames in a row: the window has painted. A window still painting after 15 s is
# saved as it stands.
previous=
frame_settled() {
    local current
    current=$(frame)
    [[ "$current" == "$previous" ]] && return 0
    previous=$current
    return 1
}
wait_until 0.2 15 "$program" "a settled frame" frame_settled || true

mkdir -p "$(dirname "$screenshot")"
import -window root -crop 1024x768+0+0 +repage "$screenshot"
echo "run: saved $screenshot"
