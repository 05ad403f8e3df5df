#!/usr/bin/env python3
"""Writes fire.png, the particle presets' texture: a 32x32 RGBA image, white in every pixel, with an
alpha that falls off smoothly from about 240 at the centre to 0 at a radius of 15 pixels (a soft
dot). The build embeds the committed PNG into the program (cmake/EmbedFile.cmake)."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
from pngwrite import png  # noqa: E402

SIZE = 32
RADIUS = 15.0
PEAK = 240.0


def alpha(x, y):
    d = math.hypot(x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2)
    if d >= RADIUS:
        return 0
    falloff = 1.0 - (d / RADIUS) ** 2
    return int(round(PEAK * falloff * falloff))


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fire.png")
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, lambda x, y: (255, 255, 255, alpha(x, y))))
