#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing Veltrix needs,
# only those that are missing. Usage: scripts/deps.sh [run|test]
set -euo pipefail
what=${1:-run}
pkgs=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libx11-dev libsimpleini-dev
      libcli11-dev nlohmann-json3-dev fonts-liberation2 fonts-dejavu-core libgtest-dev
      libbenchmark-dev qt6-gtk-platformtheme libcsv-dev libxlsxwriter-dev)
if [ "$what" = test ]; then
  pkgs+=(clang clang-format git libclang-rt-dev poppler-utils xvfb xauth cups printer-driver-cups-pdf python3)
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
