#!/usr/bin/env bash
# Draws the program icon (a broom sweeping over a blue rounded square) and writes
# app/resources/Sorvex.ico with the sizes Windows asks for. The .ico is committed, so a build never
# needs ImageMagick; run this again only when the drawing changes.
#   scripts/make-icon.sh [OUT.ico]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-app/resources/Sorvex.ico}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The drawing is written on a 256-unit grid and rendered 8 times larger than the target size, then
# scaled down, so every size is antialiased the same way. Small sizes get bolder strokes and drop
# the bristle lines and the dust, which would only blur at 32 pixels and below.
render() {
    local size=$1 big=$(( $1 * 8 ))
    local k; k=$(awk -v b="$big" 'BEGIN { printf "%.6f", b / 256 }')
    local handle=20 detail=1
    if (( size <= 32 )); then
        detail=0
        handle=$(( size <= 24 ? 30 : 26 ))
    fi

    # Dust first, on the square's own grid; then the broom, turned so it sweeps towards the lower left.
    local picture=""
    if (( detail )); then
        picture="fill '#FFFFFF' fill-opacity 0.85
        circle 188,196 188,206 circle 214,170 214,177 circle 206,216 206,221 fill-opacity 1"
    fi
    picture+="
        translate 136,120 rotate 45
        stroke '#FFFFFF' stroke-width $handle stroke-linecap round line 0,-104 0,-12
        stroke none fill '#E23C3C' roundrectangle -30,-18 30,8 6,6
        fill '#FFC93C' path 'M -30,8 L 30,8 L 54,92 Q 0,104 -54,92 Z'"
    if (( detail )); then
        picture+="
        stroke '#D99A12' stroke-width 5 line -10,20 -20,90 line 10,20 20,90 line 0,20 0,94"
    fi

    convert -size "${big}x${big}" gradient:'#4FA3F7-#1656B5' \
        \( -size "${big}x${big}" xc:black -fill white -draw "scale $k,$k roundrectangle 8,8 248,248 46,46" \) \
        -alpha off -compose CopyOpacity -composite -compose Over \
        -draw "scale $k,$k $picture" \
        -filter Lanczos -resize "${size}x${size}" -depth 8 \
        "$work/$size.png"
}

sizes=(16 24 32 48 64 256)
frames=()
for s in "${sizes[@]}"; do
    render "$s"
    frames+=("$work/$s.png")
done
convert "${frames[@]}" "$out"
echo "wrote $out (${sizes[*]} px)"
