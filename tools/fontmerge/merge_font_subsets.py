#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Miraduoka developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Joins the web-font subsets of one typeface back into a single TrueType font.

The brush face ships as many WOFF files, each holding one block of characters of the same
font. Qt cannot treat them as one family, so the build puts them back together: every glyph
and every character mapping of every subset, the metrics of the first. Usage:

    merge_font_subsets.py OUTPUT.ttf SUBSET.woff...
"""
import sys

from fontTools.ttLib import TTFont, newTable


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    output, subsets = argv[1], sorted(argv[2:])
    base = TTFont(subsets[0])
    base.flavor = None
    glyphs, metrics, mapping = {}, {}, {}
    order = []
    for path in subsets:
        font = TTFont(path)
        if font['head'].unitsPerEm != base['head'].unitsPerEm or 'glyf' not in font:
            sys.exit(f'{path}: not a subset of the same TrueType font')
        glyf, hmtx = font['glyf'], font['hmtx']
        for name in font.getGlyphOrder():
            if name not in glyphs:
                glyphs[name] = glyf[name]
                metrics[name] = hmtx[name]
                order.append(name)
        for code, name in font.getBestCmap().items():
            mapping.setdefault(code, name)

    base.setGlyphOrder(order)
    glyf = base['glyf']
    glyf.glyphOrder = order
    glyf.glyphs = glyphs
    base['hmtx'].metrics = metrics
    # Substitutions and positioning refer to glyph ids of one subset only.
    for tag in ('GSUB', 'GPOS', 'GDEF'):
        if tag in base:
            del base[tag]
    cmap = newTable('cmap')
    cmap.tableVersion = 0
    cmap.tables = []
    from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
    for platform, encoding, fmt in ((3, 1, 4), (3, 10, 12), (0, 3, 4), (0, 4, 12)):
        table = CmapSubtable.newSubtable(fmt)
        table.platformID, table.platEncID, table.language = platform, encoding, 0
        table.cmap = {c: n for c, n in mapping.items() if fmt == 12 or c <= 0xFFFF}
        cmap.tables.append(table)
    base['cmap'] = cmap
    post = base['post']
    post.formatType = 3.0  # no glyph names: they only cost space
    base['maxp'].numGlyphs = len(order)
    base.save(output)

    # Nothing may be lost on the way.
    merged = TTFont(output)
    merged_map = merged.getBestCmap()
    for path in subsets:
        for code in TTFont(path).getBestCmap():
            if code not in merged_map:
                sys.exit(f'{output}: U+{code:04X} of {path} is missing')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
