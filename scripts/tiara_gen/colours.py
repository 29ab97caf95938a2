"""Colours for generated content. Colours are (r, g, b) or (r, g, b, a) lists of floats in 0..1
unless a name says bytes. `of_key` gives every key its own steady colour (an MD5 of the key),
so different keys show in different colours in a shot."""

import hashlib


def _digest(key):
    return hashlib.md5(key.encode()).digest()


def of_key(key):
    """A steady colour for a key: [r, g, b], each 0.2..1 rounded to three places."""
    h = _digest(key)
    return [round(0.2 + 0.8 * h[i] / 255.0, 3) for i in range(3)]


def bytes_of_key(key):
    """A steady opaque colour for a key as RGBA bytes, each channel 60..255."""
    h = _digest(key)
    return bytes([60 + h[0] * 195 // 255, 60 + h[1] * 195 // 255, 60 + h[2] * 195 // 255, 255])


def of_icon(key):
    """bytes_of_key as a float colour [r, g, b]: the colour of an icon cell, for a piece that
    should look like its icon."""
    return [round(b / 255.0, 3) for b in bytes_of_key(key)[:3]]


def to_bytes(rgba):
    """RGBA bytes of a float colour (alpha 1 when it has three channels; bytes pass as they
    are); truncates as the pictures always have."""
    if isinstance(rgba, (bytes, bytearray)):
        return bytes(rgba)
    values = list(rgba) + ([1] if len(rgba) == 3 else [])
    return bytes(int(max(0.0, min(1.0, c)) * 255) for c in values)


def mix(a, b, t):
    """The colour t of the way from a to b (channel by channel; both of one length)."""
    return [round(x + (y - x) * t, 3) for x, y in zip(a, b)]


def shade(rgb, factor):
    """A colour darker (factor < 1) or lighter (factor > 1), clamped to 0..1, alpha kept."""
    out = [round(min(1.0, max(0.0, c * factor)), 3) for c in rgb[:3]]
    return out + list(rgb[3:])
