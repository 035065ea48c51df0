#!/usr/bin/env bash
# Installs what is missing, builds Veltrix and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target veltrix
exec ./build/src/app/veltrix "$@"
