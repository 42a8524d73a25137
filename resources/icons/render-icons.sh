#!/usr/bin/env bash
# Renders every icon file from the one artwork, org.example.Lectavo.svg. Run it after changing the
# SVG and commit what it writes: builds on Windows and macOS have no SVG renderer, so the sized
# PNGs (Linux and the window icon), the .ico (Windows) and the .icns (macOS) are kept in the
# repository. Needs rsvg-convert (librsvg2-bin), icotool (icoutils) and png2icns (icnsutils).
set -euo pipefail
cd "$(dirname "$0")"
id=org.example.Lectavo
for tool in rsvg-convert icotool png2icns; do
    command -v "$tool" >/dev/null || { echo "render-icons.sh: $tool is missing" >&2; exit 1; }
done

sizes=(16 22 24 32 48 64 128 256 512)
for size in "${sizes[@]}"; do
    mkdir -p "hicolor/${size}x${size}"
    rsvg-convert --width "$size" --height "$size" --format png "$id.svg" > "hicolor/${size}x${size}/$id.png"
done

png() { echo "hicolor/$1x$1/$id.png"; }
# Windows keeps the large size as PNG inside the .ico, as Vista and later expect.
icotool --create --output "$id.ico" "$(png 16)" "$(png 24)" "$(png 32)" "$(png 48)" "$(png 64)" --raw="$(png 256)"
png2icns "$id.icns" "$(png 16)" "$(png 32)" "$(png 48)" "$(png 128)" "$(png 256)" "$(png 512)" >/dev/null
echo "rendered ${#sizes[@]} PNG sizes, $id.ico and $id.icns"
