#!/usr/bin/env bash
# Runs one Windows program under wine64 in Sorvex's test prefix and passes its exit code through.
#
#   scripts/wine-run.sh PROGRAM [ARGS...]
#
# The prefix (SORVEX_WINEPREFIX, default wineprefix in SORVEX_BUILD_ROOT, itself default build) is
# made on first use: booted, with the UI fonts mapped to WenQuanYi Micro Hei so Chinese captions
# render, and a virtual desktop. With SORVEX_WINEPREFIX_TEMPLATE naming a prefix this script made
# before, a new prefix is a copy of that one instead, its system files linked rather than copied.
# SORVEX_DPI (default 96) sets the prefix's screen resolution before the program starts. Needs an
# X display: run it through scripts/with-display.sh when there is none. Any number of runs may
# share one prefix at once, on one display.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=wine-tools.sh
source "$repo/scripts/wine-tools.sh"
marlett=/usr/share/wine/fonts/marlett.ttf

if [[ $# -eq 0 ]]; then
    echo "usage: $0 PROGRAM [ARGS...]" >&2
    exit 2
fi
if [[ -z "${DISPLAY:-}" ]]; then
    echo "$0: no X display; run it as scripts/with-display.sh $0 ..." >&2
    exit 2
fi
require_wine_tools
if [[ ! -f "$marlett" ]]; then
    echo "$0: $marlett is missing (apt-get install fonts-wine)" >&2
    exit 2
fi

wine_environment "${SORVEX_WINEPREFIX:-$(realpath -m "${SORVEX_BUILD_ROOT:-$repo/build}")/wineprefix}"
dpi="${SORVEX_DPI:-96}"

# UTF-16LE hex bytes of a REG_MULTI_SZ holding one string, as a .reg file writes hex(7).
multi_sz_hex() {
    printf '%s\0\0' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ',' | sed 's/^,//; s/,$//'
}

# Every face the windows and the system dialogs ask for is drawn with a CJK-capable font.
font_settings() {
    # Micro Hei is an outline face hinted for screens: Zen Hei draws broken strokes at 8 points.
    local cjk="WenQuanYi Micro Hei"
    local face
    echo 'Windows Registry Editor Version 5.00'
    echo
    echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]'
    for face in "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2" "SimSun" "宋体" "Microsoft YaHei"; do
        echo "\"$face\"=\"$cjk\""
    done
    # The busy panel's notice is set in a Kai face, as on Chinese Windows.
    echo '"楷体_GB2312"="AR PL UKai CN"'
    echo
    echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]'
    echo "\"Tahoma\"=hex(7):$(multi_sz_hex "wqy-microhei.ttc,$cjk")"
    # The title bars' buttons and the menus' marks are Marlett glyphs. Debian's Wine looks for its
    # own fonts beside its data folder, not in /usr/share/wine/fonts where fonts-wine puts them, so
    # it never loads Marlett and draws the glyph codes ("0 1 r") in a text face. Registered by its
    # full path, Marlett alone is loaded: Wine's whole font folder would bring its Tahoma too, which
    # then wins over the mapping above and draws the Chinese captions as empty boxes.
    local marlett_path
    marlett_path=$(winepath_of "$marlett")
    echo
    echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]'
    echo "\"Marlett (TrueType)\"=\"${marlett_path//\\/\\\\}\""
    # A virtual desktop frames the windows (screenshots show their title bars) and spares every
    # hide or close the two seconds Wine otherwise waits for a window manager.
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\Explorer]'
    echo '"Desktop"="sorvex"'
    echo '[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]'
    echo '"sorvex"="1024x768"'
}

# Ends the prefix's server and every process of it; a server that is not running is no error.
stop_server() {
    local status=0
    "$server" -k || status=$?
    # 1: no server was running.
    if ((status > 1)); then
        echo "$0: $server -k failed ($status) for $WINEPREFIX" >&2
        exit 2
    fi
    wait_for_server
}

