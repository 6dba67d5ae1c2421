#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   ./scripts/test.sh          normal build + suite (the ASan/UBSan build of the core runs beside
#                              the suite), then the sanitizer suite
#   ./scripts/test.sh --tsan   ThreadSanitizer build of the core tests that exercise threads
# Each stage ends with its wall time and the CPU time of everything it ran.
# The build keys ccache on paths relative to this folder (see CMakeLists.txt),
# so a fresh clone elsewhere reuses what this one compiled.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"

stage_start=0
stage_cpu=0
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
children_cpu=0
read_children_cpu() { # children_cpu = user + system ms of every finished child so far
  # The builtin runs in this shell only when not in a pipe or $(...).
  times > "$times_file"
  children_cpu=$(tail -1 "$times_file" | awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] } printf "%d", t * 1000 }')
}
stage() { stage_start=$(date +%s); read_children_cpu; stage_cpu=$children_cpu; echo "== $1"; }
stage_done() {
  read_children_cpu
  echo "== $1 took $(( $(date +%s) - stage_start )) s," \
    "$(awk -v ms=$(( children_cpu - stage_cpu )) 'BEGIN { printf "%.2f", ms / 60000 }') CPU min"
}

./scripts/deps.sh

# The includes of the engine and of the window code against the order of
# their folders: seconds, so first.
stage "engine and window layers"
python3 scripts/check_layers.py
stage_done "engine and window layers"

configure() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
}

if [ "${1:-}" = "--tsan" ]; then
  stage "ThreadSanitizer build"
  mkdir -p build-tsan
  configure build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_SANITIZE=thread -DQM_BUILD_BENCH=OFF
  cmake --build build-tsan -j "$JOBS"
  stage_done "ThreadSanitizer build"
  stage "ThreadSanitizer tests"
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$ROOT/tests/support/tsan.supp" \
    ctest --test-dir build-tsan --output-on-failure -j "$JOBS" -L threads
  stage_done "ThreadSanitizer tests"
  exit 0
fi

stage "build"
mkdir -p build
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$JOBS"
stage_done "build"

# The core, its tests and the fuzz replays of its readers: no windows, no
# benchmarks, no header check. Asserts on, lightly optimised: at -O1 the
# sanitizers still catch what they catch at -O0, and the suite runs about
# twice as fast.
# This tree builds at the lowest priority while the normal suite runs: the
# suite leaves the cores idle now and then (tests waiting on timers, the last
# programs running alone), and the build takes up that slack.
build_sanitizer_tree() {
  times_file=$(mktemp) # the stage clock of this background shell
  stage "sanitizer build (ASan + UBSan), beside the tests"
  mkdir -p build-asan
  configure build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
    -DQM_SANITIZE=address -DQM_BUILD_BENCH=OFF -DQM_BUILD_UI=OFF
  cmake --build build-asan -j "$JOBS"
  stage_done "sanitizer build (ASan + UBSan)"
  rm -f "$times_file"
}
( renice -n 19 -p $BASHPID > /dev/null; build_sanitizer_tree ) > build-asan.build.log 2>&1 &
sanitizer_build=$!
# A failing normal suite still lets the background build finish, so that
# nothing is left writing into the tree.
trap 'wait $sanitizer_build 2> /dev/null || true; rm -f "$times_file"' EXIT

stage "tests"
ctest --test-dir build --output-on-failure -j "$JOBS"
stage_done "tests"

# The suite is done, so the sanitizer build goes back to the normal priority
# (where the system allows it: lowering a nice value takes root), lest other
# work on the machine starve it while this script waits for it.
raise_priority() { # pid: renices it and its descendants
  local child
  renice -n 0 -p "$1" > /dev/null 2>&1 || return 0
  for child in $(ps -o pid= --ppid "$1"); do raise_priority "$child"; done
}
raise_priority $sanitizer_build

waited=$(date +%s)
sanitizer_build_status=0
wait $sanitizer_build || sanitizer_build_status=$?
cat build-asan.build.log
echo "== waiting for the sanitizer build took $(( $(date +%s) - waited )) s"
if [ "$sanitizer_build_status" -ne 0 ]; then
  exit "$sanitizer_build_status"
fi

stage "sanitizer tests"
# The leak checker of Debian 12's compiler loses track of a thread's dynamic
# TLS once the loaded Qt image plugins have grown it, and its tracer then
# crashes at exit ("Tracer caught signal 11", a DTLS range of garbage);
# without the interception it scans what it can see and reports leaks alike.
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS"
stage_done "sanitizer tests"
