#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
mkdir -p build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > build.configure.log 2>&1 || { cat build.configure.log; exit 1; }
cmake --build build -j "$(nproc)"
if [ -x build/quillmoss ]; then
  exec build/quillmoss "$@"
fi
echo "Built the engine, its tests and benchmarks. The application window is not built yet, so there is nothing to start."
