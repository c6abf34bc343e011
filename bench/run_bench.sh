#!/bin/sh
# Runs the two benchmark decks (CO and PM, the full leap year 2004) with the
# Release build in BUILD and prints, per run: wall time, threads, hours,
# link-receptor cells and elements evaluated, nanoseconds per element and peak
# memory. Then checks the outputs against bench/expected (clock masked).
#
#     bench/run_bench.sh [BUILD]
#
# RUNS=n repeats each deck n times and prints the median wall time. At the
# end the medians are set against the baseline's (bench/baseline_walls).
# ONE_THREAD=1 also runs each deck on one processor (taskset), for the speed-up.
# TARNWICK_KERNELS=NAME runs the lane kernels of that name (as the program does).
# PAIR=1 also runs two one-processor copies of each deck at once, one on each
# of the first two processors: what two busy processors cost each other on
# this machine, whatever the program does (the most two cores can give).
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${RUNS:-1}
ONE_THREAD=${ONE_THREAD:-0}
PAIR=${PAIR:-0}

${CXX:-c++} -std=c++20 -O2 -ffp-contract=off -Isrc bench/bench_run.cc "$BUILD/libtarnwick_core.a" "$BUILD/libtarnwick_tables.a" -lhwy -pthread \
  -o "$BUILD/bench_run"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

status=0
mkdir -p "$BUILD/bench"
: > "$BUILD/bench/walls"
for deck in co pm; do
  mode=$(echo $deck | tr a-z A-Z | cut -c1)
  dir="$BUILD/bench/$deck"
  python3 bench/make_bench_deck.py "$dir" "$mode"
  for threads in all one; do
    [ $threads = one ] && [ "$ONE_THREAD" != 1 ] && continue
    prefix=""
    [ $threads = one ] && prefix="taskset -c $(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')"
    : > "$BUILD/bench/$deck.runs"
    i=0
    while [ $i -lt "$RUNS" ]; do
      $prefix "$BUILD/bench_run" "$dir" "$(echo $deck | tr a-z A-Z)" | tee -a "$BUILD/bench/$deck.runs"
      i=$((i + 1))
    done
    wall=$(awk '{ print $3 }' "$BUILD/bench/$deck.runs" | median)
    [ "$RUNS" -gt 1 ] && echo "$(echo $deck | tr a-z A-Z)  median wall $wall s over $RUNS runs"
    echo "$deck $threads $wall" >> "$BUILD/bench/walls"
    python3 bench/output_sums.py "$dir" "bench/expected/$deck.sha256" || status=1
  done
  if [ "$PAIR" = 1 ]; then
    set -- $(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0))[:2])')
    if [ $# -lt 2 ]; then
      echo "PAIR=1 needs two processors; this process may use one."
    else
      rm -rf "$dir.pair" && cp -r "$dir" "$dir.pair"
      taskset -c "$1" "$BUILD/bench_run" "$dir" "$(echo $deck | tr a-z A-Z)" > "$BUILD/bench/$deck.pair1" &
      taskset -c "$2" "$BUILD/bench_run" "$dir.pair" "$(echo $deck | tr a-z A-Z)" > "$BUILD/bench/$deck.pair2"
      wait
      sed 's/^/pair /' "$BUILD/bench/$deck.pair1" "$BUILD/bench/$deck.pair2"
      python3 bench/output_sums.py "$dir" "bench/expected/$deck.sha256" || status=1
      python3 bench/output_sums.py "$dir.pair" "bench/expected/$deck.sha256" || status=1
    fi
  fi
done
[ $status = 0 ] && echo "Outputs of both decks identical to bench/expected (clock masked)."

# Against the baseline medians (bench/baseline_walls, from bench/baseline.md).
echo "Wall time against the baseline (median of the runs here; 'two' is every processor, 'one' is taskset):"
awk 'NR == FNR { base[$1 " " $2] = $3; next }
     { key = $1 " " $2; now[key] = $3
       printf "  %s %-4s %8.2f s at the baseline, %8.2f s now: %.2fx faster\n", toupper($1),
              ($2 == "all" ? "two" : "one"), base[key], $3, base[key] / $3 }
     END { for (d in now) if (d ~ / all$/) { o = d; sub(/ all$/, " one", o)
             if (o in now) printf "  %s two cores %.2fx one core\n", toupper(substr(d, 1, 2)), now[o] / now[d] } }' \
  bench/baseline_walls "$BUILD/bench/walls"
exit $status
