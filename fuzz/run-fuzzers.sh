#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UBSan, and
# runs each one for a bounded time on its corpus in fuzz/corpus/<target>.
# New inputs go to a scratch directory, so the corpora in the repository
# change only by hand. A crash leaves its input under the build directory
# and fails the script.
#   fuzz/run-fuzzers.sh [seconds per target]   (default 30; FUZZ_SECONDS too)
# JOBS=N limits the build to N jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-30}}
build=${FUZZ_BUILD_DIR:-build-fuzz}
mkdir -p "$build"
# Absolute: the targets that read data files work in a scratch directory.
build=$(cd "$build" && pwd)
jobs=${JOBS:-$(nproc)}
# One target a source of fuzz/targets/ (fuzz/CMakeLists.txt builds each).
targets=()
for source in fuzz/targets/*_fuzzer.cpp; do targets+=("$(basename "$source" .cpp)"); done

# The build's own output goes to a log, shown only when it fails.
quietly() { "$@" >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }; }
quietly env CC=clang CXX=clang++ cmake -S . -B "$build" -DBRUVEX_FUZZ=ON -DBRUVEX_SANITIZE=ON -DBRUVEX_TESTS=OFF \
  -DBRUVEX_WINDOW=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
quietly cmake --build "$build" -j"$jobs" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
pids=()
for target in "${targets[@]}"; do
  scratch="$build/fuzz-scratch/$target"
  artifacts="$build/fuzz-artifacts/$target/"
  mkdir -p "$scratch" "$artifacts"
  # The targets run side by side, so the whole run takes about one target's time.
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$artifacts" "$scratch" "$PWD/fuzz/corpus/$target" \
    >"$build/fuzz-$target.log" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${targets[$i]}: ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-${targets[$i]}.log" | grep -o '[0-9]*$') runs)"
  else
    status=1
    echo "fuzz ${targets[$i]}: FAILED, see $build/fuzz-${targets[$i]}.log"
    tail -40 "$build/fuzz-${targets[$i]}.log"
  fi
done
exit $status
