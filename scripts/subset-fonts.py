#!/usr/bin/python3
"""Cuts the game's fonts down to the characters its catalogues use.

  subset-fonts.py --po-dir po --out DIR [--dejavu DIR]

Writes LumenshotCJK-<lang>-{Regular,Bold}.otf for ja, zh_CN and ko from Debian's Noto Sans CJK
(each from its own region's face, so shared characters keep their local shapes), and with
--dejavu DIR the two DejaVu faces cut to printable Latin-1 plus every other catalogue's characters
(the browser's copies; the desktop draws with the installed ones).
"""
import argparse
import ast
import pathlib
import sys

from fontTools import subset

NOTO = "/usr/share/fonts/opentype/noto/NotoSansCJK-{}.ttc"
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans{}.ttf"
# Faces of the collection, in Debian's fonts-noto-cjk.
CJK = {"ja": 0, "ko": 1, "zh_CN": 2}
# The settings row names every language in its own words, whatever is spoken.
NATIVE = {"ja": "日本語", "zh_CN": "简体中文", "ko": "한국어", "ru": "РУССКИЙ", "fr": "FRANÇAIS",
          "es": "ESPAÑOL", "pt_BR": "PORTUGUÊS"}


def translations(po):
    """The msgstr texts of a .po file (a small reader: our files are msgfmt-checked)."""
    out, cur, in_str = [], [], False
    for line in po.read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if line.startswith("msgstr"):
            in_str, cur = True, [ast.literal_eval(line[len("msgstr"):].strip())]
        elif line.startswith('"') and in_str:
            cur.append(ast.literal_eval(line))
        else:
            if in_str:
                out.append("".join(cur))
            in_str = False
    if in_str:
        out.append("".join(cur))
    return "".join(out)


def cut(src, number, text, dest):
    options = subset.Options()
    options.font_number = number
    options.hinting = False
    options.layout_features = []
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.notdef_outline = True
    font = subset.load_font(src, options)
    s = subset.Subsetter(options)
    s.populate(text=text)
    s.subset(font)
    dest.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(dest), options)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--po-dir", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--dejavu", metavar="DIR")
    a = ap.parse_args()
    po_dir, out = pathlib.Path(a.po_dir), pathlib.Path(a.out)
    langs = (po_dir / "LINGUAS").read_text().split()
    texts = {l: translations(po_dir / f"{l}.po") + NATIVE.get(l, "") for l in langs}
    for lang, face in CJK.items():
        chars = "".join(sorted(set(texts.get(lang, "") + NATIVE[lang]) - set(map(chr, range(256)))))
        for weight in ("Regular", "Bold"):
            cut(NOTO.format(weight), face, chars, out / f"LumenshotCJK-{lang}-{weight}.otf")
    if a.dejavu:
        latin = "".join(map(chr, range(32, 127))) + "".join(map(chr, range(160, 256)))
        rest = "".join(t for l, t in texts.items() if l not in CJK) + "".join(NATIVE.values())
        chars = "".join(sorted(set(latin + rest)))
        for weight in ("", "-Bold"):
            cut(DEJAVU.format(weight), 0, chars, pathlib.Path(a.dejavu) / f"DejaVuSans{weight}.ttf")
    return 0


if __name__ == "__main__":
    sys.exit(main())
