#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing Veltrix needs,
# only those that are missing. Usage: scripts/deps.sh [run|package|test]
set -euo pipefail
what=${1:-run}
pkgs=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libx11-dev libsimpleini-dev
      libcli11-dev nlohmann-json3-dev fonts-liberation2 fonts-dejavu-core libgtest-dev
      libbenchmark-dev qt6-gtk-platformtheme librsvg2-bin libcsv-dev libxlsxwriter-dev)
# cpack's Debian package: dependencies from dpkg-shlibdeps, which finds the
# programs with file.
if [ "$what" = package ] || [ "$what" = test ]; then
  pkgs+=(dpkg-dev file)
fi
if [ "$what" = test ]; then
  pkgs+=(clang clang-format git libclang-rt-dev poppler-utils xvfb xauth cups printer-driver-cups-pdf python3
        lintian appstream desktop-file-utils groff-base)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
