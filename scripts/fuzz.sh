#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for a while.
#   scripts/fuzz.sh [seconds per harness] [harness ...]
# Defaults: 60 seconds, every harness. Starting inputs are written afresh by
# make_seeds; what the fuzzer learns is kept in build-fuzz/corpus/<harness>/
# and grows from run to run. A finding (crash, sanitizer report, leak,
# timeout, memory over the limit) stops its harness, is saved as
# build-fuzz/findings/<harness>-crash-..., and makes the script fail.
# Replay one: build-fuzz/fuzz/<harness> build-fuzz/findings/<file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
all=(fuzz_load_jpeg fuzz_load_png fuzz_load_tiff fuzz_load_bmp fuzz_bmp_reader fuzz_snapshot fuzz_profile)
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=("${all[@]}")

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMARETH_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-$(nproc)}" --target make_seeds "${harnesses[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
seeds="$build/seeds"
"$build/fuzz/make_seeds" "$seeds"
mkdir -p "$build/findings"

failed=()
for h in "${harnesses[@]}"; do
  corpus="$build/corpus/$h"
  mkdir -p "$corpus"
  echo "fuzz: $h for ${seconds}s"
  # One input may take at most 10 s and 2 GiB; -max_len keeps inputs small
  # enough for the seeds to grow from.
  if ! "$build/fuzz/$h" "$corpus" "$seeds/$h" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$h-" >"$build/$h.log" 2>&1; then
    tail -n 40 "$build/$h.log"
    failed+=("$h")
  else
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$build/$h.log" | tr '\n' ' '
    echo
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: findings in ${failed[*]} (see $build/findings/)"
  exit 1
fi
echo "fuzz: no findings"
