#!/usr/bin/env bash
# Extracts the player's texts from the sources into po/lumenshot.pot and merges it into every
# language's po/<lang>.po (new texts arrive untranslated; the catalogue test then names them).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/extract-pot.sh po/lumenshot.pot
for lang in $(cat po/LINGUAS); do
  msgmerge --quiet --update --backup=none --no-fuzzy-matching po/"$lang".po po/lumenshot.pot
done
