#!/usr/bin/env bash
# Installs what is missing, builds the Debian package veltrix_VERSION_amd64.deb
# in build-package/ and installs it with apt, which brings in its dependencies.
# With --no-install it stops after building the package.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" package
out=$root/build-package
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out" --target veltrix veltrix-cli dist-files
rm -f "$out"/veltrix_*_amd64.deb
(cd "$out" && cpack -G DEB >/dev/null)
deb=$(ls "$out"/veltrix_*_amd64.deb)
echo "Built $deb"
[ "${1:-}" = --no-install ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get install -y "$deb"
