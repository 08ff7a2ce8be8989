#!/bin/sh
# Builds the fixture generator with mono and writes the wallet fixtures.
# Usage: tools/wallet-fixtures/generate.sh [OUTDIR]   (default tests/data/wallet)
#        tools/wallet-fixtures/generate.sh --dump FILE...
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mcs -nologo -target:library -out:"$work/Assembly-CSharp.dll" "$here/GameData.cs"
mcs -nologo -r:"$work/Assembly-CSharp.dll" -out:"$work/WalletFixtures.exe" "$here/WalletFixtures.cs"
if [ "${1:-}" = "--dump" ]; then
  shift
  mono "$work/WalletFixtures.exe" dump "$@"
else
  mono "$work/WalletFixtures.exe" generate "${1:-$root/tests/data/wallet}"
fi
