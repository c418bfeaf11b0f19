#!/bin/bash
# Whole-process comparison of ttf2t42 with ttftotype42 (lcdf-typetools) on the same
# fonts in one run, then the converter's in-process throughput and heap peak.
#
#   bench/type42/compare.sh [BUILD_DIR] [RUNS]
#
# Both tools write their program to a file in /dev/shm. Times are medians over RUNS
# runs started with posix_spawn (spawn_time); "floor" is the time of a process that does
# nothing (/bin/true), which no converter can go below. Peak memory is the maximum
# resident set size reported by /usr/bin/time -v.
# Targets: ttf2t42 at least 10 times faster per font, at least 400 MB/s in-process,
# peak memory at most 3 times the output size.
set -euo pipefail

build=${1:-build-type42}
runs=${2:-30}
ttf2t42=$build/tools/ttf2t42/ttf2t42
spawn=$build/bench/type42/spawn_time
inproc=$build/bench/type42/type42_bench
theirs=$(command -v ttftotype42) || { echo "ttftotype42 not installed (lcdf-typetools)" >&2; exit 1; }
for tool in "$ttf2t42" "$spawn" "$inproc"; do
  [ -x "$tool" ] || { echo "missing $tool; build ttf2t42 spawn_time type42_bench" >&2; exit 1; }
done

work=$(mktemp -d /dev/shm/type42-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT

fontPath() { find /usr/share/fonts -name "$1" -print -quit; }
median() { echo "$1" | awk '{print $2}'; }
cpu() { echo "$1" | awk '{print $5}'; }
peakKb() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {print $2}'; }

floor=$("$spawn" "$runs" -- /bin/true)
printf 'process floor (/bin/true): %s us wall, %s us cpu\n\n' "$(median "$floor")" "$(cpu "$floor")"
printf '%-34s %9s %10s %10s %7s %7s %9s %9s %9s %6s\n' font size_kB ours_us theirs_us ratio cpu_rat MB/s ours_pkB out_kB pk/out
status=0
for name in DejaVuSans.ttf LiberationSans-Regular.ttf NotoSansSignWriting-Regular.ttf; do
  font=$(fontPath "$name")
  [ -n "$font" ] || { echo "$name not installed" >&2; status=1; continue; }
  ours=$("$spawn" "$runs" -o "$work/ours.t42" -- "$ttf2t42" "$font")
  them=$("$spawn" "$runs" -- "$theirs" "$font" "$work/theirs.t42")
  size=$(stat -c %s "$font")
  out=$(stat -c %s "$work/ours.t42")
  peak=$(peakKb "$ttf2t42" "$font")
  read -r ratio cpuRatio mbs peakRatio < <(awk -v o="$(median "$ours")" -v t="$(median "$them")" \
      -v oc="$(cpu "$ours")" -v tc="$(cpu "$them")" -v s="$size" -v p="$peak" -v out="$out" \
      'BEGIN { printf "%.1f %.1f %.0f %.2f\n", t / o, (oc > 0 ? tc / oc : 0), s / o, p * 1024 / out }')
  printf '%-34s %9d %10s %10s %7s %7s %9s %9s %9d %6s\n' "$name" $((size / 1024)) "$(median "$ours")" \
      "$(median "$them")" "$ratio" "$cpuRatio" "$mbs" "$peak" $((out / 1024)) "$peakRatio"
  awk -v r="$ratio" 'BEGIN { exit !(r >= 10) }' || { echo "  below 10x: $name"; status=1; }
  awk -v r="$peakRatio" 'BEGIN { exit !(r <= 3) }' || { echo "  peak above 3x output: $name"; status=1; }
done
echo "(theirs peak kB: $(for n in DejaVuSans.ttf LiberationSans-Regular.ttf NotoSansSignWriting-Regular.ttf; do
  printf '%s ' "$(peakKb "$theirs" "$(fontPath "$n")" "$work/theirs.t42")"; done))"

echo
echo "In-process (Google Benchmark, medians of 5):"
"$inproc" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  awk '/_median/ {
    name = $1; sub(/_median$/, "", name); rate = ""; peak = ""
    for (i = 1; i <= NF; i++) {
      if ($i ~ /^bytes_per_second=/) { rate = $i; sub(/bytes_per_second=/, "", rate) }
      if ($i ~ /^peak_per_output=/) { peak = $i; sub(/peak_per_output=/, "", peak) }
    }
    printf "  %-40s %12s", name, rate; if (peak != "") printf "   heap peak %s x output", peak; printf "\n"
  }'
exit $status
