#!/usr/bin/env bash
# Builds the fuzz targets with clang++ (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build/fuzz and runs each one for FUZZ_SECONDS seconds (20 by default) from a small seed corpus.
# Fails on any crash, leak or timeout; the input that caused it is kept in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-20}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing (Debian package clang)" >&2
  exit 1
fi

cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz -j "${FUZZ_JOBS:-4}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
artifacts="$PWD/build/fuzz/artifacts"
mkdir -p "$artifacts" "$work/csv_table_fuzz" "$work/csv_record_fuzz"

# Table seeds: the first byte holds the flags (1: header line, 2: row headers).
printf '\003name,type,contextKey,child1,child2\nwonHand,Group,,a,b\nbidNil,Compare,"bid,nil",,\n' >"$work/csv_table_fuzz/conditions"
printf '\000name,action,value\nreward,GiveCoins,25\n,content,"say ""hi"""\nreward,GiveGems, -3 \n' >"$work/csv_table_fuzz/lines"
printf '\001k,v\r\nr1,1\r\nr1,2.5e3\r\n\r\n' >"$work/csv_table_fuzz/crlf"
# Record seeds: the header names the members of the fuzz record.
printf 'name,level,score,wins,ratio,active,note\nBob,3,-9000000000,7,0.25,true,"Smith, J"\r\n,skipped\nAnn,,1,2,1e3, FALSE ,a\\b\r' >"$work/csv_record_fuzz/players"
printf 'name,botName,avatar\nBob,Bob,icon1\n"q""x""",\\,"' >"$work/csv_record_fuzz/quotes"

status=0
for target in csv_table_fuzz csv_record_fuzz; do
  echo "== $target for ${seconds}s"
  if ! "build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$target-" "$work/$target"; then
    echo "fuzz.sh: $target failed; see $artifacts" >&2
    status=1
  fi
done
exit "$status"
