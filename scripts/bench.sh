#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs every one of them, then
# prints one table of our figure beside each peer measured in the same run,
# headed by the machine: the cores the runs may use, the CPU model and the
# load average after the first and after the last benchmark program.
#   ./scripts/bench.sh [benchmark filter regex]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
mkdir -p build-bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  > build-bench.configure.log 2>&1 || { cat build-bench.configure.log; exit 1; }
cmake --build build-bench -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
filter=${1:-.}
ratios=$(mktemp)
for bin in build-bench/*_bench; do
  [ -x "$bin" ] || continue
  echo "== $(basename "$bin")"
  "$bin" --benchmark_filter="$filter" | tee /dev/stderr | grep -E '^(ratio|machine):' >> "$ratios" || true
done
echo
first=$(grep -m1 '^machine:' "$ratios" || true)
last=$(grep '^machine:' "$ratios" | tail -n 1 || true)
if [ -n "$first" ]; then
  echo "cores $(awk '{ print $3 }' <<< "$first"), CPU $(cut -d' ' -f9- <<< "$first")"
  echo "load average (1, 5, 15 min) after the first program $(awk '{ print $5, $6, $7 }' <<< "$first"), after the last $(awk '{ print $5, $6, $7 }' <<< "$last")"
fi
printf '%-50s %14s %-10s %14s %10s\n' benchmark "ours [ns]" peer "peer [ns]" ratio
grep '^ratio:' "$ratios" | awk '{ printf "%-50s %14s %-10s %14s %10s\n", $2, $4, $6, $7, $10 }' || true
rm -f "$ratios"
