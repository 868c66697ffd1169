#!/usr/bin/env bash
# Installs what is missing, builds everything under the sanitizers, fuzzes the data parsers briefly
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/check_sources.sh
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSPADES_SANITIZE=ON -DSPADES_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"
# The parsers of shipped data and the loaders of stored and downloaded text get a fixed fuzzing run
# on every test run: a fixed seed and number of inputs per target, from the seeds in fuzz/corpus/.
FUZZ_JOBS="$jobs" scripts/fuzz.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The save-and-resume property test sweeps its full seed set here (a plain ctest run plays fewer).
export SPADES_SAVE_RESUME_SEEDS=200
ctest --test-dir build/test --output-on-failure -j "$jobs"
