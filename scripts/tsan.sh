#!/usr/bin/env bash
# Builds the test programs whose code runs on more than one thread (the task scheduler and thread
# pool, the service locator, the data loaders, the cloud client and analytics, the log catcher) under
# ThreadSanitizer and runs them whole. On demand only: ./test.sh keeps its one sanitizer build.
#   scripts/tsan.sh [gtest filter]
set -euo pipefail
cd "$(dirname "$0")/.."
programs=(runtime_tests foundation_tests rules_tests services_tests devtools_tests)
filter="${1:-*}"
jobs=$(nproc)
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSPADES_TSAN=ON -DSPADES_WERROR=ON \
    -DSPADES_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target "${programs[@]}"
# halt_on_error: the first race fails the run, with both stacks printed above it.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
failed=()
for program in "${programs[@]}"; do
    echo "== $program"
    if ! (cd build/tsan && "./$program" --gtest_filter="$filter" --gtest_brief=1); then
        failed+=("$program")
    fi
done
if ((${#failed[@]})); then
    echo "ThreadSanitizer found a fault in: ${failed[*]}" >&2
    exit 1
fi
echo "ThreadSanitizer: no race in ${programs[*]}"
