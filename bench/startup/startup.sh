#!/bin/bash
# What a person waits for when a print dialog opens, as whole processes: printdialog's
# headless open-and-cancel (--front-end none, a script that cancels) next to the bare C
# program that opens the same PPD with libcups (bare_ppd_open) and /bin/true, alternating
# run by run (startup_race), on the sample PPD and on copies with 10 and 100 times its
# options (bench/ppds). printdialog --help is timed beside them for reference.
#
#   bench/startup/startup.sh [BUILD_DIR] [RUNS]
#
# Times are medians over RUNS runs (at least 20), net of /bin/true in the same run, in
# wall time and, for a loaded machine, in CPU time (user and system) too.
# Targets: the headless open-and-cancel at most 2 times the bare program (wall time); its
# peak resident memory at most 2 times the bare program's. Exits 1 when a target is missed.
set -euo pipefail

build=${1:-build}
runs=${2:-25}
src=$(cd "$(dirname "$0")/../.." && pwd)
race=$build/bench/startup/startup_race
bare=$build/bench/startup/bare_ppd_open
dialog=$build/host/printdialog
for tool in "$race" "$bare" "$dialog"; do
  [ -x "$tool" ] || { echo "missing $tool; build startup_race bare_ppd_open printdialog" >&2; exit 1; }
done
[ "$runs" -ge 20 ] || { echo "RUNS must be at least 20" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/startup-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf 'cancel\n' >"$work/cancel.txt"

status=0
printf '%-24s %8s %9s %9s %9s %7s %9s %9s %6s %8s\n' ppd options true_us bare_net dialog_net ratio bare_kB dialog_kB rss cpu_ratio
for ppd in "$src/examples/ppd/Ardenta7110A.ppd" "$build/bench/ppds/Ardenta7110A-x10.ppd" \
           "$build/bench/ppds/Ardenta7110A-x100.ppd"; do
  [ -f "$ppd" ] || { echo "missing $ppd; build bench-ppds" >&2; exit 1; }
  out=$("$race" "$runs" -- true 0 /bin/true -- bare 0 "$bare" "$ppd" \
        -- dialog 1 "$dialog" --front-end none --ppd "$ppd" --script "$work/cancel.txt" \
        -- help 0 "$dialog" --help)
  field() { echo "$out" | awk -v n="$1" -v f="$2" '$1 == n { print $f }'; }
  ratio=$(field dialog 4) rss=$(field dialog 6)
  printf '%-24s %8s %9s %9s %9s %7s %9s %9s %6s %8s   (--help net %s us; CPU net bare %s, dialog %s us)\n' \
    "$(basename "$ppd")" "$(grep -c '^\*\(JCL\)\?OpenUI' "$ppd")" "$(field true 2)" "$(field bare 3)" \
    "$(field dialog 3)" "$ratio" "$(field bare 5)" "$(field dialog 5)" "$rss" "$(field dialog 9)" "$(field help 3)" \
    "$(field bare 8)" "$(field dialog 8)"
  awk -v r="$ratio" 'BEGIN { exit !(r <= 2) }' || { echo "  time above 2x the bare program"; status=1; }
  awk -v r="$rss" 'BEGIN { exit !(r <= 2) }' || { echo "  peak memory above 2x the bare program"; status=1; }
done
exit $status
