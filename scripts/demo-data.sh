#!/usr/bin/env bash
# Lays believable installations of QQ2008, QQ2009, QQ Game and QQLive into a Wine prefix: their
# registry values, installation folders with the programs' stand-ins, account folders, settings
# files, and a few thousand junk files in every category Sorvex cleans, among them the names the
# keep lists spare and files no category touches. Sizes and names are fixed, so every run lays the
# same state (earlier demo folders are removed first) and tests can predict the totals.
#
#   scripts/demo-data.sh PREFIX
#
# The prefix is made on first use (scripts/wine-run.sh). Prints one line per product: the files
# and bytes laid. Needs an X display for Wine; without one it runs itself under with-display.sh.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [[ $# -ne 1 ]]; then
    echo "usage: $0 PREFIX" >&2
    exit 2
fi
if [[ -z "${DISPLAY:-}" ]]; then
    exec "$repo/scripts/with-display.sh" "$0" "$@"
fi

prefix=$(realpath -m "$1")
drive_c="$prefix/drive_c"
export SORVEX_WINEPREFIX="$prefix"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

wine() { "$repo/scripts/wine-run.sh" "$@"; }

# The host root is the prefix's drive Z:.
z_path() { printf 'Z:%s' "${1//\//\\}"; }

# ---- the prefix's own folders, as Wine sets them (read, never changed)

# Sets appdata and common_documents to the Windows paths the program will see.
read_system_folders() {
    local script="$work/folders.bat"
    printf '%s\r\n' '@echo off' 'echo APPDATA=%APPDATA%' \
        'reg query "HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders" /v "Common Documents"' \
        >"$script"
    # Wine writes console text in the ANSI code page, 936 under the zh_CN locale.
    local out
    out=$(wine cmd /c "$(z_path "$script")" | iconv -f GB18030 -t UTF-8 | tr -d '\r')
    appdata=$(sed -n 's/^APPDATA=//p' <<<"$out")
    common_documents=$(sed -n 's/^ *Common Documents *REG_SZ *//p' <<<"$out")
    if [[ -z "$appdata" || -z "$common_documents" ]]; then
        echo "$0: cannot read APPDATA and Common Documents from the prefix:" >&2
        echo "$out" >&2
        exit 1
    fi
}

# The host path of a path on drive C: of the prefix.
host_path() {
    local win=$1
    if [[ "${win:0:3}" != [Cc]:\\ ]]; then
        echo "$0: $win is not on drive C:" >&2
        exit 1
    fi
    local rest=${win:3}
    printf '%s/%s' "$drive_c" "${rest//\\//}"
}

# ---- laying files

files=0
bytes=0

# Everything laid or removed stays inside drive C: of the prefix, also through symlinks (Wine
# links the user's Documents and Desktop to the host's home folder). Files are laid only below
# folders that fresh() checked and made empty, so no link can lie on their way.
real_drive_c=$(realpath -m "$drive_c")
roots=()

