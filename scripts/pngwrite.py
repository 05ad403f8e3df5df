"""Writes 8-bit RGBA PNG files with the standard library only, for the images the engine carries
inside itself (the build embeds the committed PNGs; these writers make them again when the
pictures change)."""
import struct
import zlib


def png_rgba(width, height, rgba):
    """The bytes of a width x height RGBA PNG from a flat buffer of width * height * 4, top row first."""
    stride = width * 4
    rows = b"".join(b"\x00" + bytes(rgba[y * stride:(y + 1) * stride]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def png(width, height, pixel):
    """The bytes of a width x height RGBA PNG; pixel(x, y) gives (r, g, b, a), y = 0 at the top."""
    return png_rgba(width, height, b"".join(bytes(pixel(x, y)) for y in range(height) for x in range(width)))
