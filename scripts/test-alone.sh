#!/usr/bin/env bash
# Finds the tests that pass only beside their neighbours, in the order they
# are written, or on a fast machine.
#   ./scripts/test-alone.sh [-s] [-L label] [-R regex] [-E regex] [build folder] [cpu[,cpu...]]
# Every test of every GoogleTest program ctest knows in the build folder
# (default build) runs alone (one --gtest_filter a test), and every ctest test
# of those programs runs with --gtest_shuffle --gtest_repeat=3, each as ctest
# runs it (its environment, working folder and timeout). A run is pinned with
# taskset to one of the given cpus (default the last one, a list such as
# 4,5,6,7 or 9-14 runs as many at once), beside a busy loop on the same cpu,
# so that every test meets a core it shares. -L, -R and -E pick ctest tests
# as ctest's own options do (-L threads for the ThreadSanitizer tree; -R to
# run again what failed); -s makes the shuffled runs only. The sanitizer
# options are those of ./scripts/test.sh unless set. Prints the tests that
# failed alone or shuffled, with their logs under <build folder>/test-alone/,
# and exits non-zero when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

label=""
regex=""
exclude=""
shuffled_only=""
while getopts "sL:R:E:h" option; do
  case $option in
    s) shuffled_only=1 ;;
    L) label=$OPTARG ;;
    R) regex=$OPTARG ;;
    E) exclude=$OPTARG ;;
    *) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
dir=$(realpath "${1:-build}")
cpu_list=${2:-$(( $(nproc) - 1 ))}
[ -f "$dir/CTestTestfile.cmake" ] || { echo "no ctest tests in $dir" >&2; exit 2; }

cpus=()
for part in ${cpu_list//,/ }; do
  if [[ $part =~ ^([0-9]+)-([0-9]+)$ ]]; then
    for ((c = BASH_REMATCH[1]; c <= BASH_REMATCH[2]; c++)); do cpus+=("$c"); done
  elif [[ $part =~ ^[0-9]+$ ]]; then
    cpus+=("$part")
  else
    echo "not a cpu: $part" >&2; exit 2
  fi
done

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1 suppressions=$ROOT/tests/support/tsan.supp}"