# The Windows folder's system files are only ever read, so a copy links them: a prefix of its own
# for every test then costs a second and a few megabytes, not a boot and 700 MB.
clone_prefix() {
    local from=$1
    local shared=(drive_c/windows/system32 drive_c/windows/syswow64 drive_c/windows/winsxs)
    local excludes=() folder
    for folder in "${shared[@]}"; do excludes+=("--exclude=./$folder"); done
    mkdir -p "$WINEPREFIX"
    tar -C "$from" "${excludes[@]}" -cf - . | tar -C "$WINEPREFIX" -xf -
    for folder in "${shared[@]}"; do
        [[ ! -e "$from/$folder" ]] || cp -al "$from/$folder" "$WINEPREFIX/$folder"
    done
}

make_prefix() {
    local template=${SORVEX_WINEPREFIX_TEMPLATE:-}
    if [[ -n "$template" && -e "$template/.sorvex-ready" ]]; then
        clone_prefix "$template"
        return
    fi
    boot_prefix
}

# Written again whenever the mapping above changes, so an existing prefix follows it too.
set_fonts() {
    local reg="$WINEPREFIX/sorvex-fonts.reg"
    font_settings | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16 >"$reg"
    if ! "$loader" regedit /S "$(winepath_of "$reg")"; then
        echo "$0: regedit could not write the prefix's settings" >&2
        exit 2
    fi
    # Let the server write the registry to disk before the fonts are called set.
    wait_for_server
    echo "$fonts_stamp" >"$WINEPREFIX/.sorvex-fonts"
}

# The prefix's Z: drive maps the host root.
winepath_of() {
    printf 'Z:%s' "${1//\//\\}"
}

set_dpi() {
    "$loader" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    wait_for_server
    echo "$1" >"$WINEPREFIX/.sorvex-dpi"
}

mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"

fonts_stamp=$(font_settings | cksum | cut -d' ' -f1)
prefix_ready() { [[ -e "$WINEPREFIX/.sorvex-ready" ]]; }
fonts_set() { [[ "$(cat "$WINEPREFIX/.sorvex-fonts" 2>/dev/null)" == "$fonts_stamp" ]]; }
dpi_set() { [[ "$(cat "$WINEPREFIX/.sorvex-dpi" 2>/dev/null)" == "$dpi" ]]; }

# Takes the prefix's lock shared (-s) or alone (-x); a wait says what it is for, since it can last
# as long as another program runs.
lock_prefix() {
    local mode=$1 why=$2
    flock -n "$mode" 9 && return
    echo "$0: waiting for $why ($WINEPREFIX.lock)" >&2
    flock "$mode" 9
}

# Runs share the lock; set-up holds it alone, so the prefix is never changed under a running
# program. Whoever gets it alone first does the set-up; the others find it done.
lock_prefix -s "another run to finish setting up the prefix"
if ! prefix_ready || ! fonts_set || ! dpi_set; then
    flock -u 9
    changes=
    prefix_ready || changes="make the prefix"
    fonts_set || changes="${changes:+$changes, }set its fonts"
    dpi_set || changes="${changes:+$changes, }set its resolution to $dpi dpi (it has $(cat "$WINEPREFIX/.sorvex-dpi" 2>/dev/null || echo none))"
    lock_prefix -x "the programs running in the prefix to end, to $changes"
    prefix_ready || make_prefix
    fonts_set || set_fonts
    dpi_set || set_dpi "$dpi"
    flock -s 9
fi

start_server

status=0
"$loader" "$@" || status=$?

# The last run out ends whatever the program left behind (a window that never closed, a child
# process), so the next run starts from a quiet prefix. While other runs are going the server
# stays: it is theirs too.
flock -u 9
if flock -n -x 9; then
    # Gone for good before the next run: a desktop window still closing would lie over its windows.
    stop_server
fi
exit "$status"
