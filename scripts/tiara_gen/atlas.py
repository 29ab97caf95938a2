"""Sprite atlases: lay sprites out on one picture, paint each and write the picture with its
"<path>.atlas.json" (sprites in atlas order, places from the picture's bottom left).
`grid` lays equal cells row by row; `row` lays sprites of any size one per cell in one row.
A painter gets the sprite's entry and a Canvas window onto its rectangle."""

from . import canvas, files


def grid(names, cell, per_row):
    """Entries for names in cell x cell squares, per_row to a picture row, from the bottom left."""
    return [{"name": n, "x": (i % per_row) * cell, "y": (i // per_row) * cell, "width": cell, "height": cell}
            for i, n in enumerate(names)]


def row(sprites, cell):
    """Entries for (name, width, height) sprites, one per cell of cell pixels, left to right."""
    return [{"name": n, "width": w, "height": h, "x": i * cell, "y": 0} for i, (n, w, h) in enumerate(sprites)]


class Window:
    """A sprite's rectangle on the atlas picture: draws with the sprite's own coordinates
    (bottom left 0, 0) and never outside it."""

    def __init__(self, picture, entry):
        self.picture, self.entry = picture, entry
        self.width, self.height = entry["width"], entry["height"]

    def shape(self, inside, box, rgba):
        ox, oy = self.entry["x"], self.entry["y"]
        x0, y0, x1, y1 = box
        clip = (max(0, x0), max(0, y0), min(self.width, x1), min(self.height, y1))

        def shifted(x, y):
            lx, ly = x - ox, y - oy
            return 0 <= lx < self.width and 0 <= ly < self.height and inside(lx, ly)
        self.picture.shape(shifted, (clip[0] + ox, clip[1] + oy, clip[2] + ox, clip[3] + oy), rgba)

    def rect(self, x0, y0, x1, y1, rgba):
        ox, oy = self.entry["x"], self.entry["y"]
        self.picture.rect(max(0, x0) + ox, max(0, y0) + oy, min(self.width, x1) + ox, min(self.height, y1) + oy, rgba)

    fill = canvas.Canvas.fill
    ellipse = canvas.Canvas.ellipse
    polygon = canvas.Canvas.polygon


def write(path, entries, paint, width=None, height=None, level=-1, texture=True):
    """Paints every entry (paint(entry, window)) on a picture just large enough (or width x
    height) and writes `path`.png and `path`.atlas.json; the atlas names its picture unless
    texture is False."""
    width = width or max(e["x"] + e["width"] for e in entries)
    height = height or max(e["y"] + e["height"] for e in entries)
    picture = canvas.Canvas(width, height)
    for e in entries:
        paint(e, Window(picture, e))
    picture.save(path, level)
    atlas = {"texture": path, "sprites": entries} if texture else {"sprites": entries}
    files.write_json(path + ".atlas.json", atlas)
