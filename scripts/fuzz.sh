#!/usr/bin/env bash
# Builds the fuzz preset (clang, sanitizers, libFuzzer) and runs every fuzz target for N seconds
# (default 60) on its seed corpus. Usage: scripts/fuzz.sh [seconds] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_targets
programs=build/fuzz/tests/fuzz
targets=("$@")
if ((${#targets[@]} == 0)); then
  for program in "$programs"/*_fuzz; do targets+=("$(basename "$program")"); done
fi
for name in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$name
  artifacts=build/fuzz/artifacts/$name
  mkdir -p "$corpus" "$artifacts"
  if [ -x "$programs/${name}_seeds" ]; then "$programs/${name}_seeds" "$corpus"; fi
  echo "== $name: ${seconds} s"
  # The readers log every malformed input: keep that in a file and show the summary.
  log=build/fuzz/$name.log
  if ! "$programs/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=6144 \
    -malloc_limit_mb=6144 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" > "$log" 2>&1; then
    tail -n 60 "$log"
    echo "$name failed; its whole output is in $log"
    exit 1
  fi
  grep -E '^(Done|stat::)' "$log" || tail -n 5 "$log"
done
