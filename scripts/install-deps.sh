#!/usr/bin/env bash
# Installs what building, testing and running Sorvex needs on Debian 12, and the zh_CN.UTF-8
# locale the Wine runs use. Does nothing (and needs no root) when everything is already there;
# otherwise the installing needs root: run as root, or as a user who may use sudo, which is asked
# for those commands alone (apt-get, and locale-gen with its /etc/locale.gen).
set -euo pipefail

packages=(
    cmake ninja-build g++ googletest libgtest-dev
    libcli11-dev nlohmann-json3-dev
    clang-14 libclang-rt-14-dev
    g++-mingw-w64-x86-64-posix mingw-w64-tools
    wine64 fonts-wine xvfb xauth x11-utils imagemagick fonts-wqy-microhei fonts-arphic-ukai locales
    # Only suggested by wine64, so --no-install-recommends leaves it out; without it a Wine process
    # now and then dies as it starts (see the preloader check in scripts/wine-run.sh).
    wine64-preloader
    mount util-linux
)

# Runs one command as root, saying first what for when it goes through sudo.
as_root() {
    if (( EUID == 0 )); then
        "$@"
        return
    fi
    if ! command -v sudo >/dev/null; then
        echo "install-deps: root is needed to $why, and sudo is not installed; as root run: $*" >&2
        exit 2
    fi
    echo "install-deps: sudo, to $why: $*" >&2
    sudo "$@"
}

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed; then
        missing+=("$package")
    fi
done
if (( ${#missing[@]} )); then
    echo "install-deps: installing ${missing[*]}"
    why="install the packages ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
    echo "install-deps: generating the zh_CN.UTF-8 locale"
    why="generate the zh_CN.UTF-8 locale"
    as_root sed -i 's/^# *\(zh_CN\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -qx 'zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen
fi
