#!/usr/bin/env bash
# The benchmark: builds the native and the Windows side (Release), gives the Windows worker a Wine
# prefix of its own and prints one table of medians: the folder tools' measure and sweep against
# du -sb and rm -rf natively, and against a minimal Win32 walk and delete loop under Wine, with the
# peak memory of a measure on the smallest and the largest tree. Takes a few minutes.
#
#   bash scripts/bench.sh [--native-only] [--quick] [--sizes 10k,100k,300k] [--sweep-sizes 10k,100k]
#                         [--runs 5] [--sweep-runs 3]
#
# --native-only builds and times the native side alone: no Windows build, no Wine.
#
# SORVEX_BUILD_ROOT (default build) moves the build folders, the prefix (bench-wineprefix) and the
# trees, which are laid in a temporary folder there and removed afterwards. Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(realpath -m "${SORVEX_BUILD_ROOT:-build}")
# Debian's wine64 puts its tools beside the loader, not on PATH.
loader=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver

native_only=false
args=()
for arg in "$@"; do
    if [[ $arg == --native-only ]]; then native_only=true; else args+=("$arg"); fi
done

bash scripts/install-deps.sh

build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    ninja -C "$dir" sorvex_bench
}
build "$root/native"
if $native_only; then
    exec "$root/native/bench/sorvex_bench" --work "$root" ${args[@]+"${args[@]}"}
fi
build "$root/win" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake

export WINEPREFIX="$root/bench-wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -e "$WINEPREFIX/.sorvex-ready" ]]; then
    echo "bench: making the Wine prefix $WINEPREFIX" >&2
    mkdir -p "$WINEPREFIX"
    "$loader" wineboot -i >"$WINEPREFIX/wineboot.log" 2>&1 || { cat "$WINEPREFIX/wineboot.log" >&2; exit 2; }
    "$server" -w
    touch "$WINEPREFIX/.sorvex-ready"
fi
# Started before the first worker, so the server is not the worker's child holding its output
# open; ended with everything in the prefix when the run ends.
"$server" -p </dev/null >/dev/null 2>&1 || true
trap '"$server" -k 2>/dev/null || true' EXIT

"$root/native/bench/sorvex_bench" --work "$root" --wine "$root/win/bench/sorvex_bench.exe" ${args[@]+"${args[@]}"}
