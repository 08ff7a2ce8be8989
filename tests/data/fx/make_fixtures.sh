#!/bin/sh
# Rasterises the particle pictures drawn in art/particles/ into the textures the particle
# picture tests use (64 x 64 PNG). Run from anywhere after changing a drawing, look at the
# results, and commit them; the tests read the PNGs, so they do not need rsvg-convert.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
art="$here/../../../art/particles"
for name in snowflake sparkle petal; do
  rsvg-convert --width 64 --height 64 --format png --output "$here/$name.png" "$art/$name.svg"
done
