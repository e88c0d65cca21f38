#!/usr/bin/env bash
# The benchmark: builds the native and the Windows side (Release), gives the Windows worker a Wine
# prefix of its own and prints one table of medians: the folder tools' measure and sweep against
# du -sb and rm -rf natively, and against a minimal Win32 walk and delete loop under Wine, with the
# peak memory of a measure on the smallest and the largest tree. Takes a few minutes.
#
#   bash scripts/bench.sh [--native-only] [--quick] [--sizes 10k,100k,300k] [--sweep-sizes 10k,100k]
#                         [--runs 5] [--sweep-runs 3]
#
# --native-only builds and times the native side alone: no Windows build, no Wine. The Wine side
# ends with the window's answers through a large sweep of the QQ2008 window (three runs).
#
# SORVEX_BUILD_ROOT (default build) moves the build folders, the prefix (bench-wineprefix) and the
# trees, which are laid in a temporary folder there and removed afterwards. Needs no display: the
# window is probed on a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(realpath -m "${SORVEX_BUILD_ROOT:-build}")
# Wine is started as wine-run.sh starts it: the same tools, checks and environment.
# shellcheck source=wine-tools.sh
source scripts/wine-tools.sh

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

require_wine_tools
wine_environment "$root/bench-wineprefix"
[[ -e "$WINEPREFIX/.sorvex-ready" ]] || boot_prefix
# Started before the first worker, so the server is not the worker's child holding its output
# open; ended with everything in the prefix when the run ends.
start_server
trap '"$server" -k 2>/dev/null || true' EXIT

"$root/native/bench/sorvex_bench" --work "$root" --wine "$root/win/bench/sorvex_bench.exe" --wine-loader "$loader" ${args[@]+"${args[@]}"}

# The window's answers through a sweep of 100,000 files (bench/WindowProbe.cpp), in a prefix of its
# own on a private display: how long each probe the e2e check sends waited, as p50, p99 and the
# slowest.
ninja -C "$root/win" sorvex_window_probe Sorvex
SORVEX_WINEPREFIX="$root/bench-probe-wineprefix" SORVEX_EXE="Z:$root/win/app/Sorvex.exe" \
    scripts/with-display.sh --private scripts/wine-run.sh "$root/win/bench/sorvex_window_probe.exe" 3
