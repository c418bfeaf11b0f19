#!/usr/bin/env bash
# Whole-process checks of printdialog with the probe library preloaded (probe/ProcessProbe.c):
#   process-probe.sh PROGRAM PROBE SRC ppd-opens     one headless dialog opens its PPD once
#   process-probe.sh PROGRAM PROBE SRC headless-maps neither --help nor a headless dialog maps
#                                                    a Qt library or the Qt front-end module,
#                                                    and neither --help nor a dialog opened
#                                                    and cancelled maps a drawing library,
#                                                    ICU, SQLite or the phone-number module
set -uo pipefail
program=$1 probe=$2 SRC=$3 check=$4
OUT=$(mktemp -d "${TMPDIR:-/tmp}/printdialog-probe.XXXXXX")
trap 'rm -rf "$OUT"' EXIT
ppd=$SRC/examples/ppd/Ardenta7110A.ppd
printf 'pane "Summary"\ncancel\n' >"$OUT/cancel.txt"
printf 'cancel\n' >"$OUT/open-cancel.txt"

failed=0
report() { echo "FAIL: $*"; failed=1; }
# run NAME ARGS...: runs the program with the probe; the report lands in $OUT/NAME.
run() {
  local name=$1; shift
  ARD_PROBE_FILE=$ppd ARD_PROBE_REPORT=$OUT/$name LD_PRELOAD=$probe "$program" "$@" >"$OUT/$name.out" 2>&1
  local status=$?
  [ -s "$OUT/$name" ] || report "$name: the probe wrote no report (status $status)"
  return $status
}
headless=(--front-end none --ppd "$ppd" --script "$OUT/cancel.txt")

case $check in
ppd-opens)
  run headless "${headless[@]}"
  opens=$(sed -n 's/^opens //p' "$OUT/headless")
  [ "$opens" = 1 ] || report "the PPD was opened ${opens:-?} times in one dialog, expected once"
  ;;
headless-maps)
  run help --help || report "--help failed"
  run headless "${headless[@]}"
  run open-cancel --front-end none --ppd "$ppd" --script "$OUT/open-cancel.txt"
  for name in help headless open-cancel; do
    # A check that cannot see the map would pass for anything: the program itself must be in it.
    grep -q "/$(basename "$program")\$" "$OUT/$name" || report "$name: the map does not show the program"
    if grep -E 'libQt6|printdialog-qt' "$OUT/$name" >"$OUT/$name.qt"; then
      report "$name maps Qt or the front-end module:"; sort -u -k6 "$OUT/$name.qt" | awk '{print "  " $6}'
    fi
  done
  # The drawing libraries are loaded on first use: printing the help draws nothing, and
  # neither does a dialog that is opened and cancelled without being shown (no text is
  # measured, no picture decoded). Nor does it normalise a fax number (the phone-number
  # module and what it needs), format or parse a number, sort names (ICU) or open the
  # address book (SQLite).
  for name in help open-cancel; do
    if grep -E 'lib(cairo|pango|gdk_pixbuf|poppler|harfbuzz|freetype|fontconfig|openjp2|glib-2|gobject-2|phonenumber|protobuf|icu[a-z]*|sqlite3)|PhoneNumbers\.so' \
         "$OUT/$name" >"$OUT/$name.drawing"; then
      report "$name maps libraries it does not use:"; sort -u -k6 "$OUT/$name.drawing" | awk '{print "  " $6}'
    fi
  done
  ;;
*) report "unknown check $check" ;;
esac
if [ "$failed" -ne 0 ]; then
  for f in "$OUT"/*.out; do echo "--- $(basename "$f")"; cat "$f"; done
  exit 1
fi
echo "ok: $check"
