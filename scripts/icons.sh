#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program icon data/icons/vistamond.svg into the PNG sizes of the
# hicolor icon theme, data/icons/<size>x<size>/vistamond.png. The PNGs are
# committed, so building needs no SVG renderer; run this after changing the
# SVG.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/packages.sh"
need_packages librsvg2-bin
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$root/data/icons/${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$root/data/icons/vistamond.svg" \
        -o "$root/data/icons/${size}x${size}/vistamond.png"
done
