#!/usr/bin/env bash
# Composes the portrait from rasterised pictures the way the stage lays them out (see
# docs/stage-layout.md), tinted with the default colours of docs/art/defaults.md, and writes
# a 1080 x 1920 PNG (or half size with --half). It is a preview for drawing the library
# before, and beside, the stage code: it reads only the PNG files.
#
#   tools/art/compose_portrait.sh PICTURES_DIR OUT.png [--half] [PART=folder/name ...]
#
# PICTURES_DIR is ${VELLORY_RESOURCE_DIR}/pictures of a build. PART overrides one fixed part:
# bg, hair, body, clothes, neck, ear, head, blush (or blush=none), nose, lips, white, iris,
# eye, lid, brow, bangs, shine. Tints: KEY_tint=RRGGBB for the keys bg, skin, hair, clothes,
# blush, lips, white, iris, eye and brow.
# Extra pictures can be laid on top of the face: put=folder/name@X,Y (face-frame centre,
# y up) and, for a mirrored pair, pair=folder/name@X,Y (the second at -X).
set -euo pipefail

if [[ $# -lt 2 ]]; then
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
pictures=$1
out=$2
shift 2

declare -A part=(
  [bg]=bg/bgasoft [hair]=bh/bh1 [body]=stage/BY [clothes]=clothes/t_a [neck]=stage/CH
  [ear]=body/ear [head]=stage/HD [blush]=none [nose]=n_se/n_1 [lips]=l_ps/l_1
  [white]=eye/w_1 [iris]=eye/ir1 [eye]=ey/e_1 [lid]=eye/ey1 [brow]=ebrows/eb1
  [bangs]=b_/b_1 [shine]=stage/shine)
declare -A tint=(
  [bg]=f6dfe4 [skin]=fbe3d6 [hair]=9a6650 [clothes]=a9c8e8 [blush]=f4a3a8 [lips]=e9999c
  [white]=ffffff [iris]=6b93d6 [eye]=ffffff [brow]=9a6650)
scale=1
extras=()
for arg in "$@"; do
  case $arg in
    --half) scale=0.5 ;;
    put=*|pair=*) extras+=("$arg") ;;
    *_tint=*) key=${arg%%_tint=*}; tint[$key]=${arg#*=} ;;
    *=*) key=${arg%%=*}; [[ -v part[$key] ]] || { echo "unknown part \"$key\"" >&2; exit 2; }
         part[$key]=${arg#*=} ;;
    *) echo "unknown argument \"$arg\"" >&2; exit 2 ;;
  esac
done

# The face frame's origin on the canvas (SVG coordinates, y down): 230 above the centre.
fx=540
fy=730

png_of() {
  local file="$pictures/$1.png"
  [[ -f $file ]] || { echo "no picture $file (build the vellory_art target)" >&2; exit 1; }
  echo "$file"
}
size_of() {  # width height of a PNG, from its header
  od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'
}
data_uri() { printf 'data:image/png;base64,%s' "$(base64 -w0 "$1")"; }

