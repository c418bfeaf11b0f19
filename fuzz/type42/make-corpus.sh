#!/bin/bash
# Makes the seed corpus of fuzz_type42 in OUTDIR (scripts/run-fuzzers.sh calls it): the
# project's fixture fonts, the smallest installed TrueType fonts, and truncated copies
# of each (cut inside the directory, inside the tables, and just before the end).
#   fuzz/type42/make-corpus.sh OUTDIR
set -euo pipefail
out=${1:?usage: make-corpus.sh OUTDIR}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"

fonts=("$here"/../../tests/watermark/fixtures/*.ttf)
while IFS= read -r f; do fonts+=("$f"); done < <(
  find /usr/share/fonts -name '*.ttf' -size -24k -printf '%s %p\n' | sort -n | head -6 | cut -d' ' -f2-)

for f in "${fonts[@]}"; do
  base=$(basename "$f" .ttf)
  size=$(stat -c %s "$f")
  cp "$f" "$out/$base.ttf"
  for cut in 12 40 200 $((size / 3)) $((size / 2)) $((size - 4)); do
    [ "$cut" -gt 0 ] && [ "$cut" -lt "$size" ] && head -c "$cut" "$f" > "$out/$base.cut$cut"
  done
done
echo "$(ls "$out" | wc -l) seeds in $out"
