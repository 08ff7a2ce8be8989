#!/usr/bin/env bash
# Installs Vellory's Debian package on a clean Debian 12 system, checks it, uninstalls it:
#   tools/package/check_clean_install.sh PACKAGE.deb [CHROOT] [SHOT.png]
# CHROOT is a folder with a minimal Debian 12 system; when it has none yet, debootstrap
# (Debian package debootstrap) makes one from the Debian mirror there (default: a temporary
# folder, removed at the end). The package is installed with apt, which fetches its
# dependencies. Checked: `vellory --version` prints the package's version; the desktop entry,
# the icons, the metadata and the man page are in place; the program draws the default
# portrait headless from another folder (written to SHOT.png for a look when given) and finds
# fonts for the texts of all its languages; after purging it and the packages it pulled in,
# no file of it is left and the system's file list is the one from before, apart from apt's
# and dpkg's own records and logs.
# Runs as root (chroot, mounts); the program itself runs as an ordinary account, "tester".
set -euo pipefail

deb=$(realpath "${1:?usage: check_clean_install.sh PACKAGE.deb [CHROOT] [SHOT.png]}")
root=${2:-}
shot_out=${3:-}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "run as root" >&2; exit 2; }

made_root=
if [ -z "$root" ]; then
  root=$(mktemp -d /tmp/vellory-clean-XXXXXX)
  chmod 755 "$root"  # it becomes the system's "/", which every account reads
  made_root=1
fi
root=$(realpath "$root")

mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" 2>/dev/null || true; done
  # Never through a mount that is still there (the host's /dev and /proc).
  if [ -n "$made_root" ] && ! grep -q " $root/" /proc/mounts; then rm -rf --one-file-system "$root"; fi
  return 0
}
trap cleanup EXIT

if [ ! -x "$root/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || { echo "debootstrap is missing: apt-get install debootstrap" >&2; exit 2; }
  echo "Making a minimal Debian 12 system in $root"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
fi
for fs in proc dev dev/pts; do
  mount --bind "/$fs" "$root/$fs"
  mounted+=("$root/$fs")
done
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive "$@"; }
# The program runs as a person's account would, with its home (and so its data, Mesa's
# shader cache and fontconfig's cache) in the scratch folder: a user's files are not the
# package's.
as_user() { chroot --userspec=tester:tester "$root" env -i PATH=/usr/bin:/bin HOME=/tmp/home "$@"; }
# Every file, link and folder of the system, less the mounted and scratch folders, apt's downloads
# and the records apt and dpkg keep of what happened.
file_list() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./dev -o -path ./tmp -o -path ./run \
      -o -path ./var/cache/apt -o -path ./var/lib/apt -o -path ./var/log -o -path ./var/cache/debconf \
      -o -path ./var/lib/dpkg \) -prune -o -print | sort)
}

version=$(dpkg-deb -f "$deb" Version)
package=$(dpkg-deb -f "$deb" Package)
in_root apt-get update -q >/dev/null
in_root id tester >/dev/null 2>&1 || in_root useradd --create-home --home-dir /tmp/home tester
mkdir -p "$root/tmp/elsewhere"
printf 'pref int intro 1\nframes 2\nscreenshot shot.png\n' >"$root/tmp/elsewhere/shot.vs"
chroot "$root" chown -R tester:tester /tmp/elsewhere /tmp/home
before=$(mktemp)
file_list >"$before"

cp "$deb" "$root/tmp/$package.deb"
echo "Installing $package $version with apt"
in_root apt-get install -y -q --no-install-recommends "/tmp/$package.deb" >"$root/tmp/install.log" 2>&1 ||
  { tail -30 "$root/tmp/install.log"; exit 1; }
echo "  $(grep -c '^Setting up' "$root/tmp/install.log") packages set up"

fail=0
check() { if "$@"; then echo "  ok: ${label}"; else echo "  FAILED: ${label}"; fail=1; fi; }

label="vellory --version prints \"vellory $version\""
check test "$(in_root vellory --version)" = "vellory $version"
for file in /usr/bin/vellory /usr/share/applications/vellory.desktop /usr/share/man/man1/vellory.1.gz \
    /usr/share/icons/hicolor/scalable/apps/vellory.svg /usr/share/icons/hicolor/48x48/apps/vellory.png \
    /usr/share/icons/hicolor/512x512/apps/vellory.png /usr/share/vellory/vellory.toml; do
  label="$file is installed"
  check test -s "$root$file"
done
label="the AppStream metadata is installed"
check compgen -G "$root/usr/share/metainfo/*.metainfo.xml" >/dev/null

label="the default portrait renders headless from another folder"
check as_user sh -c 'cd /tmp/elsewhere && vellory --script shot.vs --size 270x480 --seed 3 >run.log 2>&1 && test -s shot.png'
[ -n "$shot_out" ] && [ -s "$root/tmp/elsewhere/shot.png" ] && cp "$root/tmp/elsewhere/shot.png" "$shot_out"
[ -s "$root/tmp/elsewhere/run.log" ] && grep -E '\[(warning|error)\]' "$root/tmp/elsewhere/run.log" | sed 's/^/  log: /' || true
# The widget gallery shows texts in all eight languages: each script finds its font.
label="the texts of the eight languages find their fonts"
check as_user sh -c 'cd /tmp/elsewhere && vellory --gallery --headless --frames 3 >gallery.log 2>&1 &&
  ! grep -E "\[(warning|error)\].*font" gallery.log && for f in "Noto Sans" "Noto Sans Thai" "Noto Sans CJK SC" \
  "Noto Sans CJK JP" "Noto Sans CJK KR"; do grep -q "font: $f regular" gallery.log || exit 1; done'

echo "Purging $package and what it pulled in"
in_root apt-get purge -y -q "$package" >/dev/null
in_root apt-get autoremove --purge -y -q >/dev/null
after=$(mktemp)
file_list >"$after"
label="no file of $package is left"
check test -z "$(grep -i vellory "$after" || true)"
label="the system's files are the ones from before"
check diff "$before" "$after"
rm -f "$before" "$after"
[ "$fail" -eq 0 ] && echo "All checks passed." || echo "Some checks failed."
exit "$fail"
