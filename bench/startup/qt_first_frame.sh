#!/bin/bash
# The first frame of the Qt print dialog: process start to the first paint of its window
# on Qt's offscreen platform, for printdialog --front-end qt on a CUPS queue and for a
# minimal Qt program that shows Qt's own print dialog for the same queue
# (minimal_print_dialog), as whole processes alternating run by run (startup_race). Both
# run with first_paint_probe preloaded, which ends a process once its window painted.
# The queue is the private scheduler's of scripts/cupsd-test.sh (started here when
# CUPS_SERVER and ARD_CUPS_QUEUE are not set).
#
#   bench/startup/qt_first_frame.sh [BUILD_DIR] [RUNS]
#
# Prints the medians (process start to exit) and their ratio, and the ratio of the
# processes' CPU times (user and system) for a loaded machine. Targets: printdialog's first
# frame at most 1.5 times the minimal program's, and at most its time (ratio 1). Exits 1
# when the ratio is above 1.5.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-21}
src=$(cd "$(dirname "$0")/../.." && pwd)
race=$build/bench/startup/startup_race
minimal=$build/bench/startup/minimal_print_dialog
probe=$build/bench/startup/libfirst_paint_probe.so
dialog=$build/host/printdialog
for tool in "$race" "$minimal" "$probe" "$dialog"; do
  [ -e "$tool" ] || { echo "missing $tool; build startup_race minimal_print_dialog first_paint_probe printdialog" >&2; exit 1; }
done
[ "$runs" -ge 20 ] || { echo "RUNS must be at least 20" >&2; exit 1; }

if [ -z "${CUPS_SERVER:-}" ] || [ -z "${ARD_CUPS_QUEUE:-}" ]; then
  eval "$("$src/scripts/cupsd-test.sh" start)"
  trap '"$src/scripts/cupsd-test.sh" stop >/dev/null 2>&1 || true' EXIT
fi
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/first-frame.XXXXXX")}

out=$("$race" "$runs" -- true 0 /usr/bin/env /bin/true \
      -- minimal 0 /usr/bin/env LD_PRELOAD="$probe" "$minimal" "$ARD_CUPS_QUEUE" \
      -- dialog 0 /usr/bin/env LD_PRELOAD="$probe" "$dialog" --front-end qt --printer "$ARD_CUPS_QUEUE" \
         --plugins "$build/bundles")
field() { echo "$out" | awk -v n="$1" -v f="$2" '$1 == n { print $f }'; }
minimal_us=$(field minimal 2) dialog_us=$(field dialog 2)
ratio=$(awk -v d="$dialog_us" -v m="$minimal_us" 'BEGIN { printf "%.2f", d / m }')
cpu_ratio=$(awk -v d="$(field dialog 7)" -v m="$(field minimal 7)" 'BEGIN { printf "%.2f", d / m }')
printf '%-10s %12s %12s %8s %10s %10s %10s\n' queue minimal_us dialog_us ratio minimal_kB dialog_kB cpu_ratio
printf '%-10s %12s %12s %8s %10s %10s %10s   (net of /bin/true: %s / %s us)\n' "$ARD_CUPS_QUEUE" "$minimal_us" \
  "$dialog_us" "$ratio" "$(field minimal 5)" "$(field dialog 5)" "$cpu_ratio" "$(field minimal 3)" "$(field dialog 3)"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1) }' || echo "  first frame later than the minimal program's"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.5) }' || { echo "  first frame above 1.5x the minimal program's"; exit 1; }
