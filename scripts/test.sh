#!/usr/bin/env bash
# Builds the sanitizer configuration (warnings are errors), runs the whole test suite headless,
# then runs each fuzz target for 60 s.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
scripts/fuzz.sh 60
