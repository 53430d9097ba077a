"""The items: one drawing per item, used at three sizes: the inventory icon, the inspection card
(the same object larger on parchment) and the pickup where it lies in the world (with a faint
cream halo)."""
import math

from scenegen.art import picture
from scenegen.art import font
from scenegen.art.canvas import Canvas
from scenegen.art.common import (INK, LINE, shade, tint, coin, door_symbol, parchment, star, CREAM,
                                 HONEY, WALNUT, BRASS, IRON, RUBY, EMERALD, ICE, ICE_SH, COPPER,
                                 SILVER, GOLD, WHITE, PAPER, SEPIA, SKY, LEAF)
from scenegen.art.devices import gear_shape
from scenegen.art.room_back import knife


def matchbox(c):
    c.rect(0, -6, 84, 54, RUBY, r=6)
    c.rect(0, -6, 56, 30, CREAM, r=4, sw=2)
    c.path("M -10,-10 Q 0,6 10,-10 Q 0,-22 -10,-10 Z", "#FFB347", INK, 1.5)
    c.rect(0, -29, 84, 8, "#6B4F3A", sw=1.5)
    with c.at(18, 26, 1, rot=20):
        c.rect(0, 0, 8, 40, "#F0D8B0", r=2, sw=1.5)
        c.circle(0, 20, 6, RUBY, sw=1.5)


def gem(c, colour, r=38):
    pts = [(math.sin(math.radians(a)) * r, math.cos(math.radians(a)) * r * 0.9) for a in range(0, 360, 45)]
    c.poly(pts, colour)
    inner = [(x * 0.5, y * 0.5 + 6) for x, y in pts]
    c.poly(inner, tint(colour, 0.3), sw=2)
    for (x, y), (ix, iy) in zip(pts, inner):
        c.line([(x, y), (ix, iy)], shade(colour, 0.3), 1.5)
    star(c, -12, 16, 8)


def cake_knife(c):
    with c.at(-6, 0, 0.3, rot=-20):
        knife(c)


def rag(c):
    c.path("M -42,-24 L 38,-30 L 46,16 Q 10,30 -40,22 Z", "#E8D9B0")
    for x in (-20, 2, 24):
        c.line([(x, -27), (x + 3, 22)], "#C9A86C", 3)
    for y in (-12, 6):
        c.line([(-41, y), (42, y - 4)], "#C9A86C", 3)
    c.path("M -40,22 Q -20,34 0,28", None, INK, 2)


def letter_opener(c, note=True):
    with c.at(0, 0, 1, rot=-25):
        c.path("M -48,0 L 8,-6 L 8,6 Z", SILVER)
        c.rect(26, 0, 40, 14, WALNUT, r=6)
        c.circle(8, 0, 5, BRASS, sw=1.5)
        if note:
            c.rect(-10, 12, 34, 24, PAPER, sw=2)
            c.line([(-20, 16), (2, 16)], SEPIA, 1.5)
            c.line([(-20, 8), (-2, 8)], SEPIA, 1.5)


def magnifier(c):
    with c.at(0, 0, 1, rot=-35):
        c.rect(0, -40, 12, 40, WALNUT, r=5)
        c.circle(0, 16, 30, BRASS)
        c.circle(0, 16, 23, "#D6ECF3", sw=2)
        c.path("M -12,22 Q -6,34 6,34", None, WHITE, 4)


def key_blade(c):
    c.rect(6, 0, 70, 10, IRON, sw=2)
    c.poly([(30, -5), (30, -18), (36, -18), (36, -12), (42, -12), (42, -18), (48, -18), (48, -5)], IRON, sw=2)
    c.rect(-32, 0, 12, 18, shade(IRON, 0.2), r=2, sw=2)


def key_bow(c):
    c.circle(0, 6, 24, None, stroke=IRON, sw=9)
    c.circle(0, 6, 24, None, stroke=INK, sw=1.5)
    for a in (45, 135, 225, 315):
        x, y = math.cos(math.radians(a)) * 28, 6 + math.sin(math.radians(a)) * 28
        c.circle(x, y, 6, IRON, sw=1.5)
    c.rect(0, -26, 12, 20, IRON, sw=2)


def key_assembled(c):
    with c.at(-22, 0, 0.8, rot=90):
        key_bow(c)
    with c.at(24, 0, 0.9):
        key_blade(c)


def wrench(c):
    with c.at(0, 0, 1, rot=-20):
        c.rect(0, 0, 70, 14, IRON, r=6)
        c.path("M 34,-16 L 52,-16 L 58,-6 L 46,-6 L 46,6 L 58,6 L 52,16 L 34,16 Z", IRON)
        c.path("M -34,-16 L -52,-16 L -58,-6 L -46,-6 L -46,6 L -58,6 L -52,16 L -34,16 Z", IRON)
        c.line([(-26, 3), (26, 3)], tint(IRON, 0.35), 3)


def flask(c):
    c.path("M -10,34 L -10,14 Q -34,4 -34,-16 Q -34,-44 0,-44 Q 34,-44 34,-16 Q 34,4 10,14 L 10,34 Z",
           "#D7EEF5")
    c.path("M -30,-16 Q -30,-40 0,-40 Q 30,-40 30,-16 Q 30,-4 14,2 L -14,2 Q -30,-4 -30,-16 Z", "#7FC4E2",
           stroke=None)
    c.rect(0, 40, 26, 16, "#B08150", r=4, sw=2)
    c.path("M -22,-10 Q -20,-28 -6,-32", None, WHITE, 4)


