"""PNG writing: 8-bit RGBA pictures, no interlace, filter 0 on every row. `encode` takes rows
top-down (as PNG stores them); `write` takes a pixel function; `flat` writes a square of one
colour. Content pictures load bottom-up, so the first row written is the picture's top."""

import struct
import zlib

from . import colours, files


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def encode(width, height, rows, level=-1):
    """The bytes of a PNG from `height` rows of width * 4 RGBA bytes, top row first; level is
    zlib's compression level (-1 its default)."""
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    if len(raw) != height * (1 + 4 * width):
        raise ValueError("PNG rows do not make %d x %d RGBA pixels" % (width, height))
    data = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    return data + _chunk(b"IDAT", zlib.compress(raw, level)) + _chunk(b"IEND", b"")


def write(path, width, height, pixel, level=-1):
    """Writes `path`.png; pixel(x, y) gives RGBA bytes (or four ints 0..255) with y from the
    top."""
    rows = (b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    files.write(path + ".png", encode(width, height, list(rows), level))


def flat(path, rgba, size=8):
    """Writes `path`.png, a size x size square of one float colour."""
    row = colours.to_bytes(rgba) * size
    files.write(path + ".png", encode(size, size, [row] * size))
