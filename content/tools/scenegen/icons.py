"""The web game's home-screen icons: a door standing ajar on the game's dark background, written
as one SVG and as PNGs at the sizes phones ask for. Both come from the same shape list, so the
PNG scanline filler below needs to know only convex shapes (rounded boxes, circles, arches)."""
import math
import struct
import zlib

from scenegen.art.common import BRASS, HONEY, LAMP, WALNUT, shade

SIZE = 512                # the drawing's units
BACKGROUND = "#3A2A1E"    # the scenes' background colour; also the manifest's theme colour
CORNER = 96               # the rounded corners of the plain icon; the maskable one is full bleed


class Box:
    """A box with rounded corners, clipped on the right at `clip_right` when given."""

    def __init__(self, x0, y0, x1, y1, r=0.0, clip_right=None):
        self.x0, self.y0, self.x1, self.y1, self.r = x0, y0, x1, y1, r
        self.clip_right = clip_right

    def span(self, y):
        if y < self.y0 or y >= self.y1:
            return None
        inset = 0.0
        r = self.r
        dy = max(self.y0 + r - y, y - (self.y1 - r), 0.0)
        if r > 0 and dy > 0:
            inset = r - math.sqrt(max(r * r - dy * dy, 0.0))
        x1 = self.x1 - inset if self.clip_right is None else min(self.x1 - inset, self.clip_right)
        return self.x0 + inset, x1

    def svg(self, fill):
        if self.clip_right is not None:
            raise ValueError("a clipped box has no SVG form")
        return (f'<rect x="{self.x0:g}" y="{self.y0:g}" width="{self.x1 - self.x0:g}" '
                f'height="{self.y1 - self.y0:g}" rx="{self.r:g}" fill="{fill}"/>')


class Arch:
    """A doorway: straight sides from the bottom up to a round top, clipped on the right at
    `clip_right` when given (a door leaf swung partly open)."""

    def __init__(self, x0, y_spring, x1, y1, clip_right=None):
        self.x0, self.x1, self.y1 = x0, x1, y1
        self.r = (x1 - x0) / 2
        self.cx = (x0 + x1) / 2
        self.cy = y_spring
        self.clip_right = clip_right

    def span(self, y):
        if y >= self.y1 or y < self.cy - self.r:
            return None
        if y >= self.cy:
            a, b = self.x0, self.x1
        else:
            h = math.sqrt(max(self.r * self.r - (self.cy - y) ** 2, 0.0))
            a, b = self.cx - h, self.cx + h
        if self.clip_right is not None:
            b = min(b, self.clip_right)
        return (a, b) if b > a else None

    def svg(self, fill):
        r, cy, y1 = self.r, self.cy, self.y1
        if self.clip_right is None:
            return (f'<path d="M{self.x0:g},{y1:g} L{self.x0:g},{cy:g} A{r:g},{r:g} 0 0 1 {self.x1:g},{cy:g} '
                    f'L{self.x1:g},{y1:g} Z" fill="{fill}"/>')
        xr = self.clip_right
        yr = cy - math.sqrt(max(r * r - (xr - self.cx) ** 2, 0.0))
        return (f'<path d="M{self.x0:g},{y1:g} L{self.x0:g},{cy:g} A{r:g},{r:g} 0 0 1 {xr:g},{yr:.2f} '
                f'L{xr:g},{y1:g} Z" fill="{fill}"/>')


class Circle:
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def span(self, y):
        d = abs(y - self.cy)
        if d >= self.r:
            return None
        h = math.sqrt(self.r * self.r - d * d)
        return self.cx - h, self.cx + h

    def svg(self, fill):
        return f'<circle cx="{self.cx:g}" cy="{self.cy:g}" r="{self.r:g}" fill="{fill}"/>'


