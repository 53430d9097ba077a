"""Palette and the pieces many pictures share: walls, floors, wooden panels, brass plates, the
parchment card, coins."""
from scenegen.art.canvas import Canvas, INK, LINE, shade, tint  # noqa: F401
import math
from contextlib import contextmanager

from scenegen.art import font
from scenegen.game_inventory import WORLD

CREAM = "#F6E7C8"
HONEY = "#C98B4E"
WALNUT = "#6B4226"
TERRA = "#C8643B"
BRASS = "#D9A441"
IRON = "#5A5550"
SAGE = "#8FA876"
LEAF = "#5E8C4A"
SKY = "#A9CFE0"
DUSK = "#E8A49A"
RUBY = "#C0392B"
EMERALD = "#2E9E6A"
ICE = "#DDF3FA"
ICE_SH = "#A8D8EA"
NAVY = "#1B2340"
MINT = "#B8FFD9"
LAMP = "#FFE27A"
PAPER = "#FBF0D6"
SEPIA = "#7A4A2A"
STONE = "#BDB5A6"
DARK = "#2A1E16"       # the inside of cabinets and holes
COPPER = "#C27A48"
SILVER = "#CDD2D6"
GOLD = "#E9BE3C"
WHITE = "#FFFDF6"
VELVET = "#8E2633"
SOOT = "#6E655C"

CELL = (700, 600)


def cell():
    return Canvas(*CELL)


def wall(c, colour=CREAM, floor_y=-235, floor=HONEY, holes=(), dado=True):
    """A room wall with a skirting board and floorboards below floor_y. holes: polygons left
    transparent (a fanlight's panes, a doorway) for a backdrop drawn behind the cell."""
    if holes:
        d = "M -352,-302 L 352,-302 L 352,302 L -352,302 Z"
        for h in holes:
            d += " M " + " L ".join(f"{x},{y}" for x, y in h) + " Z"
        c.path(d, colour, None, evenodd=True)
    else:
        c.rect(0, 0, 704, 604, colour, stroke=None)
    if dado:
        # a faint dado line at hand height gives the wall some depth
        c.line([(-352, floor_y + 150), (352, floor_y + 150)], shade(colour, 0.06), 6)
    if floor_y > -300:
        boards(c, -352, -302, 352, floor_y, floor)
        c.rect(0, floor_y + 8, 704, 18, shade(floor, 0.25), sw=LINE)


def boards(c, x0, y0, x1, y1, colour=HONEY, n=None, vertical=False):
    c.box(x0, y0, x1, y1, colour, stroke=None)
    if vertical:
        n = n or 6
        for i in range(1, n):
            x = x0 + (x1 - x0) * i / n
            c.line([(x, y0), (x, y1)], shade(colour), 3)
    else:
        n = n or 3
        for i in range(1, n + 1):
            y = y1 - (y1 - y0) * i / (n + 0.01)
            c.line([(x0, y), (x1, y)], shade(colour), 3)
        # staggered joints
        for i in range(n + 1):
            yt = y1 - (y1 - y0) * i / (n + 0.01)
            yb = y1 - (y1 - y0) * (i + 1) / (n + 0.01)
            for j, xx in enumerate((x0 + 120 + 180 * (i % 2), x0 + 420 + 150 * (i % 2))):
                if x0 < xx < x1 and yt - yb > 4:
                    c.line([(xx, yt), (xx, max(yb, y0))], shade(colour), 2)


def wood_panel(c, x, y, w, h, colour=HONEY, r=10, inset=True):
    """A framed wooden door or board with a recessed centre panel."""
    c.rect(x, y, w, h, colour, r=r)
    if inset and w > 40 and h > 40:
        m = min(w, h) * 0.12
        c.rect(x, y, w - 2 * m, h - 2 * m, shade(colour, 0.08), sw=2, r=r * 0.6)
        # the light from the upper left catches the panel's top and left edges
        c.line([(x - w / 2 + m, y - h / 2 + m), (x - w / 2 + m, y + h / 2 - m),
                (x + w / 2 - m, y + h / 2 - m)], tint(colour, 0.25), 3)


def brass_plate(c, x, y, w, h, r=14, colour=BRASS, screws=True):
    c.rect(x, y, w, h, colour, r=r)
    c.rect(x - 2, y + 2, w - 14, h - 14, None, stroke=tint(colour, 0.35), sw=2, r=max(1, r - 5))
    if screws:
        for sx in (-1, 1):
            for sy in (-1, 1):
                screw(c, x + sx * (w / 2 - 12), y + sy * (h / 2 - 12), 5)


