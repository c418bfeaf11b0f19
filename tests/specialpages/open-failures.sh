#!/usr/bin/env bash
# The Special Pages panel's Open with its interface file missing, unreadable or damaged:
# each failure writes its own line, to standard error (never into the --lp line on
# standard output), and the dialog still prints.
#   open-failures.sh PRINTDIALOG SOURCE_DIR BUNDLE_DIR
set -uo pipefail
program=$1 src=$2 bundles=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/special-pages-open.XXXXXX")
trap 'rm -rf "$work"' EXIT
cat >"$work/script.txt" <<'SCRIPT'
pane key:"Trellan"
choose Tshl:16 title key:"SpecialPagesTitle"
expect TPDE:1100 absent
print
SCRIPT

failed=0
# case name | what is done to the copy's SpecialPages.xml ($xml) | the one "!!" line Open writes
while IFS='|' read -r name edit line; do
  rm -rf "$work/plugins" && mkdir "$work/plugins"
  cp -r "$bundles/Trellan.plugin" "$work/plugins/"
  xml=$work/plugins/Trellan.plugin/Contents/Resources/en.lproj/SpecialPages.xml
  eval "$edit"
  cmp -s "$xml" "$bundles/Trellan.plugin/Contents/Resources/en.lproj/SpecialPages.xml" &&
    { echo "FAIL $name: the edit changed nothing"; failed=1; continue; }
  "$program" --ppd "$src/examples/ppd/Ardenta7110A.ppd" --plugins "$work/plugins" --lp \
    --script "$work/script.txt" >"$work/stdout" 2>"$work/stderr"
  status=$?
  [ "$status" -eq 0 ] || { echo "FAIL $name: exit status $status"; cat "$work/stderr"; failed=1; }
  [ "$(grep '^!!' "$work/stderr" | sort -u)" = "$line" ] ||
    { echo "FAIL $name: stderr's failure lines are not just: $line"; cat "$work/stderr"; failed=1; }
  grep -q '^!!' "$work/stdout" && { echo "FAIL $name: a failure line on stdout"; failed=1; }
  grep -q '^lp -d ' "$work/stdout" || { echo "FAIL $name: no lp line"; cat "$work/stdout"; failed=1; }
done <<'CASES'
interface file missing|rm "$xml"|!! Failed to load nib from bundle.
interface file unreadable|printf '<interface>\n  <window name="SpecialPages"' >"$xml"|!! Failed to load nib from bundle.
window missing|sed -i 's/<window name="SpecialPages"/<window name="SpecialPagesGone"/' "$xml"|!! Failed to create window from nib.
pane missing|sed -i '/<window name="SpecialPages"/,/<\/window>/s/id="TPDE:1" /id="TPDE:9" /' "$xml"|!! Failed to get user pane control reference.
CASES
exit $failed
