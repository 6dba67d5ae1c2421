#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for SECONDS
# on a copy of its seed corpus in fuzz/out/<name>; crash inputs land in
# fuzz/out/<name>.crashes/. Exits non-zero when any target found a crash.
#   ./scripts/fuzz.sh SECONDS [target...]    targets as named in fuzz/corpus/ (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [target...]" >&2
  exit 2
fi
RUN_SECONDS=$1
shift

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    targets+=("$(basename "$source" _fuzz.cpp)")
  done
fi
for name in "${targets[@]}"; do
  [ -f "fuzz/${name}_fuzz.cpp" ] || { echo "no fuzz target: $name" >&2; exit 2; }
done

CC=clang CXX=clang++ cmake -S "$ROOT" -B build-fuzz -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_BUILD_FUZZ=ON -DQM_SANITIZE=address -DQM_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link > build-fuzz.configure.log 2>&1 \
  || { cat build-fuzz.configure.log; exit 1; }
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzz}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# System libraries keep their caches until exit (fontconfig, for the text targets).
export LSAN_OPTIONS="suppressions=$ROOT/tests/support/lsan.supp"
failed=()
for name in "${targets[@]}"; do
  corpus="fuzz/out/$name"
  crashes="fuzz/out/$name.crashes"
  mkdir -p "$corpus" "$crashes"
  seeds=("fuzz/corpus/$name")
  # Seeds kept elsewhere in the tree (as QM_FUZZ_MORE_SEEDS_* in CMakeLists.txt).
  [ "$name" = gradient ] && seeds+=("resources/grads")
  case "$name" in psd_read | psd_probe) seeds+=("fuzz/corpus/psd_import") ;; esac
  case "$name" in project_info) seeds+=("fuzz/corpus/project_load") ;; esac
  for folder in "${seeds[@]}"; do
    if [ -d "$folder" ]; then
      cp -n "$folder"/* "$corpus"/ 2>/dev/null || true
    fi
  done
  echo "== fuzzing $name for $RUN_SECONDS s"
  if ! "build-fuzz/${name}_fuzz" -max_total_time="$RUN_SECONDS" -print_final_stats=1 \
      -artifact_prefix="$crashes/" "$corpus"; then
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "== crashes in: ${failed[*]} (inputs under fuzz/out/<name>.crashes/)" >&2
  exit 1
fi
echo "== no crashes"