def door():
    """The door, drawn inside the maskable safe circle (radius 0.4 of the icon)."""
    return [
        (Arch(168, 220, 344, 420), HONEY),                   # the frame
        (Arch(188, 220, 324, 420), LAMP),                    # light through the opening
        (Arch(188, 220, 324, 420, clip_right=284), WALNUT),  # the leaf, swung partly open
        (Box(204, 250, 268, 320, 8), shade(WALNUT, 0.25)),   # its panels
        (Box(204, 336, 268, 404, 8), shade(WALNUT, 0.25)),
        (Circle(272, 330, 8), BRASS),                        # the knob
        (Box(128, 420, 384, 436, 8), HONEY),                 # the threshold
    ]


def shapes(maskable):
    bg = Box(0, 0, SIZE, SIZE, 0 if maskable else CORNER)
    return [(bg, BACKGROUND)] + door()


def svg(maskable=False):
    body = "".join(s.svg(fill) for s, fill in shapes(maskable))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">{body}</svg>\n')


def _rgb(colour):
    c = colour.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


SUBROWS = 4  # vertical samples per pixel row; across a row the coverage is exact


def _coverage_row(shape, py, scale, width):
    """Per-pixel coverage of one pixel row: (full_from, full_to, {pixel: partial coverage}) where
    pixels full_from..full_to-1 are covered in every sub-row and the others only in part."""
    spans = []
    for s in range(SUBROWS):
        span = shape.span((py + (s + 0.5) / SUBROWS) * scale)
        if span is not None:
            a, b = max(span[0] / scale, 0.0), min(span[1] / scale, float(width))
            if b > a:
                spans.append((a, b))
    if not spans:
        return 0, 0, {}
    # Only a pixel every sub-row covers is solid; a row the edge crosses is partial throughout.
    full_from = full_to = 0
    if len(spans) == SUBROWS:
        full_from = max(int(math.ceil(a)) for a, _ in spans)
        full_to = min(int(math.floor(b)) for _, b in spans)
    if full_to <= full_from:
        full_from = full_to = 0
    lo = int(math.floor(min(a for a, _ in spans)))
    hi = int(math.ceil(max(b for _, b in spans)))
    partial = {}
    for px in list(range(lo, min(full_from, hi))) + list(range(max(full_to, lo), hi)) if full_to > full_from \
            else range(lo, hi):
        cover = sum(max(0.0, min(b, px + 1) - max(a, px)) for a, b in spans) / SUBROWS
        if cover > 0:
            partial[px] = cover
    return full_from, full_to, partial


def png(size, maskable=False):
    """The icon as an RGBA PNG of size x size pixels."""
    scale = SIZE / size
    rows = [bytearray(4 * size) for _ in range(size)]
    for shape, fill in shapes(maskable):
        r, g, b = _rgb(fill)
        solid = bytes((r, g, b, 255))
        for py in range(size):
            full_from, full_to, partial = _coverage_row(shape, py, scale, size)
            row = rows[py]
            if full_to > full_from:
                row[4 * full_from:4 * full_to] = solid * (full_to - full_from)
            for px, cover in partial.items():
                if full_from <= px < full_to:
                    continue
                cover = min(cover, 1.0)
                i = 4 * px
                dr, dg, db, da = row[i], row[i + 1], row[i + 2], row[i + 3] / 255
                oa = cover + da * (1 - cover)
                if oa <= 0:
                    continue
                mix = lambda src, dst: int(round((src * cover + dst * da * (1 - cover)) / oa))  # noqa: E731
                row[i:i + 4] = bytes((mix(r, dr), mix(g, dg), mix(b, db), int(round(oa * 255))))
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def outputs():
    """Every icon file, by its path from the repository's root."""
    return {
        "content/icons/icon.svg": svg().encode(),
        "content/icons/icon-192.png": png(192),
        "content/icons/icon-512.png": png(512),
        "content/icons/icon-maskable-512.png": png(512, maskable=True),
        "content/icons/apple-touch-icon.png": png(180, maskable=True),
    }
