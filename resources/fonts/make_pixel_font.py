#!/usr/bin/env python3
"""Writes the client's bitmap font: pixel.fnt and its page pixel.png, a 5 x 7 dot font drawn four
pixels to the dot (white on transparent), upper-case letters, digits and a little punctuation."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from pngwrite import png  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))

# Seven rows of five dots per glyph, "#" inked.
DOTS = {
    "A": ".###. #...# #...# ##### #...# #...# #...#", "B": "####. #...# #...# ####. #...# #...# ####.",
    "C": ".###. #...# #.... #.... #.... #...# .###.", "D": "####. #...# #...# #...# #...# #...# ####.",
    "E": "##### #.... #.... ####. #.... #.... #####", "F": "##### #.... #.... ####. #.... #.... #....",
    "G": ".###. #...# #.... #.### #...# #...# .####", "H": "#...# #...# #...# ##### #...# #...# #...#",
    "I": ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.", "J": "..### ...#. ...#. ...#. ...#. #..#. .##..",
    "K": "#...# #..#. #.#.. ##... #.#.. #..#. #...#", "L": "#.... #.... #.... #.... #.... #.... #####",
    "M": "#...# ##.## #.#.# #.#.# #...# #...# #...#", "N": "#...# #...# ##..# #.#.# #..## #...# #...#",
    "O": ".###. #...# #...# #...# #...# #...# .###.", "P": "####. #...# #...# ####. #.... #.... #....",
    "Q": ".###. #...# #...# #...# #.#.# #..#. .##.#", "R": "####. #...# #...# ####. #.#.. #..#. #...#",
    "S": ".#### #.... #.... .###. ....# ....# ####.", "T": "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    "U": "#...# #...# #...# #...# #...# #...# .###.", "V": "#...# #...# #...# #...# #...# .#.#. ..#..",
    "W": "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.", "X": "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
    "Y": "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..", "Z": "##### ....# ...#. ..#.. .#... #.... #####",
    "0": ".###. #...# #..## #.#.# ##..# #...# .###.", "1": "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",
    "2": ".###. #...# ....# ...#. ..#.. .#... #####", "3": "####. ....# ....# .###. ....# ....# ####.",
    "4": "...#. ..##. .#.#. #..#. ##### ...#. ...#.", "5": "##### #.... ####. ....# ....# #...# .###.",
    "6": ".###. #.... #.... ####. #...# #...# .###.", "7": "##### ....# ...#. ..#.. .#... .#... .#...",
    "8": ".###. #...# #...# .###. #...# #...# .###.", "9": ".###. #...# #...# .#### ....# ....# .###.",
    ".": "..... ..... ..... ..... ..... ..... ..#..", "!": "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#..",
    "-": "..... ..... ..... .###. ..... ..... .....", " ": "..... ..... ..... ..... ..... ..... .....",
}
DOT = 4
GLYPH_W, GLYPH_H = 5 * DOT, 7 * DOT
CELL_W, CELL_H = 24, 32
PER_ROW = 16
CHARS = sorted(DOTS)
PAGE_W = CELL_W * PER_ROW
PAGE_H = CELL_H * ((len(CHARS) + PER_ROW - 1) // PER_ROW)


def inked(x, y):
    k = (y // CELL_H) * PER_ROW + x // CELL_W
    cx, cy = x % CELL_W, y % CELL_H
    if k >= len(CHARS) or cx >= GLYPH_W or cy >= GLYPH_H:
        return False
    return DOTS[CHARS[k]].split()[cy // DOT][cx // DOT] == "#"


def write_png(path, width, height):
    with open(path, "wb") as f:
        f.write(png(width, height, lambda x, y: (255, 255, 255, 255) if inked(x, y) else (0, 0, 0, 0)))


write_png(os.path.join(here, "pixel.png"), PAGE_W, PAGE_H)
lines = ['info face="Pixel" size=32 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=1 '
         'padding=0,0,0,0 spacing=0,0',
         "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (CELL_H + 4, GLYPH_H, PAGE_W, PAGE_H),
         'page id=0 file="pixel.png"',
         "chars count=%d" % len(CHARS)]
for k, ch in enumerate(CHARS):
    w, h = (0, 0) if ch == " " else (GLYPH_W, GLYPH_H)
    lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=0 yoffset=4 xadvance=%d page=0 chnl=15"
                 % (ord(ch), (k % PER_ROW) * CELL_W, (k // PER_ROW) * CELL_H, w, h, GLYPH_W + DOT))
with open(os.path.join(here, "pixel.fnt"), "w") as f:
    f.write("\n".join(lines) + "\n")
