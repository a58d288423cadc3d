#!/usr/bin/env bash
# The whole test suite: installs what is missing, then builds and runs every
# test twice, once plainly and once under AddressSanitizer and UBSan, and
# runs every fuzzer for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
run() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  # Every test once; a failure is a fault to find.
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 300 -LE outside_programs
  # The tests that drive tmux and X servers (label outside_programs) depend
  # on the timing of a loaded machine: one that fails is run again, up to
  # three times in all.
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 300 -L outside_programs --repeat until-pass:3
}
run build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run build-test-sanitize -DCMAKE_BUILD_TYPE=Debug -DBRUVEX_SANITIZE=ON
# A bounded run of every fuzzer on its corpus: nine targets side by side,
# about five minutes of a core in all.
fuzz/run-fuzzers.sh 35
