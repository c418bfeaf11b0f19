#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time, as many at once as there
# are cores. For fuzz/<name>/ a target starts from fuzz/<name>/corpus, from what
# fuzz/<name>/make-corpus.sh writes into a folder, and from the folders listed in
# fuzz/<name>/seeds (one path per line, relative to the repository); a *.dict file is
# passed as its dictionary and lsan.supp as LeakSanitizer suppressions.
# The mutation seed is fixed (ARD_FUZZ_SEED, default 1) so that a run explores the same
# inputs each time, and a slower machine a prefix of them: set another seed, or 0 for a
# random one, to search further. ARD_FUZZ_JOBS limits how many targets run at once
# (default: the number of cores). Every target runs with a 2 GiB RSS limit, so an input
# that makes a parser allocate without bound fails the run.
set -uo pipefail
build=$1
seconds=${2:-30}
seed=${ARD_FUZZ_SEED:-1}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_one() {  # folder executable
  local dir=$1 exe=$2 name corpus log args=()
  name=$(basename "$exe")
  corpus="$work/$name.corpus"
  log="$work/$name.log"
  mkdir -p "$corpus"
  [ -d "$dir/corpus" ] && cp -r "$dir/corpus/." "$corpus/"
  [ -x "$dir/make-corpus.sh" ] && "$dir/make-corpus.sh" "$corpus" >/dev/null 2>&1
  if [ -f "$dir/seeds" ]; then
    while read -r folder; do [ -n "$folder" ] && cp -r "$root/$folder/." "$corpus/" 2>/dev/null; done <"$dir/seeds"
  fi
  for dict in "$dir"/*.dict; do [ -f "$dict" ] && args+=("-dict=$dict"); done
  local lsan="detect_leaks=1"
  [ -f "$dir/lsan.supp" ] && lsan="suppressions=$dir/lsan.supp"
  if LSAN_OPTIONS=$lsan "$exe" -seed="$seed" -max_total_time="$seconds" -rss_limit_mb=2048 \
      -timeout=20 -print_final_stats=1 "${args[@]}" "$corpus" >"$log" 2>&1; then
    echo "fuzz $name: clean ($(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1)," \
      "peak RSS $(grep -o 'stat::peak_rss_mb: *[0-9]*' "$log" | grep -o '[0-9]*$') MB," \
      "corpus $(find "$corpus" -type f | wc -l) files)"
  else
    echo "fuzz $name: FAILED"
    tail -40 "$log"
    return 1
  fi
}

pids=()
status=0
for dir in "$root"/fuzz/*/; do
  name=$(basename "$dir")
  [ -d "$build/fuzz/$name" ] || continue
  while IFS= read -r exe; do
    run_one "$dir" "$exe" > "$work/$(basename "$exe").out" &
    pids+=($!)
    while [ "$(jobs -rp | wc -l)" -ge "${ARD_FUZZ_JOBS:-$(nproc)}" ]; do sleep 1; done
  done < <(find "$build/fuzz/$name" -maxdepth 1 -type f -executable)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$work"/*.out 2>/dev/null
exit $status
