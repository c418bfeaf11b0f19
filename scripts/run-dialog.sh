#!/usr/bin/env bash
# Sets everything up, builds, and opens the print dialog on the bundled sample printer
# (examples/ppd/Ardenta7110.ppd) with the sample document.
#
# With a display the dialog opens for a person; Print writes the ticket into the output
# folder and prints the equivalent lp line. Without a display it runs on Qt's offscreen
# platform, plays examples/scripts/sample-job.txt, and writes a screenshot of each pane,
# the dialog as it closed and the ticket into the output folder.
#
#   scripts/run-dialog.sh [OUTPUT-FOLDER]     (default: a new folder under /tmp)
# Environment: ARD_BUILD_DIR (default build), ARD_PPD, ARD_DOCUMENT.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
[ -f scripts/bootstrap.sh ] && bash scripts/bootstrap.sh

build=${ARD_BUILD_DIR:-build}
case "$build" in /*) ;; *) build=$root/$build ;; esac
ppd=${ARD_PPD:-$root/examples/ppd/Ardenta7110.ppd}
document=${ARD_DOCUMENT:-$root/examples/documents/sample.pdf}
out=${1:-$(mktemp -d "${TMPDIR:-/tmp}/printdialog-run.XXXXXX")}
mkdir -p "$out"
out=$(cd "$out" && pwd)

echo "== building printdialog in $build"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -C "$build" printdialog >/dev/null

program=$build/host/printdialog
common=(--ppd "$ppd" --plugins "$build/bundles" --ticket-out "$out/ticket.plist" --lp)
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "== opening the print dialog"
  status=0
  (cd "$out" && "$program" "${common[@]}" --front-end qt "$document") || status=$?
else
  echo "== no display: running the sample job offscreen"
  status=0
  (cd "$out" && QT_QPA_PLATFORM=offscreen "$program" "${common[@]}" --front-end qt \
      --script "$root/examples/scripts/sample-job.txt" --screenshot "$out/dialog.png" "$document") || status=$?
fi
case $status in
  0) echo "== printed: the ticket is $out/ticket.plist; screenshots and output are in $out" ;;
  1) echo "== cancelled: nothing was written" ;;
  *) echo "== printdialog failed with status $status" >&2 ;;
esac
exit "$status"
