#!/usr/bin/env bash
# Times ./scripts/test.sh the way CI runs it: a fresh clone of the committed
# state, pinned to two cores, first with an empty ccache (cold), then in a
# second fresh clone in another folder with the cache the first one filled
# (warm). Prints each stage's wall time and CPU minutes, the totals and the
# ccache hit rate of each run. Uncommitted changes are not measured.
#   ./scripts/ci-time.sh [git ref]      default HEAD
#   QM_CI_CPUS=2,3 ./scripts/ci-time.sh  other cores (default 0,1)
#   QM_CI_WARM=1 ./scripts/ci-time.sh    the warm run only, over the cache this
#                                        machine's builds filled ($CCACHE_DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
REF=${1:-HEAD}
CPUS=${QM_CI_CPUS:-0,1}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillmoss-ci-time.XXXXXX")
if [ -z "${QM_CI_WARM:-}" ]; then
  export CCACHE_DIR="$WORK/ccache"
  mkdir -p "$CCACHE_DIR"
fi

echo "ci-time: $(git rev-parse --short "$REF") on cores $CPUS, work folder $WORK"
echo "ci-time: load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

run() { # name: clones REF into $WORK/<name>, runs test.sh there, keeps the log
  local name=$1 clone="$WORK/$1"
  git clone -q "$ROOT" "$clone"
  git -C "$clone" checkout -q "$(git rev-parse "$REF")"
  # Counted apart from the cache's own statistics, which other builds share.
  export CCACHE_STATSLOG="$WORK/$name.ccache-stats"
  local start end
  start=$(date +%s)
  if ! taskset -c "$CPUS" /usr/bin/time -f "== total CPU %U s user %S s system" \
      "$clone/scripts/test.sh" > "$WORK/$name.log" 2>&1; then
    tail -40 "$WORK/$name.log"
    echo "ci-time: $name run failed, log in $WORK/$name.log" >&2
    exit 1
  fi
  end=$(date +%s)
  echo
  echo "$name ccache (load average now $(cut -d' ' -f1-3 /proc/loadavg)):"
  grep -E '^== .* took ' "$WORK/$name.log" | sed 's/^== /  /'
  awk -v wall=$(( end - start )) '/^== total CPU/ {
        printf "  total %d s (%d min %02d s), %.2f CPU min\n", wall, wall / 60, wall % 60, ($4 + $7) / 60 }' \
    "$WORK/$name.log"
  ccache --show-log-stats | grep -E 'Hits|Misses|Uncacheable' | sed 's/^/  ccache /'
}

if [ -z "${QM_CI_WARM:-}" ]; then
  run cold
fi
run warm
echo
echo "ci-time: logs and clones in $WORK (remove when done)"
