#!/usr/bin/env bash
# The player's texts as xgettext finds them: N_("...") and C_("context", "...") in the game's
# sources, with the comments that start "TRANSLATORS:". Writes the template to $1.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$1
find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "$out.files"
xgettext --language=C++ --from-code=UTF-8 --keyword=N_ --keyword=C_:1c,2 --add-comments=TRANSLATORS: \
  --package-name=lumenshot --sort-by-file \
  --files-from="$out.files" -o "$out"
rm -f "$out.files"
sed -i "s/charset=CHARSET/charset=UTF-8/" "$out"
