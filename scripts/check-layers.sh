#!/usr/bin/env bash
# Holds the #include lines to the layer graph of docs/architecture.md: every quoted include of a
# unit names a layer its folder may use, and only the Win32 faces include the Windows headers.
# Prints each include that runs against the order and exits non-zero when there is one.
#
#   bash scripts/check-layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# The layers each folder may include ("self" spelled out too), first match wins.
rules=(
    "platform/win32/boundary/|win32"
    "platform/win32/|base platform platform/win32 win32"
    "platform/|base platform"
    "base/|base"
    "cleanup/|base platform cleanup"
    "products/|base platform cleanup products"
    "ui/win32/|base ui ui/win32 win32"
    "ui/|base ui"
    "cleaners/|base platform cleanup products ui cleaners settings"
    "app/win32/|base platform platform/win32 win32 cleanup products ui ui/win32 cleaners app settings"
    "app/|base platform cleanup products ui cleaners app settings"
    "cli/win32/|base platform platform/win32 win32 cleanup products cli"
    "cli/|base platform cleanup products cli"
    "tests/fakes/|base platform ui fakes"
    "tests/unit/|base platform cleanup products ui cleaners app cli fakes settings"
    "tests/fuzz/|base platform cleanup fakes"
    "tests/contract/|base platform platform/win32 win32 cleanup fakes support"
    "tests/e2e/|base platform platform/win32 win32 cleanup ui ui/win32 app fakes driver support settings"
    "bench/|base platform platform/win32 win32 cleanup fakes"
)
# The folders whose units may include the Windows headers: the two Win32 faces, the entry points,
# the resource scripts, the Windows test programs and the benchmark's Win32 side.
windows_folders="platform/win32/ ui/win32/ app/win32/ app/resources/ cli/win32/ cli/resources/ tests/e2e/ tests/contract/ bench/"
windows_headers='windows\.h|objbase\.h|shtypes\.h|shlobj\.h|shellapi\.h|commctrl\.h|commdlg\.h|uxtheme\.h|vssym32\.h|dwmapi\.h|winver\.h|winreg\.h|tlhelp32\.h'

# The layer an include names: its first folder, or the Win32 folder for a nested one.
layer_of() {
    case $1 in
        platform/win32/*) echo platform/win32 ;;
        ui/win32/*) echo ui/win32 ;;
        sorvex_settings.h) echo settings ;;
        */*) echo "${1%%/*}" ;;
        *) echo local ;;  # beside the including file
    esac
}

faults=0
while IFS= read -r file; do
    allowed=
    for rule in "${rules[@]}"; do
        if [[ $file == "${rule%%|*}"* ]]; then
            allowed=${rule#*|}
            break
        fi
    done
    windows=no
    for folder in $windows_folders; do [[ $file == "$folder"* ]] && windows=yes; done

    while IFS= read -r line; do
        number=${line%%:*}
        text=${line#*:}
        if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<($windows_headers)\> ]]; then
            if [[ $windows == no && -n $allowed ]]; then
                echo "$file:$number: Windows header outside the Win32 faces: $text"
                faults=$((faults + 1))
            fi
        elif [[ -n $allowed && $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            layer=$(layer_of "${BASH_REMATCH[1]}")
            if [[ $layer != local && " $allowed " != *" $layer "* ]]; then
                echo "$file:$number: ${BASH_REMATCH[1]} is not below ${file%%/*}: $text"
                faults=$((faults + 1))
            fi
        fi
    done < <(grep -n '#[[:space:]]*include' "$file" || true)
done < <(find base platform cleanup products ui cleaners app cli tests bench -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.rc' -o -name '*.rc.in' \) | sort)

if ((faults > 0)); then
    echo "$faults include(s) against the layer order"
    exit 1
fi
echo "layers: every include follows the order"
