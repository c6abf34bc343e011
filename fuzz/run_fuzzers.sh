#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzzers/) and fuzzes each
# reader in turn. The arguments go to every fuzzer: `-max_total_time=60` for
# a smoke run, `-runs=10000000` for a long campaign. Each target works on
# build-fuzzers/work/<target>/corpus, seeded from fuzz/corpus/<target> and
# kept between runs, so a long campaign can be continued. Prints each
# target's executions; exits 1 when any fuzzer reports a finding (crash,
# leak, timeout, memory exhaustion or sanitizer report).
set -euo pipefail
cd "$(dirname "$0")/.."
targets=${TARGETS:-"free_format control_file main_input met_data csv_records deck_site deck_settings deck_tables"}

build_log=$(mktemp)
if ! ( CXX=clang++ cmake -S . -B build-fuzzers -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_FUZZ=ON &&
       for t in $targets; do cmake --build build-fuzzers -j "$(nproc)" --target "${t}_fuzzer" || exit 1; done ) \
     > "$build_log" 2>&1; then
  tail -n 60 "$build_log"
  echo "fuzz: the fuzz targets did not build"
  exit 1
fi
rm -f "$build_log"

# A small allocation quarantine keeps the address sanitizer's bookkeeping
# cheap: the main-input target copies the run's tables for every input.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0:quarantine_size_mb=16}
findings=0
for t in $targets; do
  work=build-fuzzers/work/$t
  mkdir -p "$work/corpus" "$work/artifacts"
  cp -n fuzz/corpus/$t/* "$work/corpus/"
  fuzzer=$(find build-fuzzers -type f -name "${t}_fuzzer" -perm -u+x | head -n 1)
  if "$fuzzer" "$@" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$work/artifacts/" "$work/corpus" > "$work/log" 2>&1; then
    echo "fuzz $t: $(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$work/log" | grep -Eo '[0-9]+$') executions, no finding"
  else
    findings=1
    echo "fuzz $t: FINDING (inputs kept in $work/artifacts)"
    tail -n 60 "$work/log"
  fi
done
exit $findings
