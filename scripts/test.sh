#!/usr/bin/env bash
# Builds the sanitizer configuration (warnings are errors) and runs the whole test suite headless;
# builds the release configuration and runs its suite but for the real-time whole-track run; builds
# every target with clang (the fuzz preset), then runs each fuzz target for 60 s.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
cmake --preset release
cmake --build --preset release
ctest --preset release
cmake --preset fuzz
cmake --build --preset fuzz
scripts/fuzz.sh 60