filters=""
tint_filter() {  # multiply by a colour: a colour matrix that scales the channels
  local id=$1 hex=$2
  local r=$((16#${hex:0:2})) g=$((16#${hex:2:2})) b=$((16#${hex:4:2}))
  filters+="<filter id=\"$id\" color-interpolation-filters=\"sRGB\"><feColorMatrix type=\"matrix\" values=\"$(awk -v r=$r -v g=$g -v b=$b 'BEGIN{printf "%.4f 0 0 0 0 0 %.4f 0 0 0 0 0 %.4f 0 0 0 0 0 1 0", r/255, g/255, b/255}')\"/></filter>"
}
for key in "${!tint[@]}"; do tint_filter "tint_$key" "${tint[$key]}"; done
# The eye mask: every pixel of the eye shape with any alpha counts as inside.
filters+='<filter id="solid" color-interpolation-filters="sRGB"><feComponentTransfer><feFuncR type="linear" slope="0" intercept="1"/><feFuncG type="linear" slope="0" intercept="1"/><feFuncB type="linear" slope="0" intercept="1"/><feFuncA type="linear" slope="255"/></feComponentTransfer></filter>'

# image PICTURE CX CY [TINT] [mirror] [W H]: a picture centred at (CX, CY) in the current
# frame (y up), at its native size unless W H are given.
image() {
  local file w h
  file=$(png_of "$1")
  read -r w h < <(size_of "$file")
  [[ -n ${6:-} ]] && w=$6 && h=$7
  local x y
  x=$(awk -v c="$2" -v w="$w" 'BEGIN{print c - w/2}')
  y=$(awk -v c="$3" -v h="$h" 'BEGIN{print -c - h/2}')
  local attrs=""
  [[ -n ${4:-} ]] && attrs+=" filter=\"url(#tint_$4)\""
  local img="<image x=\"$x\" y=\"$y\" width=\"$w\" height=\"$h\" preserveAspectRatio=\"none\" href=\"$(data_uri "$file")\"$attrs/>"
  if [[ ${5:-} == mirror ]]; then
    echo "<g transform=\"matrix(-1 0 0 1 $(awk -v c="$2" 'BEGIN{print 2*c}') 0)\">$img</g>"
  else
    echo "$img"
  fi
}

# One eye rooted at its white: the white and iris clipped to the eye shape, then the eye
# shape and the lid. Drawn as the right eye; mirror=1 flips it about its centre.
eye() {
  local cx=$1 cy=$2 mirror=$3 id=$4
  local shape
  shape=$(png_of "${part[eye]}")
  local flip=""
  [[ $mirror == 1 ]] && flip=" scale(-1 1)"
  echo "<g transform=\"translate($cx $(awk -v c="$cy" 'BEGIN{print -c}'))$flip\">"
  echo "<mask id=\"$id\" maskUnits=\"userSpaceOnUse\" x=\"-200\" y=\"-200\" width=\"400\" height=\"400\"><image x=\"-135\" y=\"-100\" width=\"270\" height=\"200\" filter=\"url(#solid)\" href=\"$(data_uri "$shape")\"/></mask>"
  echo "<g mask=\"url(#$id)\">"
  image "${part[white]}" 0 0 white
  image "${part[iris]}" -6.65 11.2 iris "" 150 150
  echo "</g>"
  image "${part[eye]}" 0 0 eye "" 270 200
  image "${part[lid]}" 0 70 skin
  echo "</g>"
}

face() {
  [[ ${part[blush]} != none ]] && image "${part[blush]}" 0 -160 blush
  image "${part[nose]}" 0 -189 skin "" 110 110
  image "${part[lips]}" 0 -350.5 lips
  eye -177.1 -79 1 eyeL
  eye 172.54 -79 0 eyeR
  image "${part[brow]}" -172 103 brow mirror
  image "${part[brow]}" 172 103 brow
  local extra
  for extra in "${extras[@]}"; do
    local what=${extra#*=} kind=${extra%%=*}
    local pic=${what%@*} at=${what#*@}
    local ex=${at%,*} ey=${at#*,}
    [[ $kind == pair ]] && image "$pic" "$(awk -v x="$ex" 'BEGIN{print -x}')" "$ey" "" mirror
    image "$pic" "$ex" "$ey"
  done
  # The bangs hang from their top edge at 465; the shine lies over them.
  local bw bh
  read -r bw bh < <(size_of "$(png_of "${part[bangs]}")")
  local top=465
  [[ ${part[bangs]} == */b_92 ]] && top=588.1
  local by
  by=$(awk -v t="$top" -v h="$bh" 'BEGIN{print t - h/2}')
  image "${part[bangs]}" 0 "$by" hair
  image "${part[shine]}" 0 "$by" "" "" "$bw" "$bh"
}

svg=$(mktemp --suffix=.svg)
trap 'rm -f "$svg"' EXIT
{
  echo "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1080\" height=\"1920\" viewBox=\"0 0 1080 1920\">"
  echo "<defs>$filters</defs>"
  echo "<rect width=\"1080\" height=\"1920\" fill=\"#${tint[bg]}\"/>"
  echo "<image x=\"0\" y=\"0\" width=\"1080\" height=\"1920\" preserveAspectRatio=\"none\" filter=\"url(#tint_bg)\" href=\"$(data_uri "$(png_of "${part[bg]}")")\"/>"
  echo "<g transform=\"translate($fx $fy)\">"
  image "${part[hair]}" 0 75.59 hair
  # The neck goes behind the body, so neckwear on the body shows in front of it.
  image "${part[neck]}" 0 -600 skin "" 300 460
  image "${part[body]}" 0 -1020 skin
  image "${part[clothes]}" 0 -1020 clothes
  image "${part[ear]}" -390 -40 skin "" 150 230
  image "${part[ear]}" 390 -40 skin mirror 150 230
  image "${part[head]}" 0 0 skin
  face
  echo "</g></svg>"
} > "$svg"
rsvg-convert --zoom="$scale" --format=png --output="$out" "$svg"
