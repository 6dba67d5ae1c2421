#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   ./scripts/test.sh          normal build + suite, then the ASan/UBSan build of the core + suite
#   ./scripts/test.sh --tsan   ThreadSanitizer build of the core tests that exercise threads
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"

stage_start=0
stage() { stage_start=$(date +%s); echo "== $1"; }
stage_done() { echo "== $1 took $(( $(date +%s) - stage_start )) s"; }

./scripts/deps.sh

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
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir build-tsan --output-on-failure -j "$JOBS" -L threads
  stage_done "ThreadSanitizer tests"
  exit 0
fi

stage "build"
mkdir -p build
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$JOBS"
stage_done "build"

stage "tests"
ctest --test-dir build --output-on-failure -j "$JOBS"
stage_done "tests"

stage "sanitizer build (ASan + UBSan)"
mkdir -p build-asan
configure build-asan -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=address -DQM_BUILD_BENCH=OFF
cmake --build build-asan -j "$JOBS"
stage_done "sanitizer build (ASan + UBSan)"

stage "sanitizer tests"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS"
stage_done "sanitizer tests"
