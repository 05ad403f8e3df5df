#!/usr/bin/env python3
"""Writes the start-up update screen's images into upgrade/ (standard library only):

  bg.jpg           640 x 960  night-blue gradient with a glow behind the logo (baseline JPEG)
  logo.png         400 x 220  gold ring around a chevron, on transparent
  progress_bg.png  620 x 40   the bar's dark rounded trough in its upper 28 rows, where the
                              screen puts the fill (6.5 points above the image's centre)
  progress_fg.png  250 x 21   the bar's fill: the columns 70..79 are a plain middle slice, the
                              columns 225..244 the rounded right end cap

The colours are fixed so that tests can find each piece on screen: the fill is FILL, the trough
TROUGH, the ring RING. Run it again after changing anything here and commit the images."""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from pngwrite import png_rgba  # noqa: E402

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "upgrade")

TOP = (14, 22, 58)
BOTTOM = (58, 28, 86)
GLOW = (96, 120, 200)
RING = (236, 190, 72)
TROUGH = (28, 20, 44)
TROUGH_EDGE = (120, 104, 160)
FILL = (250, 200, 40)
FILL_SHADE = (200, 132, 16)


def write_png(path, width, height, rgba):
    """rgba: a bytes-like of width * height * 4, top row first."""
    with open(path, "wb") as out:
        out.write(png_rgba(width, height, rgba))


def coverage(inside, x, y, samples=4):
    """The share of the pixel (x, y) that `inside(px, py)` covers, from samples x samples points."""
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                hits += 1
    return hits / (samples * samples)


def rounded_bar(width, height, radius, left_round=True, right_round=True):
    def inside(px, py):
        cy = height / 2
        if left_round and px < radius:
            return (px - radius) ** 2 + (py - cy) ** 2 <= radius * radius
        if right_round and px > width - radius:
            return (px - (width - radius)) ** 2 + (py - cy) ** 2 <= radius * radius
        return 0 <= px <= width and 0 <= py <= height
    return inside


def blend(base, colour, alpha):
    return tuple(round(b + (c - b) * alpha) for b, c in zip(base, colour))


# --- JPEG (baseline, 4:4:4, the standard tables) ---------------------------------------------

ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7,
          14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46,
          53, 60, 61, 54, 47, 55, 62, 63]
LUMA_Q = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22,
          29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78, 87, 103,
          121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
CHROMA_Q = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99,
            99, 99, 99, 99, 99] + [99] * 32
DC_LUMA = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
DC_CHROMA = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
AC_LUMA = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D], bytes.fromhex(
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738"
    "393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5"
    "a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9fa"))
AC_CHROMA = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], bytes.fromhex(
    "000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a262728292a3536"
    "3738393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a92939495969798999aa2"
    "a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9fa"))