out=$dir/test-alone
# One run a build folder: a second would empty the first one's folder of
# jobs, logs and results under it.
exec 8> "$dir/test-alone.lock"
flock -n 8 || { echo "another test-alone run uses $dir" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out/logs" "$out/tmp"
# The processes this run started that still run, one file a process: a
# file goes once its process has been waited for, so that the stop at the
# end never kills a process id the system has since given to another
# program.
running=$out/running
mkdir -p "$running"
stop_started() {
  local file pid
  for file in "$running"/*; do
    [ -f "$file" ] || continue
    read -r pid < "$file" || continue
    kill "$pid" 2> /dev/null || true
  done
}
trap stop_started EXIT
trap 'exit 130' INT TERM

# The jobs, one a line, fields split by \x1e (empty fields survive):
#   kind, ctest name, timeout s, working folder, environment (\x1f-split), program, test
# "shuffle" runs a ctest test as it is (its shard included); "list" asks a
# program, without its shard, for its tests, and stands for one "alone" job a
# test.
ctest_args=(--test-dir "$dir" --show-only=json-v1)
[ -n "$label" ] && ctest_args+=(-L "$label")
[ -n "$regex" ] && ctest_args+=(-R "$regex")
[ -n "$exclude" ] && ctest_args+=(-E "$exclude")
ctest "${ctest_args[@]}" | python3 -c '
import json, sys
programs = {}
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command", [])
    if len(command) != 1:
        continue  # a script, a replay over a corpus or a program under a wrapper
    with open(command[0], "rb") as program:
        if b"gtest_list_tests" not in program.read():
            continue
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    env = props.get("ENVIRONMENT", [])
    fields = ["shuffle", test["name"], str(int(props.get("TIMEOUT", 1500))),
              props.get("WORKING_DIRECTORY", "."), "\x1f".join(env), command[0], ""]
    print("\x1e".join(fields))
    alone_env = [e for e in env if not e.startswith(("GTEST_TOTAL_SHARDS=", "GTEST_SHARD_INDEX="))]
    programs.setdefault(command[0], ["list", test["name"]] + fields[2:5] + [command[0], ""])
    programs[command[0]][4] = "\x1f".join(alone_env)
for fields in programs.values():
    print("\x1e".join(fields))
' > "$out/programs"

split_job() { # job line -> kind name timeout workdir env_list program test
  IFS=$'\x1e' read -r kind name timeout workdir envs program test <<< "$1"
  env_list=()
  [ -n "$envs" ] && IFS=$'\x1f' read -ra env_list <<< "$envs"
  return 0
}

# A program's tests as --gtest_filter names (Suite.Test, Prefix/Suite.Test/0),
# the disabled left out.
list_tests() { # job line
  split_job "$1"
  env -C "$workdir" "${env_list[@]}" "$program" --gtest_list_tests 2> /dev/null | awk '
    /^[^ ]/ { suite = $1; next }
    /^  / { if (suite !~ /^DISABLED_/ && $1 !~ /^DISABLED_/) print suite $1 }'
}

: > "$out/jobs"
while read -r line; do
  split_job "$line"
  tests=$(list_tests "$line") || { echo "$name: could not list its tests" >&2; exit 1; }
  for t in $tests; do
    printf 'alone\x1e%s\x1e%s\x1e%s\x1e%s\x1e%s\x1e%s\n' "$name" "$timeout" "$workdir" "$envs" "$program" "$t"
  done >> "$out/jobs"
done < <([ -n "$shuffled_only" ] || grep "^list" "$out/programs" || true)
grep "^shuffle" "$out/programs" >> "$out/jobs" || true
job_count=$(wc -l < "$out/jobs")
echo "== $(grep -c '^shuffle' "$out/jobs" || true) ctest tests shuffled," \
  "$(grep -c '^alone' "$out/jobs" || true) tests alone, on cpus ${cpus[*]}"

echo 1 > "$out/next"
next_job() { # prints the next job line; fails when none is left
  local n
  {
    flock 9
    n=$(cat "$out/next")
    echo $((n + 1)) > "$out/next"
  } 9> "$out/lock"
  [ "$n" -le "$job_count" ] && sed -n "${n}p" "$out/jobs"
}

# Runs one job on the cpu; on a failure appends a line to the worker's
# results: the kind, the ctest name, the tests that failed and the log.
run_job() { # cpu job line
  local cpu=$1 log status=0 timeout_s failed arguments
  split_job "$2"
  if [ "$kind" = alone ]; then
    log=$out/logs/$(echo "$name.$test" | tr '/' '_').log
    arguments=(--gtest_filter="$test")
    timeout_s=$timeout
  else
    log=$out/logs/$name.shuffled.log
    arguments=(--gtest_shuffle --gtest_repeat=3)
    timeout_s=$((3 * timeout))
  fi
  # The shards of a program and its alone runs go side by side: each its
  # own temporary folder.
  local tmp=$out/tmp/$cpu
  rm -rf "$tmp"
  mkdir -p "$tmp"
  env -C "$workdir" "${env_list[@]}" TMPDIR="$tmp" \
    taskset -c "$cpu" timeout -k 10 "$timeout_s" "$program" "${arguments[@]}" > "$log" 2>&1 &
  local run=$!
  echo "$run" > "$running/run.$cpu"
  wait "$run" || status=$?
  rm -f "$running/run.$cpu"
  if [ "$status" -eq 0 ]; then
    rm -f "$log"
    return 0
  fi
  failed=$(sed -n 's/^\[  FAILED  \] \([^ ,]*\).*/\1/p' "$log" | grep -v '^[0-9]*$' | sort -u | tr '\n' ' ' || true)
  if [ -z "$failed" ]; then
    # A crash, an abort by a sanitizer or the timeout: the test that began last.
    failed="$(sed -n 's/^\[ RUN      \] //p' "$log" | tail -1) (exit $status)"
  fi
  printf '%s\t%s\t%s\t%s\n' "$kind" "$name" "$failed" "${log#"$ROOT"/}" >> "$out/results.$cpu"
  echo "FAILED $kind: $name: $failed"
}

worker() { # cpu
  local cpu=$1 job busy
  taskset -c "$cpu" sh -c 'while :; do :; done' &
  busy=$!
  echo "$busy" > "$running/busy.$cpu"
  while job=$(next_job); do
    run_job "$cpu" "$job"
  done
  kill "$busy" 2> /dev/null || true
  wait "$busy" 2> /dev/null || true
  rm -f "$running/busy.$cpu"
}

start=$(date +%s)
workers=()
for cpu in "${cpus[@]}"; do
  : > "$out/results.$cpu"
  worker "$cpu" &
  workers+=($!)
  echo $! > "$running/worker.$cpu"
done
wait "${workers[@]}" || true
rm -f "$running"/worker.*

cat "$out"/results.* > "$out/results"
echo "== $job_count runs took $(( $(date +%s) - start )) s"
if [ -s "$out/results" ]; then
  echo "== failed alone or shuffled (kind, ctest test, tests, log):"
  sort "$out/results"
  exit 1
fi
echo "== every test passed alone and shuffled"
