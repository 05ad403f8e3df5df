#!/usr/bin/env python3
"""Writes stats_glyphs.png, the glyph image of the director's statistics labels: a 256x32 RGBA
image with white glyphs on a transparent background in cells 12 pixels wide and 32 high, from the
left a full stop, a slash and the digits 0 to 9; the rest of the image is empty. The build embeds
the committed PNG into the program (cmake/EmbedFile.cmake).

Each glyph is a 5x7 pattern drawn at 2x2 pixels a dot, one pixel in from the cell's left edge and in
rows 9 to 22, so the three labels, stacked 17 cell rows apart, do not run into each other. The top
and bottom rows stay empty: the draw count is padded with spaces, which lie before the full stop and
so read the texture past its edge, where it is clamped to those empty rows."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
from pngwrite import png  # noqa: E402

WIDTH, HEIGHT = 256, 32
CELL = 12
DOT = 2
LEFT, TOP = 1, 9

GLYPHS = {
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    "/": [".....", "....#", "...#.", "..#..", ".#...", "#....", "....."],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
}
ORDER = "./0123456789"


def inked(x, y):
    cell, cx = divmod(x, CELL)
    if cell >= len(ORDER):
        return False
    col, row = (cx - LEFT) // DOT, (y - TOP) // DOT
    if cx < LEFT or y < TOP or col >= 5 or row >= 7:
        return False
    return GLYPHS[ORDER[cell]][row][col] == "#"


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stats_glyphs.png")
    with open(out, "wb") as f:
        f.write(png(WIDTH, HEIGHT, lambda x, y: (255, 255, 255, 255) if inked(x, y) else (0, 0, 0, 0)))
