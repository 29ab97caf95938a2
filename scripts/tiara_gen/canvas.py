"""A small RGBA drawing surface for generated pictures: fills, rectangles, ellipses and
polygons in float colours, tested at pixel centres (no smoothing, so output is steady).
Coordinates are pixels from the bottom left, as content pictures and atlas places count them;
`save` writes the PNG top row first."""

from . import colours, files, png


class Canvas:
    def __init__(self, width, height, rgba=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = bytearray(colours.to_bytes(rgba) * (width * height))

    def get(self, x, y):
        """RGBA bytes of one pixel."""
        i = 4 * (y * self.width + x)
        return bytes(self.pixels[i:i + 4])

    def set(self, x, y, rgba):
        """Sets one pixel (float colour) if it lies on the canvas; a colour with alpha < 1 is
        laid over what is there."""
        if 0 <= x < self.width and 0 <= y < self.height:
            self._put(x, y, colours.to_bytes(rgba))

    def _put(self, x, y, value):
        i = 4 * (y * self.width + x)
        a = value[3]
        if a == 255 or self.pixels[i + 3] == 0:
            self.pixels[i:i + 4] = value
            return
        under = self.pixels[i:i + 4]
        out_a = a + under[3] * (255 - a) // 255
        mixed = [(value[c] * a + under[c] * under[3] * (255 - a) // 255) // max(out_a, 1) for c in range(3)]
        self.pixels[i:i + 4] = bytes(mixed + [out_a])

    def _span(self, lo, hi, size):
        return range(max(0, int(lo)), min(size, int(hi) + 1))

    def shape(self, inside, box, rgba):
        """Paints every pixel whose centre (x + 0.5, y + 0.5) satisfies inside(px, py), looking only
        inside box = (x0, y0, x1, y1)."""
        value = colours.to_bytes(rgba)
        x0, y0, x1, y1 = box
        for y in self._span(y0, y1, self.height):
            for x in self._span(x0, x1, self.width):
                if inside(x + 0.5, y + 0.5):
                    self._put(x, y, value)

    def fill(self, rgba):
        self.rect(0, 0, self.width, self.height, rgba)

    def rect(self, x0, y0, x1, y1, rgba):
        """The rectangle x0 <= x < x1, y0 <= y < y1 (pixel centres inside it)."""
        value = colours.to_bytes(rgba)
        xs = [x for x in self._span(x0, x1, self.width) if x0 <= x + 0.5 < x1]
        if not xs:
            return
        for y in self._span(y0, y1, self.height):
            if not y0 <= y + 0.5 < y1:
                continue
            if value[3] == 255:
                i = 4 * (y * self.width + xs[0])
                self.pixels[i:i + 4 * len(xs)] = value * len(xs)
            else:
                for x in xs:
                    self._put(x, y, value)

    def ellipse(self, cx, cy, rx, ry, rgba):
        """The ellipse of centre (cx, cy) and radii rx, ry."""
        self.shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
                   (cx - rx, cy - ry, cx + rx, cy + ry), rgba)

    def polygon(self, points, rgba):
        """A polygon of (x, y) corners in order (even-odd rule)."""
        xs, ys = [p[0] for p in points], [p[1] for p in points]

        def inside(x, y):
            hit = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            return hit
        self.shape(inside, (min(xs), min(ys), max(xs), max(ys)), rgba)

    def rows_top_down(self):
        stride = 4 * self.width
        return [self.pixels[y * stride:(y + 1) * stride] for y in range(self.height - 1, -1, -1)]

    def encode(self, level=-1):
        return png.encode(self.width, self.height, self.rows_top_down(), level)

    def save(self, path, level=-1):
        """Writes `path`.png below the content folder."""
        files.write(path + ".png", self.encode(level))
