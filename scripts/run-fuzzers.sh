#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, each on a copy of its seed
# corpus (fuzz/<name>/corpus or the folder its make-corpus script fills).
set -euo pipefail
build=$1
seconds=${2:-30}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
status=0
for dir in "$root"/fuzz/*/; do
  name=$(basename "$dir")
  exe=$(find "$build/fuzz/$name" -maxdepth 1 -type f -executable -name 'fuzz_*' 2>/dev/null | head -n 1)
  [ -n "$exe" ] || continue
  corpus=$(mktemp -d)
  [ -d "$dir/corpus" ] && cp -r "$dir/corpus/." "$corpus/"
  [ -x "$dir/make-corpus.sh" ] && "$dir/make-corpus.sh" "$corpus" >/dev/null 2>&1 || true
  echo "fuzz $name: ${seconds}s"
  if ! "$exe" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" >"$corpus.log" 2>&1; then
    echo "fuzz $name FAILED:"; tail -40 "$corpus.log"; status=1
  fi
  rm -rf "$corpus" "$corpus.log"
done
exit $status