fresh() {
    local real
    real=$(realpath -m "$1")
    if [[ "$real" != "$real_drive_c"/* ]]; then
        echo "$0: refusing to touch $1: it lies outside $drive_c" >&2
        exit 1
    fi
    rm -rf "$1"
    mkdir -p "$1"
    roots+=("$1")
}

below_a_fresh_root() {
    local root
    for root in "${roots[@]}"; do
        [[ "$1" == "$root"/* ]] && return 0
    done
    echo "$0: $1 lies below no folder this run made afresh" >&2
    exit 1
}

# One file of the given size (blanks), counted in the product's summary.
lay() {
    local file=$1 size=$2
    below_a_fresh_root "$file"
    [[ -d "${file%/*}" ]] || mkdir -p "${file%/*}"
    printf '%*s' "$size" '' >"$file"
    files=$((files + 1))
    bytes=$((bytes + size))
}

# COUNT files NAME0001.EXT, NAME0002.EXT ... in DIR, of BASE bytes plus a fixed spread below SPREAD.
junk() {
    local dir=$1 count=$2 name=$3 ext=$4 base=$5 spread=$6 i
    for ((i = 1; i <= count; i++)); do
        lay "$(printf '%s/%s%04d.%s' "$dir" "$name" "$i" "$ext")" $((base + i * 7919 % spread))
    done
}

# A settings file with Windows line ends.
lay_text() {
    local file=$1
    shift
    below_a_fresh_root "$file"
    [[ -d "${file%/*}" ]] || mkdir -p "${file%/*}"
    printf '%s\r\n' "$@" >"$file"
    files=$((files + 1))
    bytes=$((bytes + $(stat -c %s "$file")))
}

summary() {
    printf '%-8s %6d files %12d bytes\n' "$1" "$files" "$bytes"
    files=0
    bytes=0
}

# ---- registry values, imported in one regedit call at the end

reg_text='Windows Registry Editor Version 5.00'

# The key is deleted first, so no value of an earlier run survives.
reg_key() { reg_text+=$'\n\n'"[-$1]"$'\n'"[$1]"; }

reg_string() {
    local value=${2//\\/\\\\}
    reg_text+=$'\n'"\"$1\"=\"${value//\"/\\\"}\""
}

import_registry() {
    local file="$work/demo.reg"
    { printf '\xff\xfe'; printf '%s\n' "$reg_text" | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } >"$file"
    wine regedit /S "$(z_path "$file")"
}

# ---- the products

# The QQ programs are 32-bit: on 64-bit Windows their HKLM keys live in the 32-bit view.
hklm32='HKEY_LOCAL_MACHINE\SOFTWARE\Wow6432Node'

# Everything in the installation folder: shared caches, two accounts, folders that only look like
# accounts, and files no category touches.
qq2008() {
    local install='C:\Program Files\Tencent\QQ2008'
    local q
    q=$(host_path "$install")
    reg_key "$hklm32\\TENCENT\\QQ"
    reg_string Install "$install"

    fresh "$q"
    lay "$q/QQ.exe" 262144
    lay "$q/readme.txt" 2048
    lay "$q/123456" 64
    junk "$q/QQFileCache" 80 fc dat 2000 30000
    junk "$q/QQFileCache/Recv" 40 fc tmp 1000 20000
    junk "$q/ad" 40 ad gif 3000 9000
    junk "$q/Cache" 60 cache tmp 500 4000
    junk "$q/QQTemp" 50 temp tmp 100 9000
    junk "$q/QRingFiles" 20 ring wav 20000 80000
    junk "$q/PaiPai" 40 item jpg 1500 6000
    lay "$q/LoginLogo/LogoInfo.dat" 256
    lay "$q/LoginLogo/logoinfo.DAT" 256
    junk "$q/LoginLogo" 15 logo jpg 20000 30000
    lay "$q/LoginLogo/2008Spring/LogoInfo.dat" 256
    junk "$q/LoginLogo/2008Spring" 5 logo jpg 20000 30000
    junk "$q/QQMagicFace" 30 magic gif 8000 40000
    junk "$q/MagicFace" 30 magic swf 8000 40000
    junk "$q/FlashShow" 30 show swf 5000 30000
    junk "$q/FlashShow2" 20 show swf 5000 30000
    junk "$q/PetShow" 25 pet swf 6000 30000
    junk "$q/QQUpdateQzone" 10 qzone dat 50000 200000
    lay "$q/QQ.tlg" 180000
    lay "$q/QQlog.txl" 42000

    local account
    for account in 10001234 287654321; do
        local a="$q/$account"
        lay "$a/Msg.db" 1048576
        lay "$a/Info.db" 65536
        junk "$a/CacheFolder" 40 cache dat 1000 8000
        junk "$a/HostAlertData2" 20 alert jpg 2000 6000
        junk "$a/CustomFaceRecv" 80 face gif 3000 20000
        junk "$a/FlashScene" 10 scene swf 10000 50000
        junk "$a/QQSpaceFile" 15 bg jpg 5000 20000
        junk "$a/QQPhoto" 25 thumb jpg 2000 8000
        junk "$a/Temp" 20 temp tmp 100 3000
        junk "$a/SCreen" 10 screen bmp 100000 200000
        junk "$a/UserHead" 30 head bmp 3000 3000
        junk "$a/image" 60 group jpg 2000 30000
    done

    # Four digits, eleven digits, a letter among digits: not accounts, never entered.
    local decoy
    for decoy in 1234 12345678901 12a45; do
        junk "$q/$decoy/CacheFolder" 5 keep dat 1000 1000
        junk "$q/$decoy/image" 5 keep jpg 1000 1000
    done
    summary QQ2008
}

# Caches under the application-data folder, the user-data folder named by UserDataInfo.ini, and
# QQ Music's cache. The user-data folder lies outside both the installation folder and the
# user's Documents (which Wine links to the host's home), so three folders are measured.
qq2009() {
    local install='C:\Program Files\Tencent\QQ2009'
    local user_data='C:\Tencent Files'
    local music_cache='C:\Program Files\Tencent\QQMusic\MusicCache'
    local q t u m
    q=$(host_path "$install")
    t=$(host_path "$appdata")/Tencent
    u=$(host_path "$user_data")
    m=$(host_path "$music_cache")
    reg_key "$hklm32\\Tencent\\QQ2009"
    reg_string Install "$install"
    reg_key "$hklm32\\Tencent\\QQMusic"
    reg_string SaveCachePath "$music_cache"

    fresh "$q"
    lay "$q/Bin/QQ.exe" 327680
    lay "$q/Bin/KernelUtil.dll" 196608
    lay "$q/readme.txt" 2048

    local part
    for part in QQ Logs DeskUpdate Users; do fresh "$t/$part"; done
    junk "$t/QQ/Misc/com.tencent.advertisement" 40 ad gif 3000 9000
    lay "$t/QQ/Misc/Config.ini" 512
    junk "$t/Logs" 30 qq log 2000 60000
    lay "$t/QQ/Temp/LoginLogo/LoginLogo.dat" 300
    lay "$t/QQ/Temp/LoginLogo/loginlogo.dat" 300
    junk "$t/QQ/Temp/LoginLogo" 15 logo jpg 20000 30000
    lay "$t/QQ/Temp/LoginLogo/2009/LoginLogo.dat" 300
    junk "$t/QQ/Temp/LoginLogo/2009" 5 logo jpg 20000 30000
    junk "$t/QQ/Temp/Setup" 10 setup dat 30000 100000
    junk "$t/DeskUpdate/Update/QQ2009SP2" 6 update exe 200000 300000
    junk "$t/DeskUpdate/Update" 4 update ini 500 500
    junk "$t/QQ/AuTemp" 10 au tmp 1000 30000

    local shared_qq
    shared_qq=$(host_path "$common_documents")/Tencent/QQ
    fresh "$shared_qq"
    lay_text "$shared_qq/UserDataInfo.ini" \
        '[UserDataSet]' 'UserDataSavePathType=2' "UserDataSavePath=$user_data"

    fresh "$u"
    local misc="$u/All Users/QQ/Misc"
    junk "$misc/com.tencent.wireless" 20 wireless png 4000 12000
    junk "$misc/com.tencent.qqshow" 60 show gif 5000 25000
    junk "$misc/com.tencent.winks/Winks" 30 wink swf 8000 40000
    junk "$misc/com.tencent.qqpet" 20 pet swf 6000 30000
    junk "$misc/com.tencent.qqring" 15 ring wav 20000 80000
    local account
    for account in 10001234 287654321; do
        lay "$u/$account/Msg2.0.db" 2097152
        junk "$u/$account/Image" 80 recv jpg 3000 40000
        junk "$t/Users/$account/QQ/WinTemp" 30 win tmp 100 5000
        lay "$t/Users/$account/QQ/Registry.db" 32768
    done
    local decoy
    for decoy in 1234 12345678901 12a45; do
        junk "$u/$decoy/Image" 5 keep jpg 1000 1000
    done

    fresh "$m"
    junk "$m" 40 song tmp 50000 150000
    summary QQ2009
}

# Everything in the installation folder (a Chinese path): QQ Show pictures, downloaded game
# installers, logs and script leftovers, with every name the keep lists spare, and near misses
# that differ only in letter case or in the folder they are in.
qqgame() {
    local install='C:\Program Files\腾讯游戏\QQGAME'
    local g
    g=$(host_path "$install")
    reg_key 'HKEY_CURRENT_USER\Software\Tencent\QQGame\SYS'
    reg_string GameDirectory "$install"

    fresh "$g"
    lay "$g/QQGame.exe" 229376
    lay "$g/config/QQGame.ini" 1024

    local item="$g/GameShow/item" name
    for name in BLUE14.mif 护.mif 双.mif 10006_1.mif 10007_1.mif 10016_1.mif 10016_2.mif 10016_3.mif \
        10017_1.mif 10017_2.mif 10017_3.mif 300003470_3.mif; do
        lay "$item/$name" 6000
    done
    lay "$item/10016/10016_1.mif" 6000
    junk "$item/10016" 10 show mif 3000 9000
    lay "$item/blue14.mif" 6000
    lay "$item/female.gif" 2500
    junk "$item/Default" 12 default mif 3000 9000
    junk "$item/声音" 8 sound wav 10000 40000
    junk "$item" 150 show mif 3000 12000

    junk "$g/Download" 8 game exe 200000 300000
    junk "$g/Download/patch" 4 patch dat 50000 50000
    junk "$g/config/Log" 40 lobby log 1000 50000

    local user="$g/GameShow/script/user"
    for name in defaultgg defaultmm gettinggg gettingmm userbase; do
        lay "$user/$name.py" 1200
        lay "$user/$name.pyc" 1500
    done
    junk "$user" 20 user pyc 800 2000

    local script_item="$g/GameShow/script/item"
    for name in browbase.py browbase.pyc browtemplate.py skillbase.py skillbase.pyc skilltemplate.py \
        specialeffectbase.py specialeffectbase.pyc specialeffecttemplate.py; do
        lay "$script_item/$name" 1400
    done
    for name in browtemplate skilltemplate specialeffecttemplate; do
        lay "$script_item/$name.pyc" 1700
    done
    junk "$script_item" 20 item pyc 800 2000
    lay "$g/GameShow/script/main.py" 4000

    lay "$g/Res/GAShow/female.gif" 2500
    lay "$g/Res/GAShow/male.gif" 2500
    junk "$g/Res/GAShow" 60 show gif 2000 8000
    lay "$g/Res/Lobby/background.bmp" 300000
    summary QQGame
}

# The program, its user.ini under the application-data folder and a cache of a few hundred
# files in subfolders.
qqlive() {
    local install='C:\Program Files\Tencent\QQLive'
    local cache='C:\QQLiveCache'
    local l c
    l=$(host_path "$install")
    c=$(host_path "$cache")
    reg_key "$hklm32\\TENCENT\\QQlive"
    reg_string install "$install"

    fresh "$l"
    lay "$l/QQlive.exe" 294912
    fresh "$(host_path "$appdata")/Tencent/QQLive"
    lay_text "$(host_path "$appdata")/Tencent/QQLive/user.ini" \
        '[General]' 'Language=2052' '' '[Cache]' "Directory=$cache" 'MaxUsingMB=2048'

    fresh "$c"
    local film
    for film in 1 2 3 4 5 6; do
        junk "$c/film$film" 50 block dat 10000 60000
    done
    lay "$c/index.dat" 8192
    summary QQLive
}

read_system_folders
qq2008
qq2009
qqgame
qqlive
import_registry
