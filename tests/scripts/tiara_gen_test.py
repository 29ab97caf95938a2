"""Tests of the generators' shared module and of the checked-in generated content: each
generator run on a copy of content/ leaves the copy equal to content/."""

import filecmp
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
CONTENT = os.path.join(SCRIPTS, "..", "content")
sys.path.insert(0, SCRIPTS)

from tiara_gen import atlas, canvas, colours, files, png  # noqa: E402
from tiara_gen.figure import Figure  # noqa: E402


def decode(data):
    """(width, height, rows top-down as bytes) of an RGBA PNG, checking each chunk's CRC."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, size = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc, = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        assert crc == zlib.crc32(kind + body) & 0xFFFFFFFF, kind
        if kind == b"IHDR":
            size = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour_type = size[:4]
    assert (depth, colour_type) == (8, 6)
    raw = zlib.decompress(idat)
    stride = 1 + 4 * width
    rows = [raw[y * stride:(y + 1) * stride] for y in range(height)]
    assert all(r[0] == 0 for r in rows)
    return width, height, [r[1:] for r in rows]


class PngTest(unittest.TestCase):
    def test_encode_keeps_rows_and_sizes(self):
        rows = [bytes([10, 20, 30, 255, 40, 50, 60, 128, 1, 2, 3, 4]), bytes(range(12))]
        width, height, back = decode(png.encode(3, 2, rows))
        self.assertEqual((width, height, back), (3, 2, rows))

    def test_rows_of_the_wrong_size_are_refused(self):
        with self.assertRaises(ValueError):
            png.encode(3, 2, [bytes(12), bytes(11)])

    def test_float_colours_truncate_and_clamp(self):
        self.assertEqual(colours.to_bytes([1, 0.5, 0]), bytes([255, 127, 0, 255]))
        self.assertEqual(colours.to_bytes([1.5, -1, 0.2, 0.5]), bytes([255, 0, 51, 127]))
        self.assertEqual(colours.to_bytes(b"\x01\x02\x03\x04"), b"\x01\x02\x03\x04")


class CanvasTest(unittest.TestCase):
    def test_bottom_left_is_the_last_row_written(self):
        c = canvas.Canvas(4, 3)
        c.rect(0, 0, 1, 1, [1, 0, 0, 1])
        _, _, rows = decode(c.encode())
        self.assertEqual(rows[2][:4], bytes([255, 0, 0, 255]))
        self.assertEqual(rows[0][:4], bytes(4))

    def test_shapes_cover_pixel_centres(self):
        c = canvas.Canvas(10, 10)
        c.ellipse(5, 5, 3, 2, [1, 1, 1, 1])
        inside = {(x, y) for y in range(10) for x in range(10) if c.get(x, y)[3]}
        self.assertIn((5, 5), inside)
        self.assertIn((2, 5), inside)      # centre 2.5 is 2.5 from the middle, radius 3
        self.assertNotIn((5, 7), inside)   # centre 7.5 is 2.5 up, radius 2
        c = canvas.Canvas(10, 10)
        c.polygon([(0, 0), (4, 0), (0, 4)], [0, 0, 1, 1])
        self.assertEqual(c.get(0, 0), bytes([0, 0, 255, 255]))
        self.assertEqual(c.get(1, 1), bytes([0, 0, 255, 255]))
        self.assertEqual(c.get(2, 2), bytes(4))   # centre (2.5, 2.5) lies past the slant

    def test_translucent_paint_lies_over_what_is_there(self):
        c = canvas.Canvas(1, 1, [0, 0, 1, 1])
        c.set(0, 0, [1, 0, 0, 0.5])
        r, g, b, a = c.get(0, 0)
        self.assertEqual(a, 255)
        self.assertTrue(120 <= r <= 130 and g == 0 and 125 <= b <= 130, (r, g, b))


class FigureTest(unittest.TestCase):
    def test_drawn_box_bounds_what_is_drawn_widened_and_kept_inside(self):
        f = Figure(-1, 0, 1, 2, ppu=10)   # 20 x 20 pixels
        self.assertIsNone(f.drawn_box())
        f.box_at(0, 1, 0.5, 1.2, [1, 1, 1, 1])
        self.assertEqual(f.drawn_box(0), (0, 1, 0.5, 1.2))
        self.assertEqual(f.drawn_box(2), (-0.2, 0.8, 0.7, 1.4))
        f.box_at(-1, 0, -0.9, 0.1, [1, 1, 1, 1])  # the corner pixel: the margin stops at the edge
        self.assertEqual(f.drawn_box(2), (-1, 0, 0.7, 1.4))


class AtlasTest(unittest.TestCase):
    def test_window_draws_in_its_sprite_only(self):
        entries = atlas.grid(["a", "b", "c"], 4, 2)
        self.assertEqual([(e["x"], e["y"]) for e in entries], [(0, 0), (4, 0), (0, 4)])
        picture = canvas.Canvas(8, 8)
        window = atlas.Window(picture, entries[1])
        window.rect(-5, -5, 50, 50, [0, 1, 0, 1])
        window.ellipse(2, 2, 10, 10, [1, 0, 0, 1])
        painted = {(x, y) for y in range(8) for x in range(8) if picture.get(x, y)[3]}
        self.assertEqual(painted, {(x, y) for x in range(4, 8) for y in range(4)})
        self.assertEqual(picture.get(4, 0), bytes([255, 0, 0, 255]))

    def test_row_layout_places_from_the_left(self):
        self.assertEqual(atlas.row([("a", 3, 2), ("b", 5, 5)], 8),
                         [{"name": "a", "width": 3, "height": 2, "x": 0, "y": 0},
                          {"name": "b", "width": 5, "height": 5, "x": 8, "y": 0}])


class GeneratedContentTest(unittest.TestCase):
    def test_every_generator_reproduces_the_checked_in_content(self):
        generators = sorted(n for n in os.listdir(SCRIPTS) if n.startswith("generate-") and n.endswith(".py"))
        self.assertTrue(generators)
        with tempfile.TemporaryDirectory() as tmp:
            copy = os.path.join(tmp, "content")
            shutil.copytree(CONTENT, copy)
            env = dict(os.environ, TIARA_CONTENT=copy)
            for g in generators:
                subprocess.run([sys.executable, os.path.join(SCRIPTS, g)], env=env, check=True)
            self.assertEqual(differences(filecmp.dircmp(CONTENT, copy)), [])


class WornColourTest(unittest.TestCase):
    def test_a_worn_piece_has_the_colour_of_the_icon_that_puts_it_on(self):
        # (piece material, tray icon) pairs as the catalogue links them, model numbers included.
        pairs = [("Entities/Character/Materials/dress_15", "Icon_dress_12"),
                 ("Entities/DressUp/Prefab/hair_14", "Icon_hair_14"),
                 ("Entities/Character/Materials/eyes_12", "Icon_eyes_012"),
                 ("Entities/Character/Materials/coat_10", "coat01"),
                 ("Entities/Character/Materials/trousers_03", "pants10"),
                 ("Entities/Character/Materials/pants_07", "neck07")]
        atlas = files.read_json("UI/Atlas/TrayIcons.atlas.json")
        with open(files.full_path("UI/Atlas/TrayIcons.png"), "rb") as f:
            width, height, rows = decode(f.read())
        cells = {s["name"]: s for s in atlas["sprites"]}
        for material, icon in pairs:
            cell = cells[icon]
            x, y = cell["x"] + cell["width"] // 2, cell["y"] + cell["height"] // 2
            row = rows[height - 1 - y]
            shown = list(row[4 * x:4 * x + 3])
            worn = files.read_json(material + ".material.json")["properties"]["_Color"][:3]
            for a, b in zip(shown, worn):
                self.assertLessEqual(abs(a - b * 255), 1, (material, icon, shown, worn))


def differences(cmp, at=""):
    out = [os.path.join(at, n) for n in cmp.left_only + cmp.right_only + cmp.diff_files + cmp.funny_files]
    for name, sub in cmp.subdirs.items():
        out += differences(sub, os.path.join(at, name))
    return out


if __name__ == "__main__":
    unittest.main()
