"""Pictures drawn in a model's own units: a `Figure` is a Canvas laid over a rectangle of the
model (x0, y0 to x1, y1, y up, ppu pixels a unit), so a piece's picture is drawn where the
piece sits on the model and a quad of that rectangle shows it in place. Shapes take model
coordinates; `quad` gives the position and scale of the quad that shows the picture."""

from . import canvas


class Figure(canvas.Canvas):
    def __init__(self, x0, y0, x1, y1, ppu=40, clear=(1, 1, 1, 0)):
        """clear: the colour of the empty picture; its hue is what smoothing blends into edges,
        so white (for tinted shapes) or the shapes' own colour keeps edges from darkening."""
        self.x0, self.y0, self.ppu = x0, y0, ppu
        self.box = (x0, y0, x1, y1)
        super().__init__(max(1, round((x1 - x0) * ppu)), max(1, round((y1 - y0) * ppu)), clear)

    def _p(self, x, y):
        return (x - self.x0) * self.ppu, (y - self.y0) * self.ppu

    def quad(self, z=0.0):
        """(position, scale) of a unit quad covering the picture's rectangle at depth z."""
        x0, y0, x1, y1 = self.box
        return [round((x0 + x1) / 2, 4), round((y0 + y1) / 2, 4), z], [round(x1 - x0, 4), round(y1 - y0, 4), 1]

    def box_at(self, x0, y0, x1, y1, rgba):
        ax, ay = self._p(x0, y0)
        bx, by = self._p(x1, y1)
        self.rect(ax, ay, bx, by, rgba)

    def oval(self, cx, cy, rx, ry, rgba):
        px, py = self._p(cx, cy)
        self.ellipse(px, py, rx * self.ppu, ry * self.ppu, rgba)

    def ring(self, cx, cy, outer, inner, rgba):
        """The band between two circles."""
        px, py = self._p(cx, cy)
        ro, ri = outer * self.ppu, inner * self.ppu
        self.shape(lambda x, y: ri * ri < (x - px) ** 2 + (y - py) ** 2 <= ro * ro, (px - ro, py - ro, px + ro, py + ro),
                   rgba)

    def poly(self, points, rgba):
        self.polygon([self._p(x, y) for x, y in points], rgba)

    def mirrored(self, points, rgba):
        """The polygon and its mirror image across x = 0."""
        self.poly(points, rgba)
        self.poly([(-x, y) for x, y in points], rgba)

    def line(self, points, width, rgba):
        """A polyline of that width (model units), as a quad per segment and a disc per joint."""
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            dx, dy = bx - ax, by - ay
            length = (dx * dx + dy * dy) ** 0.5 or 1.0
            nx, ny = -dy / length * width / 2, dx / length * width / 2
            self.poly([(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)], rgba)
        for x, y in points:
            self.oval(x, y, width / 2, width / 2, rgba)

    def drawn_box(self, margin=2):
        """The model rectangle (x0, y0, x1, y1) around every pixel that is not clear, widened by
        margin pixels (what a bilinear sample near the edge reaches) and kept inside the
        picture; None when nothing is drawn."""
        xs, ys = [], []
        for y in range(self.height):
            row = self.pixels[4 * y * self.width:4 * (y + 1) * self.width]
            drawn = [x for x in range(self.width) if row[4 * x + 3]]
            if drawn:
                xs += [drawn[0], drawn[-1]]
                ys.append(y)
        if not xs:
            return None
        px0, px1 = max(0, min(xs) - margin), min(self.width, max(xs) + 1 + margin)
        py0, py1 = max(0, min(ys) - margin), min(self.height, max(ys) + 1 + margin)
        return tuple(round(v, 6) for v in (self.x0 + px0 / self.ppu, self.y0 + py0 / self.ppu, self.x0 + px1 / self.ppu,
                                           self.y0 + py1 / self.ppu))