def huffman_codes(table):
    counts, symbols = table
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            codes[symbols[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.bits = 0

    def put(self, value, length):
        self.acc = (self.acc << length) | (value & ((1 << length) - 1))
        self.bits += length
        while self.bits >= 8:
            self.bits -= 8
            byte = (self.acc >> self.bits) & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0)
        self.acc &= (1 << self.bits) - 1

    def flush(self):
        if self.bits:
            self.put((1 << (8 - self.bits)) - 1, 8 - self.bits)


COS = [[(math.sqrt(0.5) if u == 0 else 1.0) * math.cos((2 * x + 1) * u * math.pi / 16) / 2 for x in range(8)]
       for u in range(8)]


def fdct(block):
    rows = [[sum(COS[u][x] * block[y * 8 + x] for x in range(8)) for u in range(8)] for y in range(8)]
    return [sum(COS[v][y] * rows[y][u] for y in range(8)) for v in range(8) for u in range(8)]


def magnitude(value):
    length = abs(value).bit_length()
    return length, (value if value >= 0 else value + (1 << length) - 1)


def write_jpeg(path, width, height, rgb, quality=90):
    scale = 5000 / quality if quality < 50 else 200 - 2 * quality
    tables = [[min(255, max(1, (q * scale + 50) // 100)) for q in base] for base in (LUMA_Q, CHROMA_Q)]
    dc = [huffman_codes(DC_LUMA), huffman_codes(DC_CHROMA)]
    ac = [huffman_codes(AC_LUMA), huffman_codes(AC_CHROMA)]
    planes = [[0.0] * (width * height) for _ in range(3)]
    for i in range(width * height):
        r, g, b = rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]
        planes[0][i] = 0.299 * r + 0.587 * g + 0.114 * b - 128
        planes[1][i] = -0.168736 * r - 0.331264 * g + 0.5 * b
        planes[2][i] = 0.5 * r - 0.418688 * g - 0.081312 * b
    bits = BitWriter()
    previous = [0, 0, 0]
    cache = {}
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            for c in range(3):
                block = tuple(planes[c][min(by + y, height - 1) * width + min(bx + x, width - 1)]
                              for y in range(8) for x in range(8))
                key = (c, block)
                if key not in cache:
                    coefficients = fdct(block)
                    q = tables[0 if c == 0 else 1]
                    cache[key] = [round(coefficients[ZIGZAG[k]] / q[ZIGZAG[k]]) for k in range(64)]
                zz = cache[key]
                table = 0 if c == 0 else 1
                diff = zz[0] - previous[c]
                previous[c] = zz[0]
                length, value = magnitude(diff)
                bits.put(*dc[table][length])
                if length:
                    bits.put(value, length)
                run = 0
                for k in range(1, 64):
                    if zz[k] == 0:
                        run += 1
                        continue
                    while run > 15:
                        bits.put(*ac[table][0xF0])
                        run -= 16
                    length, value = magnitude(zz[k])
                    bits.put(*ac[table][(run << 4) | length])
                    bits.put(value, length)
                    run = 0
                if run:
                    bits.put(*ac[table][0x00])
    bits.flush()

    def segment(marker, payload):
        return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload

    dqt = b"".join(bytes([i]) + bytes(t[ZIGZAG[k]] for k in range(64)) for i, t in enumerate(tables))
    sof = struct.pack(">BHHB", 8, height, width, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1])
    dht = b""
    for cls, index, (counts, symbols) in ((0, 0, DC_LUMA), (1, 0, AC_LUMA), (0, 1, DC_CHROMA), (1, 1, AC_CHROMA)):
        dht += bytes([(cls << 4) | index]) + bytes(counts) + bytes(symbols)
    sos = bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0])
    with open(path, "wb") as out:
        out.write(b"\xff\xd8" + segment(0xE0, b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0") + segment(0xDB, dqt) +
                  segment(0xC0, sof) + segment(0xC4, dht) + segment(0xDA, sos) + bytes(bits.out) + b"\xff\xd9")


# --- the images ------------------------------------------------------------------------------

def background():
    width, height = 640, 960
    rgb = bytearray(width * height * 3)
    for y in range(height):
        row = blend(TOP, BOTTOM, y / (height - 1))
        for x in range(width):
            # A soft glow centred behind the logo, near the top.
            d = math.hypot(x - width / 2, (y - 200) * 1.2) / 320
            glow = max(0.0, 1 - d) ** 2 * 0.5
            colour = blend(row, GLOW, glow) if glow > 0 else row
            rgb[(y * width + x) * 3:(y * width + x) * 3 + 3] = bytes(colour)
    write_jpeg(os.path.join(here, "bg.jpg"), width, height, rgb)


def logo():
    width, height = 400, 220
    cx, cy = width / 2, height / 2
    outer, inner = 100, 78

    def ring(px, py):
        d = math.hypot(px - cx, py - cy)
        return inner <= d <= outer

    def chevron(px, py):
        # Two slanted strokes meeting at the bottom: a "V" inside the ring.
        t = (py - (cy - 50)) / 100
        if not 0 <= t <= 1:
            return False
        half = 48 * (1 - t)
        return abs(abs(px - cx) - half) <= 11

    rgba = bytearray(width * height * 4)
    for y in range(height):
        for x in range(width):
            a = coverage(lambda px, py: ring(px, py) or chevron(px, py), x, y)
            rgba[(y * width + x) * 4:(y * width + x) * 4 + 4] = bytes(RING + (round(a * 255),))
    write_png(os.path.join(here, "logo.png"), width, height, rgba)


def trough():
    width, height, channel = 620, 40, 28
    outer = rounded_bar(width, channel, channel / 2)
    inner = rounded_bar(width - 4, channel - 4, channel / 2 - 2)
    rgba = bytearray(width * height * 4)
    for y in range(channel):
        for x in range(width):
            a = coverage(outer, x, y)
            fill = coverage(lambda px, py: inner(px - 2, py - 2), x, y)
            colour = blend(TROUGH_EDGE, TROUGH, fill)
            rgba[(y * width + x) * 4:(y * width + x) * 4 + 4] = bytes(colour + (round(a * 255),))
    write_png(os.path.join(here, "progress_bg.png"), width, height, rgba)


def fill():
    width, height = 250, 21
    # The left end is rounded; the middle is the same in every column; the cap at 225..244 closes
    # the bar on the right.
    left = rounded_bar(width, height, height / 2, right_round=False)
    cap_start, cap_width = 225, 20

    def cap(px, py):
        local = px - cap_start
        if not 0 <= local <= cap_width:
            return False
        if local <= cap_width - height / 2:
            return 0 <= py <= height
        return (local - (cap_width - height / 2)) ** 2 + (py - height / 2) ** 2 <= (height / 2) ** 2

    rgba = bytearray(width * height * 4)
    for y in range(height):
        shade = blend(FILL, FILL_SHADE, max(0.0, (y - height * 0.6) / (height * 0.4)))
        for x in range(width):
            a = coverage(cap, x, y) if x >= cap_start else coverage(left, x, y)
            rgba[(y * width + x) * 4:(y * width + x) * 4 + 4] = bytes(shade + (round(a * 255),))
    write_png(os.path.join(here, "progress_fg.png"), width, height, rgba)


if __name__ == "__main__":
    os.makedirs(here, exist_ok=True)
    background()
    logo()
    trough()
    fill()
