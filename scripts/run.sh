#!/usr/bin/env bash
# Installs what is missing, builds Veltrix and veltrix-cli, and starts Veltrix
# in the directory this was run from: that is where its classes and vxwin.ini
# live unless the options say otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" run
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target veltrix veltrix-cli
exec "$root/build/src/app/veltrix" "$@"
