#!/usr/bin/env python3
"""Writes the demo screen's sprite sheet: demo-sheet.png (four 64 x 64 cells in a row) and its
frame list demo-sheet.plist: three gems (red, green, blue discs with a light rim) and a spinner
(a bar with a dot at one end, so that its rotation shows)."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from pngwrite import png  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
CELL = 64
FRAMES = [("gem-red", (220, 40, 40)), ("gem-green", (40, 200, 70)), ("gem-blue", (50, 90, 230)),
          ("spinner", (250, 210, 60))]


def pixel(x, y):
    k, cx, cy = x // CELL, x % CELL - 31.5, y % CELL - 31.5
    name, colour = FRAMES[k]
    r = math.hypot(cx, cy)
    if name == "spinner":
        bar = abs(cy) <= 6 and abs(cx) <= 28
        dot = math.hypot(cx - 22, cy) <= 9
        return (255, 255, 255, 255) if dot else (colour + (255,) if bar else (0, 0, 0, 0))
    if r <= 24:
        return colour + (255,)
    if r <= 28:
        return (255, 255, 255, 255)
    return (0, 0, 0, 0)


def frame_entry(k, name):
    return ("\t\t<key>%s</key>\n\t\t<dict>\n"
            "\t\t\t<key>frame</key>\n\t\t\t<string>{{%d,0},{%d,%d}}</string>\n"
            "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n"
            "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{%d,%d}</string>\n"
            "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n\t\t</dict>\n") % (name, k * CELL, CELL, CELL, CELL, CELL)


with open(os.path.join(here, "demo-sheet.png"), "wb") as f:
    f.write(png(CELL * len(FRAMES), CELL, pixel))
with open(os.path.join(here, "demo-sheet.plist"), "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n\t<key>frames</key>\n\t<dict>\n')
    f.write("".join(frame_entry(k, name) for k, (name, _) in enumerate(FRAMES)))
    f.write("\t</dict>\n\t<key>metadata</key>\n\t<dict>\n\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
            "\t\t<key>textureFileName</key>\n\t\t<string>demo-sheet.png</string>\n\t</dict>\n</dict>\n</plist>\n")
