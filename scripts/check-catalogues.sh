#!/usr/bin/env bash
# Every language covers every text: the template in po/ is what the sources hold now (both
# ways), and each po/<lang>.po compiles with msgfmt --check and translates every entry (a
# fuzzy or empty one counts as missing).
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
./scripts/extract-pot.sh "$tmp/now.pot"
status=0
if ! msgcmp --use-untranslated po/lumenshot.pot "$tmp/now.pot" || ! msgcmp --use-untranslated "$tmp/now.pot" po/lumenshot.pot; then
  echo "po/lumenshot.pot is not what the sources hold: run scripts/update-po.sh" >&2
  status=1
fi
for lang in $(cat po/LINGUAS); do
  msgfmt --check -o /dev/null "po/$lang.po" || { echo "po/$lang.po does not compile" >&2; status=1; }
  msgcmp "po/$lang.po" "$tmp/now.pot" || { echo "po/$lang.po leaves texts untranslated" >&2; status=1; }
done
exit $status
