#!/usr/bin/env bash
# Every test: the include check of the layer order, the native suite twice (plain, then with
# AddressSanitizer and UBSan), the fuzz target of the path handling for a bounded time
# (SORVEX_FUZZ_SECONDS, default 45), then the e2e suite on the Release Sorvex.exe under Wine.
# Warnings are errors throughout. Stops at the first
# failure with a non-zero exit.
#
#   bash scripts/test.sh
#
# SORVEX_BUILD_ROOT (default build) moves the build folders (native, native-asan, fuzz, win) and the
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

# libFuzzer over the path handling that decides what a sweep may touch, for a bounded time: a crash
# or a broken property fails the script and leaves the input in $root/fuzz/artifacts/. New inputs
# go to $root/fuzz/corpus; the seeds in tests/fuzz/corpus are only read.
fuzz_seconds=${SORVEX_FUZZ_SECONDS:-45}
echo "== fuzzing the path handling for ${fuzz_seconds} s"
cmake -S . -B "$root/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVEX_WERROR=ON -DSORVEX_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++-14
ninja -C "$root/fuzz" path_fuzz
mkdir -p "$root/fuzz/corpus" "$root/fuzz/artifacts"
"$root/fuzz/tests/fuzz/path_fuzz" -max_total_time="$fuzz_seconds" -max_len=512 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$root/fuzz/artifacts/" "$root/fuzz/corpus" tests/fuzz/corpus

echo "== e2e tests under Wine"
build "$root/win" Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DSORVEX_SCREENSHOT_DIR="$root/screenshots"
ctest --test-dir "$root/win" -L e2e --output-on-failure -j"$jobs"
echo "== all tests passed"
