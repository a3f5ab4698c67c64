#!/usr/bin/env bash
# Builds the release configuration with its data and plays the demo from the source root.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
exec build/release/halvane