def screw(c, x, y, r=5, colour=BRASS):
    c.circle(x, y, r, shade(colour, 0.1), sw=1.5)
    c.line([(x - r * 0.6, y - r * 0.6), (x + r * 0.6, y + r * 0.6)], INK, 1.5)


def coin(c, x, y, r, colour, mark=None, sw=LINE):
    """A coin face: rim, inner ring and an optional engraving ("door", "1", "2", "3")."""
    c.circle(x, y, r, colour, sw=sw)
    c.circle(x, y, r * 0.78, None, stroke=shade(colour, 0.25), sw=max(1.5, r * 0.06))
    c.path(f"M {x - r * 0.55},{y + r * 0.45} Q {x - r * 0.2},{y + r * 0.78} {x + r * 0.25},{y + r * 0.7}",
           None, tint(colour, 0.5), max(1.5, r * 0.08))
    if mark == "door":
        door_symbol(c, x, y - r * 0.05, r * 0.5, shade(colour, 0.4))
    elif mark in COIN_MARKS:
        COIN_MARKS[mark](c, x, y, r * 0.36, shade(colour, 0.4))
    elif mark:
        font.text(c, mark, x, y - r * 0.3, r * 0.6, shade(colour, 0.45), weight=max(1.5, r * 0.09))


def _ring_mark(c, x, y, s, col):
    c.circle(x, y, s * 0.7, None, stroke=col, sw=max(1.5, s * 0.3))


def _diamond_mark(c, x, y, s, col):
    c.poly([(x, y + s), (x + s * 0.75, y), (x, y - s), (x - s * 0.75, y)], col, None)


def _star_mark(c, x, y, s, col):
    pts = []
    for i in range(10):
        a = math.radians(i * 36)
        rr = s * (1.1 if i % 2 == 0 else 0.45)
        pts.append((x + math.sin(a) * rr, y + math.cos(a) * rr))
    c.poly(pts, col, None)


# The small coins' engravings, so the three differ in shape as well as metal.
COIN_MARKS = {"copper": _ring_mark, "silver": _diamond_mark, "gold": _star_mark}


def door_symbol(c, x, y, s, colour=INK):
    """A little arched door, the engraving of the big coin and the wall slot."""
    c.path(f"M {x - s * 0.45},{y - s * 0.6} L {x - s * 0.45},{y + s * 0.2} "
           f"Q {x - s * 0.45},{y + s * 0.65} {x},{y + s * 0.65} Q {x + s * 0.45},{y + s * 0.65} "
           f"{x + s * 0.45},{y + s * 0.2} L {x + s * 0.45},{y - s * 0.6} Z", None, colour, max(1.5, s * 0.12))
    c.circle(x + s * 0.22, y - s * 0.1, max(1, s * 0.07), colour, stroke=None)


def interior(c, x, y, w, h, colour=DARK):
    """The dark inside of an opened cabinet or box, with a lit back edge."""
    c.rect(x, y, w, h, colour, r=6)
    c.line([(x - w / 2 + 6, y + h / 2 - 6), (x + w / 2 - 6, y + h / 2 - 6)], shade(HONEY, 0.45), 6)


def halo(c, x, y, rx, ry):
    """The faint cream halo that marks a takeable item."""
    c.ellipse(x, y, rx, ry, None, stroke=CREAM, sw=2, opacity=0.8)


def parchment(c, w, h, border=BRASS):
    c.rect(0, 0, w - 6, h - 6, PAPER, r=18, stroke=border, sw=5)
    c.rect(0, 0, w - 26, h - 26, None, r=12, stroke=shade(PAPER, 0.12), sw=2)


def star(c, x, y, r, colour=WHITE, sw=0):
    c.path(f"M {x},{y + r} L {x + r * 0.25},{y + r * 0.25} L {x + r},{y} L {x + r * 0.25},{y - r * 0.25} "
           f"L {x},{y - r} L {x - r * 0.25},{y - r * 0.25} L {x - r},{y} L {x - r * 0.25},{y + r * 0.25} Z",
           colour, None if not sw else INK, sw or LINE)


def world_rect(name):
    """The rect (x, y, w, h) in cell units that the scene gives an item state's world object."""
    return next(rect for field, _, rect, *_ in WORLD if field == name)


@contextmanager
def over_view(name, backdrop):
    """A world object that replaces part of its view, drawn in cell units: it starts with the
    view's own backdrop cut to the object's rect, so nothing of the picture below shows round it."""
    x, y, w, h = world_rect(name)
    c = Canvas(w, h)
    with c.at(-x, -y):
        backdrop(c)
        yield c
