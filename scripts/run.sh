#!/usr/bin/env bash
# Builds the program alone (the tests and benchmarks are left to
# scripts/test.sh) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target lumareth
exec ./build/lumareth "$@"
