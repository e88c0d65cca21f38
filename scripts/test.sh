#!/usr/bin/env bash
# Every test: the include check of the layer order, the native suite twice (plain, then with AddressSanitizer and UBSan), then the e2e
# suite on the Release Sorvex.exe under Wine. Warnings are errors throughout. Stops at the first
# failure with a non-zero exit.
#
#   bash scripts/test.sh
#
# SORVEX_BUILD_ROOT (default build) moves the build folders (native, native-asan, win) and the
# screenshots. Every suite runs as many tests at once as the machine has cores; each e2e test
# has a Wine prefix and an X display of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(realpath -m "${SORVEX_BUILD_ROOT:-build}")
jobs=$(nproc)

bash scripts/install-deps.sh

echo "== layer order"
bash scripts/check-layers.sh

build() {
    local dir=$1 type=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DSORVEX_WERROR=ON "$@"
    ninja -C "$dir"
}

echo "== native tests"
build "$root/native" Release -DSORVEX_SANITIZE=OFF
ctest --test-dir "$root/native" --output-on-failure -j"$jobs"

# Unoptimised, so the warnings of both optimisation levels are errors and a report names its lines.
echo "== native tests with AddressSanitizer and UBSan"
build "$root/native-asan" Debug -DSORVEX_SANITIZE=ON
ctest --test-dir "$root/native-asan" --output-on-failure -j"$jobs"

echo "== e2e tests under Wine"
build "$root/win" Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DSORVEX_SCREENSHOT_DIR="$root/screenshots"
ctest --test-dir "$root/win" -L e2e --output-on-failure -j"$jobs"
echo "== all tests passed"
