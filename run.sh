#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPADES_TESTS=OFF -DSPADES_BENCH=OFF >/dev/null
cmake --build build/release --target spades
exec build/release/spades "$@"
