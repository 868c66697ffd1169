#!/usr/bin/env bash
# Builds the fuzz targets in fuzz/ with clang++ (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each one from its seed corpus in fuzz/corpus/<target>/ with a fixed seed and a fixed number
# of runs: the run of a commit costs the same every time and is, up to the drift the README's Fuzzing
# section describes, the same run, and a crash it finds is kept as a file that reproduces it. Fails on
# any crash, leak or timeout.
#
#   scripts/fuzz.sh                      build, then fuzz every target
#   scripts/fuzz.sh TARGET FILE...       build, then run TARGET once on each FILE (a crash to look into)
#
# Environment:
#   FUZZ_BUILD_DIR  the build folder (build/fuzz)
#   FUZZ_SEED       libFuzzer's seed (1)
#   FUZZ_RUNS       inputs per target, for every target (otherwise each target's own count below)
#   FUZZ_TARGETS    the targets to fuzz, separated by spaces (all of them)
#   FUZZ_PARALLEL   targets fuzzed at once (4)
#   FUZZ_JOBS       build jobs (4)
#
# The seed corpus is only read: the inputs a run adds go to <build>/corpus-new/<target>/, emptied at
# the start of every run, and the input that failed is kept as <build>/artifacts/<target>-crash-<sha1>
# (or -leak-, -timeout-, -oom-). Each target's output is in <build>/logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${FUZZ_BUILD_DIR:-build/fuzz}"
seed="${FUZZ_SEED:-1}"
parallel="${FUZZ_PARALLEL:-4}"

# Inputs per target: about 10 to 15 s each on one core of a build machine, so that the whole run stays
# well under a minute with four at once. The loaders that parse on a worker and come back a frame
# later, and the table reader that reads every cell, manage fewer inputs a second than the others.
declare -A runs=(
  [csv_table_fuzz]=12000
  [csv_record_fuzz]=100000
  [saved_games_fuzz]=12000
  [objectives_fuzz]=6000
  [inventory_fuzz]=12000
  [statistics_fuzz]=12000
  [remote_config_cache_fuzz]=2000
  [ai_profiles_fuzz]=100000
  [context_json_fuzz]=100000
)
all_targets=(csv_table_fuzz csv_record_fuzz saved_games_fuzz objectives_fuzz inventory_fuzz statistics_fuzz
             remote_config_cache_fuzz ai_profiles_fuzz context_json_fuzz)

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing (Debian package clang)" >&2
  exit 1
fi

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-4}"

build="$(cd "$build" && pwd)"
artifacts="$build/artifacts"
mkdir -p "$artifacts" "$build/logs" "$build/tmp"
# The targets that need files write them below the build folder, never in the system's temporary one.
export TMPDIR="$build/tmp"
# The same limits for every run; the inputs are capped so that a run's cost stays what it was.
# -reload=0: the corpus folder is not read again on a timer, which would shift the heap at moments
# that depend on the clock.
options=(-seed="$seed" -reload=0 -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
# The mutations learn from the values the code compares, pointers among them, so the same seed gives
# the same run only where addresses are the same every time: without address-space randomisation.
fixed_addresses=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  fixed_addresses=(setarch "$(uname -m)" -R)
else
  echo "fuzz.sh: cannot turn off address-space randomisation here; a run may differ from the last one" >&2
fi

if (($#)); then
  target="$1"
  shift
  if [ -z "${runs[$target]+set}" ]; then
    echo "fuzz.sh: no target $target (targets: ${all_targets[*]})" >&2
    exit 2
  fi
  exec "${fixed_addresses[@]}" "$build/$target" "${options[@]}" "$@"
fi

read -r -a targets <<<"${FUZZ_TARGETS:-${all_targets[*]}}"
for target in "${targets[@]}"; do
  if [ -z "${runs[$target]+set}" ]; then
    echo "fuzz.sh: no target $target (targets: ${all_targets[*]})" >&2
    exit 2
  fi
done

# One target: fuzz from its seed corpus into an empty scratch corpus, then report.
fuzz_one() {
  local target="$1" count="${FUZZ_RUNS:-${runs[$1]}}"
  local scratch="$build/corpus-new/$target" log="$build/logs/$target.log"
  rm -rf "$scratch"
  mkdir -p "$scratch"
  local status=0
  "${fixed_addresses[@]}" "$build/$target" "${options[@]}" -runs="$count" -artifact_prefix="$artifacts/$target-" \
    "$scratch" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  if ((status)); then
    echo "== $target FAILED (seed $seed, $count runs); the end of $log:" >&2
    tail -n 60 "$log" >&2
    return 1
  fi
  echo "== $target: $(grep -m1 '^Done ' "$log" || echo "no summary"), $(find "$scratch" -type f | wc -l) new inputs"
}

status=0
running=0
for target in "${targets[@]}"; do
  if ((running >= parallel)); then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || status=1
  running=$((running - 1))
done
if ((status)); then
  echo "fuzz.sh: a target failed; its input is in $artifacts, reproduce it with" >&2
  echo "  FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-build/fuzz} scripts/fuzz.sh TARGET $artifacts/TARGET-crash-..." >&2
fi
exit "$status"