def ice_coin(c):
    coin(c, 0, 0, 36, ICE)
    c.circle(0, 0, 36, None, stroke=ICE_SH, sw=3)
    for x, y in ((-14, 12), (12, -10), (16, 18)):
        star(c, x, y, 7)


def door_key(c):
    c.circle(-30, 0, 20, None, stroke=IRON, sw=10)
    c.circle(-30, 0, 20, None, stroke=INK, sw=1.5)
    c.rect(18, 0, 74, 12, IRON, sw=2)
    c.poly([(40, -6), (40, -22), (48, -22), (48, -14), (56, -14), (56, -24), (64, -24), (64, -6)], IRON, sw=2)
    c.circle(-30, 0, 4, INK, stroke=None)


def brass_gear(c):
    gear_shape(c, 0, 0, 40, 8)


def coin_of(colour, mark=None):
    def d(c):
        coin(c, 0, 0, 36, colour, mark=mark)
    return d


def big_coin(c):
    coin(c, 0, 0, 44, BRASS)
    door_symbol(c, 0, -2, 28, shade(BRASS, 0.45))


ITEMS = {
    "01": matchbox, "02": lambda c: gem(c, EMERALD), "03": cake_knife, "04": coin_of(COPPER, "copper"),
    "05": rag, "06": coin_of(SILVER, "silver"), "07": letter_opener, "08": coin_of(GOLD, "gold"), "09": big_coin,
    "10": lambda c: gem(c, RUBY, 34), "11": magnifier, "12": key_blade, "12_assembled": key_assembled,
    "13": key_bow, "15": brass_gear, "17": wrench, "20": flask, "21": ice_coin, "22": door_key,
}
# The pickups' rects (w, h) as they lie in the world.
WORLD = {"01": (100, 70), "02": (120, 120), "03": (260, 80), "04": (120, 120), "05": (220, 120),
         "06": (130, 130), "07": (200, 80), "08": (120, 120), "09": (160, 160), "10": (110, 110),
         "11": (150, 100), "12": (180, 80), "13": (150, 110), "15": (170, 170), "17": (240, 90),
         "20": (100, 160), "21": (120, 120), "22": (240, 110)}
# Long items lie along their rect; the rest are scaled to fit it.
STRETCH = {"03": 2.6, "07": 2.0, "12": 2.0, "17": 2.3, "22": 2.0, "05": 2.0}


@picture("re:items/icon_(\\d\\d(?:_assembled)?)")
def icon(path, m):
    c = Canvas(128, 128)
    c.circle(0, 0, 58, CREAM, stroke=None, opacity=0.18)
    # long items shrink rather than run past the slot's edge
    c.fit(ITEMS[m.group(1)], 112, 112, 1.2)
    return c.svg()


@picture("re:items/about_(\\d\\d(?:_assembled)?)")
def about(path, m):
    c = Canvas(520, 390)
    parchment(c, 520, 390)
    c.fit(ITEMS[m.group(1)], 440, 310, 3.2)
    return c.svg()


@picture("re:items/world_(\\d\\d)")
def world(path, m):
    key = m.group(1)
    w, h = WORLD[key]
    c = Canvas(w, h)
    k = STRETCH.get(key, min(w, h) / 80)
    c.ellipse(0, 0, w / 2 - 3, h / 2 - 3, CREAM, stroke=None, opacity=0.22)
    c.ellipse(0, 0, w / 2 - 3, h / 2 - 3, None, stroke=CREAM, sw=2, opacity=0.8)
    c.fit(ITEMS[key], w - 8, h - 8, k)
    return c.svg()


@picture("items/about_none", "items/about_unused")
def about_none(path, m):
    c = Canvas(520, 390)
    parchment(c, 520, 390)
    c.rect(0, 10, 150, 150, None, stroke=shade(PAPER, 0.25), sw=4, r=20, )
    font.text(c, "?", 0, -18, 70, shade(PAPER, 0.3), weight=7)
    return c.svg()


@picture("items/about_07_note")
def about_note(path, m):
    c = Canvas(520, 390)
    parchment(c, 520, 390)
    # the note unfolded: the inner desk, a floorboard and an arrow, "pry here"
    c.rect(-60, 60, 240, 20, None, stroke=SEPIA, sw=3)
    c.line([(-160, 50), (-160, -40)], SEPIA, 3)
    c.line([(40, 50), (40, -40)], SEPIA, 3)
    c.rect(-60, -90, 300, 34, None, stroke=SEPIA, sw=3)
    c.line([(-210, -60), (90, -60)], SEPIA, 2)
    c.line([(120, -150), (110, -120), (100, -150)], SEPIA, 3) if False else None
    c.rect(-20, -90, 120, 34, "#E9D6A8", stroke=RUBY, sw=3)
    c.line([(150, 30), (60, -60)], RUBY, 4)
    c.poly([(60, -64), (64, -42), (82, -56)], RUBY, RUBY, 2)
    font.text(c, "PRY HERE", 160, 44, 26, RUBY, weight=3.5, slant=0.18)
    return c.svg()


@picture("items/about_11_lens")
def about_lens(path, m):
    c = Canvas(520, 390)
    parchment(c, 520, 390)
    # the lens seen close, over its own handle with the engraved words
    c.rect(0, -120, 470, 80, WALNUT, r=30)
    c.rect(0, -120, 440, 56, tint(WALNUT, 0.1), r=22, sw=2)
    font.text(c, "LOOK AT THE TOWER FLOOR", 0, -132, 22, BRASS, weight=3.5)
    c.circle(0, 70, 120, BRASS)
    c.circle(0, 70, 100, "#D6ECF3", sw=2)
    c.path("M -60,110 Q -30,150 20,150", None, WHITE, 8)
    return c.svg()
