#!/bin/bash
# Makes the seed corpus of fuzz_fontsubset in OUTDIR (scripts/run-fuzzers.sh calls it): the
# fonts of fuzz_type42's seeds (fixture fonts, the smallest installed TrueType fonts and
# truncated copies), each behind a glyph list: a count byte, then 16-bit little-endian glyph
# IDs (none; the first four; two, one of them past any small font's end).
#   fuzz/fontsubset/make-corpus.sh OUTDIR
set -euo pipefail
out=${1:?usage: make-corpus.sh OUTDIR}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
fonts=$(mktemp -d)
trap 'rm -rf "$fonts"' EXIT
"$here/../type42/make-corpus.sh" "$fonts" >/dev/null

lists=('\x00' '\x04\x00\x00\x01\x00\x02\x00\x03\x00' '\x02\x05\x00\xff\xff')
for f in "$fonts"/*; do
  n=0
  for list in "${lists[@]}"; do
    { printf '%b' "$list"; cat "$f"; } > "$out/$(basename "$f").list$n"
    n=$((n + 1))
  done
done
echo "$(ls "$out" | wc -l) seeds in $out"
