#!/usr/bin/env bash
# run_fuzzers.sh <build folder> <seconds per target> - builds the libFuzzer targets with clang
# and runs each one from its seeds and past findings; exits non-zero on the first finding.
set -euo pipefail
build=${1:?build folder}
seconds=${2:?seconds per target}
source_root=$(cd "$(dirname "$0")/../.." && pwd)

cmake -S "$source_root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DGCD_FUZZ=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j
"$build/tests/write_seeds" "$build/seeds"
mkdir -p "$build/findings"
for target in parse_integer read_statement dialogue failure_report; do
  corpora=("$build/corpus/$target" "$build/seeds/$target")
  [ -d "$source_root/tests/fuzz/regressions/$target" ] &&
    corpora+=("$source_root/tests/fuzz/regressions/$target")
  mkdir -p "$build/corpus/$target"
  echo "== fuzzing $target for $seconds s"
  log="$build/findings/$target.log"
  if ! "$build/tests/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$target-" "${corpora[@]}" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz target $target found a fault; the input is in $build/findings/" >&2
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^#[0-9]+ +DONE' "$log"
done
