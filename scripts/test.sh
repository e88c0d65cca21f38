#!/usr/bin/env bash
# Every test: the native suite twice (plain, then with AddressSanitizer and UBSan), then the e2e
# suite on the real Sorvex.exe under Wine. Stops at the first failure with a non-zero exit.
#
#   bash scripts/test.sh
#
# SORVEX_BUILD_ROOT (default build) moves the build folders: native, native-asan, win.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${SORVEX_BUILD_ROOT:-build}

bash scripts/install-deps.sh

build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    ninja -C "$dir"
}

echo "== native tests"
build "$root/native" -DSORVEX_SANITIZE=OFF
ctest --test-dir "$root/native" --output-on-failure -j"$(nproc)"

echo "== native tests with AddressSanitizer and UBSan"
build "$root/native-asan" -DSORVEX_SANITIZE=ON
ctest --test-dir "$root/native-asan" --output-on-failure -j"$(nproc)"

echo "== e2e tests under Wine"
build "$root/win" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Wine's start-up of processes and windows is not deterministic under load (a transient internal
# error, a dropped dialog message): a scenario that fails runs once more, and a real fault fails twice.
bash scripts/with-display.sh ctest --test-dir "$root/win" -L e2e --output-on-failure --repeat until-pass:2
echo "== all tests passed"
