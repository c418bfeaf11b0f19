#!/usr/bin/env bash
# Runs one end-to-end case of printdialog: CASE is a script whose '#@' lines say how.
#   #@ args: ARGS...          arguments before the script ($SRC: the source tree,
#                             $FIXTURES: tests/host/fixtures, $OUT: this run's folder)
#   #@ no-script              run without --script CASE (bad command lines)
#   #@ first: ARGS...         a run of printdialog with ARGS before the case, in the same
#                             preferences folder, that must print (repeatable, in order)
#   #@ env: NAME=VALUE        set for the run (repeatable; an empty VALUE stays set; $OUT in
#                             VALUE is this run's folder, for a store of the case's own,
#                             $FIXTURES the fixtures folder)
#   #@ exit: N                the expected exit status (default 0)
#   #@ stdout: TEXT           standard output must contain TEXT (repeatable)
#   #@ stderr: TEXT           standard error must contain TEXT (repeatable)
#   #@ absent: TEXT           neither output nor any file in the preferences folder (input
#                             history, last-used settings, presets) may contain TEXT (a
#                             secret; repeatable)
#   #@ ticket: TEXT           the written ticket must contain TEXT (repeatable)
#   #@ no-ticket              no ticket may be written
#   #@ stdout-lacks: TEXT     standard output must not contain TEXT (repeatable)
#   #@ stderr-lacks: TEXT     standard error must not contain TEXT (repeatable)
#   #@ ticket-mode: MODE      the written ticket's permissions, in octal (600)
# Every run gets --ticket-out $OUT/ticket.plist unless the case says no-script.
set -uo pipefail
program=$1 SRC=$2 case_file=$3
FIXTURES=$SRC/tests/host/fixtures
OUT=$(mktemp -d "${TMPDIR:-/tmp}/printdialog-case.XXXXXX")
trap 'rm -rf "$OUT"' EXIT
export SRC FIXTURES OUT
# A preferences folder of the run's own (a case may name another with env:), so that the
# last-used settings and presets one case writes never reach another.
export ARD_USER_PREFERENCES_DIR="$OUT/preferences"

directive() { sed -n "s/^#@ $1: \{0,1\}//p" "$case_file"; }
has() { grep -q "^#@ $1\$" "$case_file"; }

# The texts are English unless the case asks for a language.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
args=$(directive args)
expected_exit=$(directive exit); expected_exit=${expected_exit:-0}
while IFS= read -r assignment; do
  assignment=${assignment//\$OUT/$OUT}
  [ -n "$assignment" ] && export "${assignment//\$FIXTURES/$FIXTURES}"
done < <(directive env)
if has no-script; then
  eval "set -- $args"
else
  eval "set -- $args --ticket-out \"$OUT/ticket.plist\" --script \"$case_file\""
fi
while IFS= read -r first; do
  [ -z "$first" ] && continue
  if ! (eval "set -- $first"; "$program" "$@" >"$OUT/first.out" 2>&1); then
    echo "FAIL: the run before the case did not print: $first"; cat "$OUT/first.out"; exit 1
  fi
  cat "$OUT/first.out" >>"$OUT/first.all"
done < <(directive first)
"$program" "$@" >"$OUT/stdout" 2>"$OUT/stderr"
status=$?

failed=0
report() { echo "FAIL: $*"; failed=1; }
[ "$status" -eq "$expected_exit" ] || report "exit status $status, expected $expected_exit"
while IFS= read -r want; do
  [ -z "$want" ] || grep -qF -- "$want" "$OUT/stdout" || report "stdout lacks: $want"
done < <(directive stdout)
while IFS= read -r want; do
  [ -z "$want" ] || grep -qF -- "$want" "$OUT/stderr" || report "stderr lacks: $want"
done < <(directive stderr)
while IFS= read -r want; do
  [ -z "$want" ] || grep -qF -- "$want" "$OUT/ticket.plist" 2>/dev/null || report "ticket lacks: $want"
done < <(directive ticket)
while IFS= read -r secret; do
  [ -z "$secret" ] && continue
  # Every file the run kept in the preferences folder, in its subfolders too.
  while IFS= read -r -d '' f; do
    grep -qF -- "$secret" "$f" && report "${f#$OUT/} shows the secret $secret"
  done < <(find "$OUT/stdout" "$OUT/stderr" "$OUT/first.all" "${ARD_USER_PREFERENCES_DIR:-/nonexistent}" -type f -print0 2>/dev/null)
done < <(directive absent)
if has no-ticket && [ -e "$OUT/ticket.plist" ]; then report "a ticket was written"; fi
while IFS= read -r unwanted; do
  [ -z "$unwanted" ] || ! grep -qF -- "$unwanted" "$OUT/stdout" || report "stdout contains: $unwanted"
done < <(directive stdout-lacks)
while IFS= read -r unwanted; do
  [ -z "$unwanted" ] || ! grep -qF -- "$unwanted" "$OUT/stderr" || report "stderr contains: $unwanted"
done < <(directive stderr-lacks)
mode=$(directive ticket-mode)
if [ -n "$mode" ]; then
  found=$(stat -c %a "$OUT/ticket.plist" 2>/dev/null || echo none)
  [ "$found" = "$mode" ] || report "ticket mode $found, expected $mode"
fi
if [ "$failed" -ne 0 ]; then
  echo "--- command: $program $*"
  echo "--- stdout"; cat "$OUT/stdout"
  echo "--- stderr"; cat "$OUT/stderr"
  exit 1
fi
echo "ok: $(basename "$case_file")"
