"""The guide's chrome: the hint and settings tabs in the band under the item bar, the parchment
panel they open and the rows of its buttons."""
import math

from scenegen.art import picture
from scenegen.art.canvas import Canvas
from scenegen.art.common import INK, shade, tint, HONEY, WALNUT, BRASS, PAPER, LAMP


def tab(c, w, h):
    c.rect(0, -3, w - 6, h - 6, WALNUT, r=22)
    c.rect(0, 1, w - 16, h - 18, HONEY, r=16)
    c.line([(-w / 2 + 24, h / 2 - 16), (w / 2 - 24, h / 2 - 16)], tint(HONEY, 0.3), 3)


@picture("guide/hint_button")
def hint_button(path, m):
    # A lit bulb: help is at hand.
    c = Canvas(220, 100)
    tab(c, 220, 100)
    c.glow(0, 8, 34, LAMP, 0.5)
    c.path("M -12,-8 Q -24,4 -24,16 C -24,46 24,46 24,16 Q 24,4 12,-8 Z", LAMP, INK, 3)
    c.rect(0, -14, 30, 10, BRASS, r=3, sw=2.5)
    c.rect(0, -24, 24, 8, shade(BRASS), r=3, sw=2.5)
    c.path("M -7,4 L -3,12 L 0,4 L 3,12 L 7,4", None, shade(LAMP, 0.4), 2)
    return c.svg()


@picture("guide/settings_button")
def settings_button(path, m):
    # A brass cog.
    c = Canvas(220, 100)
    tab(c, 220, 100)
    teeth, r0, r1 = 8, 22, 30
    pts = []
    for k in range(teeth * 4):
        a = 2 * math.pi * k / (teeth * 4)
        r = r1 if k % 4 in (1, 2) else r0
        pts.append((r * math.cos(a), r * math.sin(a)))
    c.poly(pts, BRASS, INK, 3)
    c.circle(0, 0, 9, HONEY, sw=2.5)
    return c.svg()


@picture("guide/panel")
def panel(path, m):
    c = Canvas(660, 560)
    c.rect(0, 0, 654, 554, PAPER, r=22, stroke=BRASS, sw=6)
    c.rect(0, 0, 626, 526, None, r=16, stroke=shade(PAPER, 0.15), sw=2)
    return c.svg()


@picture("guide/row")
def row(path, m):
    c = Canvas(600, 110)
    c.rect(0, 0, 594, 104, tint(HONEY, 0.55), r=18, stroke=shade(HONEY, 0.2), sw=3)
    return c.svg()
