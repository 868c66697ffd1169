#!/usr/bin/env bash
# The source checks of the test command, run before anything is built: the folder order of every
# #include (scripts/check_layering.py), the GCC 12 coroutine rule (scripts/check_coroutines.py) and
# components keeping scene objects by safe references (scripts/check_refs.py). All always run, so
# that one run shows every problem; fails when any finds one.
set -uo pipefail
cd "$(dirname "$0")/.."

status=0
python3 scripts/check_layering.py || status=1
python3 scripts/check_coroutines.py || status=1
python3 scripts/check_refs.py || status=1
exit "$status"
