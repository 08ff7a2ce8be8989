#!/usr/bin/env bash
# Contact sheets for reviewing the picture library: one PNG per folder, every picture on a
# neutral grey with its index, name and pixel size, untinted and multiplied by a sample tint.
#
#   tools/art/contact_sheet.sh OUT_DIR FOLDER_DIR...
#
# Each FOLDER_DIR is a rasterised folder holding manifest.json (for example
# build/<dir>/resources/pictures/eye or build/<dir>/art/bundles/hair); the sheet is
# OUT_DIR/<folder>.png (bundle folders: OUT_DIR/bundle-<folder>.png). The build target
# vellory_art_sheets runs it over every folder.
set -euo pipefail

if [[ $# -lt 2 ]]; then
  sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
out_dir=$1
shift
mkdir -p "$out_dir"

cell_w=460
cell_h=270
thumb=200
columns=4
tint="e0907a"  # a warm sample colour: shows that shading reads as shade of the tint

size_of() {
  od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'
}

for dir in "$@"; do
  manifest=$dir/manifest.json
  [[ -f $manifest ]] || { echo "no $manifest (build the vellory_art target)" >&2; exit 1; }
  folder=$(basename "$dir")
  sheet=$out_dir/$folder.png
  [[ $dir == */bundles/* ]] && sheet=$out_dir/bundle-$folder.png
  mapfile -t names < <(grep -o '"name": "[^"]*"' "$manifest" | sed 's/"name": "\(.*\)"/\1/')
  count=${#names[@]}
  rows=$(( (count + columns - 1) / columns ))
  (( rows == 0 )) && rows=1
  width=$((cell_w * columns))
  height=$((cell_h * rows + 50))
  svg=$(mktemp --suffix=.svg)
  {
    r=$((16#${tint:0:2})); g=$((16#${tint:2:2})); b=$((16#${tint:4:2}))
    echo "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"$width\" height=\"$height\">"
    echo "<defs><filter id=\"tint\" color-interpolation-filters=\"sRGB\"><feColorMatrix type=\"matrix\" values=\"$(awk -v r=$r -v g=$g -v b=$b 'BEGIN{printf "%.4f 0 0 0 0 0 %.4f 0 0 0 0 0 %.4f 0 0 0 0 0 1 0", r/255, g/255, b/255}')\"/></filter></defs>"
    echo "<rect width=\"$width\" height=\"$height\" fill=\"#6f6f6f\"/>"
    echo "<text x=\"16\" y=\"34\" font-family=\"sans-serif\" font-size=\"26\" fill=\"#ffffff\">$folder: $count pictures (left as drawn, right tinted #$tint)</text>"
    for i in "${!names[@]}"; do
      name=${names[$i]}
      png=$dir/$name.png
      col=$((i % columns)); row=$((i / columns))
      x=$((col * cell_w)); y=$((row * cell_h + 50))
      read -r w h < <(size_of "$png")
      fit=$(awk -v w="$w" -v h="$h" -v t="$thumb" 'BEGIN{s=t/(w>h?w:h); printf "%.3f %.3f", w*s, h*s}')
      read -r tw th <<<"$fit"
      ox=$(awk -v tw="$tw" -v t="$thumb" 'BEGIN{print (t-tw)/2}')
      oy=$(awk -v th="$th" -v t="$thumb" 'BEGIN{print (t-th)/2}')
      uri="data:image/png;base64,$(base64 -w0 "$png")"
      echo "<rect x=\"$((x + 20))\" y=\"$((y + 10))\" width=\"$thumb\" height=\"$thumb\" fill=\"#9a9a9a\"/>"
      echo "<rect x=\"$((x + 240))\" y=\"$((y + 10))\" width=\"$thumb\" height=\"$thumb\" fill=\"#9a9a9a\"/>"
      echo "<image x=\"$(awk -v a=$x -v o=$ox 'BEGIN{print a+20+o}')\" y=\"$(awk -v a=$y -v o=$oy 'BEGIN{print a+10+o}')\" width=\"$tw\" height=\"$th\" href=\"$uri\"/>"
      echo "<image x=\"$(awk -v a=$x -v o=$ox 'BEGIN{print a+240+o}')\" y=\"$(awk -v a=$y -v o=$oy 'BEGIN{print a+10+o}')\" width=\"$tw\" height=\"$th\" filter=\"url(#tint)\" href=\"$uri\"/>"
      echo "<text x=\"$((x + 20))\" y=\"$((y + 240))\" font-family=\"sans-serif\" font-size=\"22\" fill=\"#ffffff\">$i  $name  <tspan fill=\"#d0d0d0\">$w x $h</tspan></text>"
    done
    echo "</svg>"
  } > "$svg"
  rsvg-convert --format=png --output="$sheet" "$svg"
  rm -f "$svg"
  echo "$sheet"
done
