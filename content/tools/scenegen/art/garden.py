"""The walled garden: the garden seen from the back step, its two walls with the stones, the
chest, the lamp hatch and the four-corner slab, the flowerbed with the ice house and the
sunflower, the path behind the shed; the garden backdrops and overlays."""
import math

from scenegen.art import picture, views
from scenegen.art.canvas import Canvas
from scenegen.art.common import (INK, LINE, shade, tint, cell, coin, halo, interior, star, CREAM,
                                 HONEY, WALNUT, TERRA, BRASS, IRON, SAGE, LEAF, SKY, DUSK, ICE,
                                 ICE_SH, STONE, DARK, WHITE, VELVET, RUBY)
from scenegen.art.devices import tulip, daisy, bluebell
from scenegen.clues import FLOWERS, STONES_OUT

LAWN = SAGE
DRYSTONE = "#B9AE9A"
BRICK = TERRA
MORTAR = "#E3CBB0"
SOIL = "#7A5234"
STICKS = {"tulip": tulip, "bluebell": bluebell, "daisy": daisy}


def sky(c, y0=-302):
    c.box(-352, y0, 352, 302, SKY, stroke=None)
    for cx, cy, r in ((-200, 230, 34), (-160, 240, 44), (-120, 228, 30), (170, 260, 30), (205, 266, 38)):
        c.circle(cx, cy, r, WHITE, stroke=None, opacity=0.8)


def bricks(c, x0, y0, x1, y1, h=26, w=64, colour=BRICK, mortar=True):
    c.box(x0, y0, x1, y1, colour, stroke=None)
    if mortar:
        rows = int((y1 - y0) / h) + 1
        for r in range(rows):
            y = y0 + r * h
            if y > y1:
                break
            c.line([(x0, y), (x1, y)], MORTAR, 2.5)
            off = (w / 2) * (r % 2)
            x = x0 + off
            while x < x1:
                if x > x0:
                    c.line([(x, y), (x, min(y + h, y1))], MORTAR, 2.5)
                x += w
    c.box(x0, y0, x1, y1, None, sw=LINE)


def drystone(c, x0, y0, x1, y1, s=40, seed=1):
    c.box(x0, y0, x1, y1, shade(DRYSTONE, 0.2), stroke=None)
    y = y0
    row = 0
    while y < y1:
        x = x0 - (row % 2) * s * 0.5
        while x < x1:
            w = s * (0.8 + ((seed * 7 + int(x) * 13 + row * 5) % 5) * 0.12)
            cx = max(x0 + 6, min(x1 - 6, x + w / 2))
            ww = min(w - 4, (x1 - x0) - 6)
            hh = min(s * 0.62, y1 - y - 3)
            if hh > 6:
                c.rect(cx, y + hh / 2 + 2, ww, hh, DRYSTONE, sw=2, r=hh * 0.4)
            x += w
        y += s * 0.66
        row += 1
    c.box(x0, y0, x1, y1, None, sw=LINE)


def shed(c, x, y, k):
    """The little brick tower-shed with its pointed roof; local: body 180 x 200 from y -100."""
    with c.at(x, y, k):
        bricks(c, -90, -100, 90, 100, h=16, w=36)
        c.poly([(-110, 96), (0, 260), (110, 96)], shade(TERRA, 0.25))
        for i in range(1, 5):
            yy = 96 + i * 32
            hw = 110 * (1 - i * 32 / 164)
            c.line([(-hw, yy), (hw, yy)], shade(TERRA, 0.45), 3)
        c.rect(0, -40, 70, 120, WALNUT, r=6)
        c.rect(0, -40, 54, 104, shade(WALNUT, 0.2), sw=2, r=4)
        c.circle(20, -40, 5, BRASS, sw=1.5)
        c.circle(0, 150, 14, "#CFE6EE", sw=2)


def lawn(c, y1, y0=-302):
    c.box(-352, y0, 352, y1, LAWN, stroke=None)
    for i, (gx, gy) in enumerate(((-260, y1 - 40), (-60, y1 - 80), (120, y1 - 30), (240, y1 - 110),
                                  (-180, y1 - 150), (40, y1 - 200))):
        if gy > y0:
            c.path(f"M {gx},{gy} L {gx + 5},{gy + 14} M {gx + 9},{gy} L {gx + 12},{gy + 12}", None,
                   shade(LAWN, 0.25), 3)


def flowerbed(c, x, y, k, sunflower=True, icehouse=True, mound=True):
    """The long flowerbed in KADAN's units: six plants from x -140 to 160, the sunflower at 262."""
    with c.at(x, y, k):
        c.path("M -350,-160 L 350,-160 L 350,-280 L -350,-280 Z", SOIL, INK, LINE)
        c.rect(0, -160, 704, 14, shade(STONE, 0.1), sw=2)
        for i, kind in enumerate(FLOWERS):
            fx = -140 + i * 60
            c.line([(fx - 14, -160), (fx - 6, -110)], LEAF, 6)
            c.line([(fx + 14, -160), (fx + 6, -112)], LEAF, 6)
            STICKS[kind](c, fx, -60, 48)
        if sunflower:
            c.line([(262, -170), (262, 150)], LEAF, 9)
            for ly, side in ((-40, -1), (40, 1)):
                c.path(f"M 262,{ly} Q {262 + side * 50},{ly + 30} {262 + side * 70},{ly + 5} "
                       f"Q {262 + side * 40},{ly - 12} 262,{ly} Z", LEAF, INK, 2)
            for i in range(14):
                a = math.radians(i * 360 / 14)
                c.ellipse(262 + math.sin(a) * 46, 170 + math.cos(a) * 46, 15, 28, "#F2C230", sw=2, rot=i * 360 / 14)
            c.circle(262, 170, 34, "#6B4226", sw=2)
        if mound:
            c.path("M 185,-250 Q 250,-170 320,-250 Z", shade(SOIL, 0.2), INK, 2.5)
            for dx in (-30, 0, 24):
                c.circle(250 + dx, -228 + (dx % 7), 5, shade(SOIL, 0.4), stroke=None)
        if icehouse:
            ice_house(c, -255, -90)


def ice_house(c, x, y):
    """The low stone ice house; local 170 x 220 centred, its wooden lid on top (y 70)."""
    with c.at(x, y):
        c.path("M -85,-110 L -85,40 Q 0,80 85,40 L 85,-110 Z", DRYSTONE)
        for row in range(4):
            for col in range(3):
                sx = -56 + col * 56 + (row % 2) * 20
                if sx < 70:
                    c.rect(sx, -90 + row * 36, 46, 28, shade(DRYSTONE, 0.08), sw=2, r=10)
        c.rect(0, 70, 160, 26, HONEY, r=8)
        c.line([(-40, 60), (-40, 82)], shade(HONEY, 0.3), 2)
        c.line([(40, 60), (40, 82)], shade(HONEY, 0.3), 2)
        c.rect(0, -60, 60, 80, DARK, r=20)


# NIWA ------------------------------------------------------------------------------------------------
def niwa(c):
    sky(c)
    lawn(c, -10)
    # the far wall at the back, and the two side walls in perspective
    bricks(c, -250, -10, 250, 60, h=16, w=36, colour=shade(BRICK, 0.05))
    shed(c, 0, 40, 0.85)
    c.poly([(-352, -302), (-210, -160), (-210, 110), (-352, 230)], DRYSTONE)
    for i in range(7):
        yy = -150 + i * 38
        c.line([(-352, yy - 40 + i * 8), (-210, yy + 10)], shade(DRYSTONE, 0.25), 3)
    c.poly([(352, -302), (210, -160), (210, 110), (352, 230)], BRICK)
    for i in range(12):
        yy = -150 + i * 22
        c.line([(352, yy - 90 + i * 8), (210, yy)], MORTAR, 2.5)
    c.poly([(-352, -302), (-210, -160), (-210, 110), (-352, 230)], None)
    c.poly([(352, -302), (210, -160), (210, 110), (352, 230)], None)
    flowerbed(c, 0, -150, 0.5, icehouse=True)
    # a hint of the shrub by the right wall and of the chest by the left
    c.circle(250, -60, 40, LEAF)
    c.rect(-260, -175, 70, 44, IRON, r=6)


# HIDARI: the dry-stone wall and the chest ------------------------------------------------------------
STONE_X = [-290 + i * 60 for i in range(7)]
OUT = {n - 1 for n in STONES_OUT}   # indexes of the stones that stick out


def wall_stones(c, x, y, k, dramatic=False):
    """The row of seven rounded stones; local centre row at y 0, spacing 60."""
    with c.at(x, y, k):
        for i, sx in enumerate(STONE_X):
            sx = sx + 180
            if i in OUT:
                c.ellipse(sx + 14, -14, 30, 22, "#5E564B", stroke=None, opacity=0.55)   # the cast shadow
                c.ellipse(sx, 0, 29, 23, tint(DRYSTONE, 0.2), sw=LINE)
                c.path(f"M {sx - 16},{8} Q {sx - 4},{19} {sx + 10},{16}", None, WHITE, 4, opacity=0.8)
            else:
                c.ellipse(sx, 0, 27, 21, shade(DRYSTONE, 0.05), stroke=shade(DRYSTONE, 0.45), sw=2)


def hidari(c):
    sky(c)
    drystone(c, -352, -90, 352, 240, s=44)
    c.box(-352, -302, 352, -90, LAWN, stroke=None)
    c.line([(-352, -90), (352, -90)], INK, 3)
    with c.at(-110, 110, 1.0):
        c.rect(0, 0, 430, 80, shade(DRYSTONE, 0.25), r=20, sw=2)
    wall_stones(c, -110, 110, 1.0)
    chest(c, 170, -170, 0.55)


def chest(c, x, y, k, open_=False):
    """The iron chest on its stone plinth; local LASTPASS units (lid 560 x 360)."""
    with c.at(x, y, k):
        c.rect(0, -240, 440, 60, STONE)
        c.rect(0, -120, 400, 180, shade(IRON, 0.1), r=10)
        c.rect(0, 40, 400, 140, IRON, r=20)
        for hx in (-150, 0, 150):
            for hy in (70, 10):
                c.circle(hx, hy, 16, DARK, sw=2)
        for sx in (-150, 150):
            c.rect(sx, -120, 20, 180, shade(IRON, 0.3), sw=2)


def dekoboko(c):
    drystone(c, -352, -302, 352, 302, s=70, seed=3)
    c.rect(0, 0, 720, 200, shade(DRYSTONE, 0.25), sw=2)
    with c.at(0, 0):
        for i, sx in enumerate(STONE_X):
            sx = -282 + i * 94
            if i in OUT:
                c.ellipse(sx + 22, -22, 46, 36, "#5E564B", stroke=None, opacity=0.6)
                c.ellipse(sx, 0, 46, 37, tint(DRYSTONE, 0.2), sw=LINE)
                c.path(f"M {sx - 26},{12} Q {sx - 6},{30} {sx + 16},{26}", None, WHITE, 6, opacity=0.8)
            else:
                c.ellipse(sx, 0, 43, 34, shade(DRYSTONE, 0.05), stroke=shade(DRYSTONE, 0.45), sw=2)


def lastpass(c):
    c.rect(0, 0, 704, 604, LAWN, stroke=None)
    c.rect(0, 0, 660, 440, IRON, r=30)
    c.rect(0, 0, 620, 400, shade(IRON, 0.12), r=22, sw=2)
    for sx in (-1, 1):
        for sy in (-1, 1):
            c.circle(sx * 290, sy * 180, 10, shade(IRON, 0.3), sw=2)
    for hx in (-150, 0, 150):
        for hy in (70, -70):
            c.circle(hx, hy, 52, shade(IRON, 0.35), sw=2)
            c.circle(hx, hy, 44, DARK, sw=2)


def lastpassopen(c):
    c.rect(0, 0, 704, 604, LAWN, stroke=None)
    c.poly([(-320, 120), (320, 120), (300, 290), (-300, 290)], IRON)          # the lid, raised
    c.rect(0, -60, 660, 360, IRON, r=20)
    c.rect(0, -50, 580, 280, VELVET, r=14)
    c.rect(0, -40, 520, 220, shade(VELVET, 0.15), r=10, sw=2)


# MIGI: the brick wall, the hatch and the slab ---------------------------------------------------------
def hatch_door(c, x, y, k, lamps=True):
    """The low wooden hatch door; local DEKOBOKOPASS units (600 x 420)."""
    with c.at(x, y, k):
        c.rect(0, 0, 640, 440, WALNUT, r=30)
        c.rect(0, 0, 600, 400, HONEY, r=24)
        for i in range(1, 6):
            c.line([(-300 + i * 100, -195), (-300 + i * 100, 195)], shade(HONEY, 0.15), 3)
        c.rect(0, 140, 600, 30, IRON, sw=2)
        c.rect(0, -140, 600, 30, IRON, sw=2)
        c.rect(0, 20, 620, 110, shade(WALNUT, 0.1), r=20)
        if lamps:
            for i in range(7):
                c.circle(-270 + i * 90, 20, 37, BRASS)
                c.circle(-270 + i * 90, 20, 29, "#7E8F84", sw=2)


def migi(c):
    sky(c)
    bricks(c, -352, -60, 352, 230)
    c.box(-352, -302, 352, -60, LAWN, stroke=None)
    c.line([(-352, -60), (352, -60)], INK, 3)
    hatch_door(c, -150, 60, 0.42)
    # the shrub half hiding the hatch
    for bx, by, r in ((-30, -40, 60), (20, -10, 50), (-60, 10, 44), (40, -60, 46)):
        c.circle(bx, by, r, LEAF)
    for bx, by in ((-20, -10), (30, -40), (-60, -30)):
        c.circle(bx, by, 6, "#E8A49A", sw=1.5)
    slab(c, 150, -200, 0.45)


def slab(c, x, y, k):
    """The square stone slab in the lawn with its four round corner stones, in perspective;
    local YOSUMIPASS units."""
    with c.at(x, y, k):
        c.poly([(-230, -150), (230, -150), (180, 120), (-180, 120)], STONE)
        c.poly([(-200, -130), (200, -130), (158, 100), (-158, 100)], shade(STONE, 0.06), sw=2)
        for sx, sy, r in ((-180, 120, 34), (180, 120, 34), (-230, -150, 44), (230, -150, 44)):
            c.ellipse(sx, sy, r, r * 0.7, tint(STONE, 0.1))
            c.path(f"M {sx - r * 0.6},{sy + r * 0.1} Q {sx - r * 0.2},{sy + r * 0.55} {sx + r * 0.3},{sy + r * 0.45}",
                   None, WHITE, 3, opacity=0.7)


def dekobokopass(c):
    bricks(c, -352, -302, 352, 302, h=40, w=100)
    hatch_door(c, 0, 0, 1.0, lamps=False)


def dekobokopassopen(c):
    bricks(c, -352, -302, 352, 302, h=40, w=100)
    # the passage through the wall with daylight and ivy beyond
    c.rect(0, -40, 300, 400, shade(BRICK, 0.4), r=20)
    c.rect(0, -50, 240, 340, "#FFF3D6", r=16)
    c.box(-120, -220, 120, -100, LAWN, stroke=None)
    c.rect(0, -50, 240, 340, None, r=16)
    for ix, iy in ((-100, 80), (-90, 30), (100, 100), (90, 50), (-100, -20), (95, 0)):
        c.ellipse(ix, iy, 22, 14, LEAF, rot=30)
    # the hatch door swung open to the right
    c.poly([(150, 160), (330, 230), (330, -300), (150, -240)], HONEY)
    c.poly([(150, 100), (330, 150), (330, 110), (150, 60)], IRON, sw=2)


def ura(c):
    sky(c)
    bricks(c, -352, -80, 80, 302, h=26, w=64)          # the back of the tower-shed
    for ix, iy in ((-300, 200), (-260, 150), (-310, 90), (-240, 40), (-290, -20), (-200, 230), (40, 260), (60, 200)):
        c.ellipse(ix, iy, 26, 16, LEAF, rot=(ix + iy) % 60)
    c.box(80, -80, 352, 302, shade(SKY, 0.02), stroke=None)
    drystone(c, 80, -80, 352, 160, s=44, seed=5)
    c.box(-352, -302, 352, -80, "#C9B48E", stroke=None)               # the narrow path
    c.line([(-352, -80), (352, -80)], INK, 3)
    # the rain barrel
    c.rect(-200, -60, 150, 200, WALNUT, r=20)
    for yy in (-120, 0):
        c.rect(-200, yy, 154, 14, IRON, sw=2)
    c.ellipse(-200, 40, 75, 16, "#4C6E86")
    # the old bench
    c.rect(100, -110, 300, 26, HONEY, r=6)
    c.rect(100, -40, 300, 20, HONEY, r=6)
    for lx in (-30, 230):
        c.rect(lx, -170, 16, 100, WALNUT)


def yosumipass(c):
    c.rect(0, 0, 704, 604, LAWN, stroke=None)
    lawn(c, 300)
    slab(c, 0, -30, 1.0)


def yosumipassup(c):
    c.rect(0, 0, 704, 604, LAWN, stroke=None)
    lawn(c, 300)
    c.rect(0, 0, 520, 440, STONE, r=10)
    c.rect(0, 0, 400, 320, shade(STONE, 0.06), sw=2)


def yosumipassopen(c):
    c.rect(0, 0, 704, 604, LAWN, stroke=None)
    lawn(c, 300)
    c.poly([(-200, -190), (200, -190), (160, 60), (-160, 60)], "#4E6B3A")
    c.poly([(-170, -170), (170, -170), (138, 40), (-138, 40)], "#6E8C4E", sw=2)
    for mx, my in ((-120, -140), (110, -150), (-90, 10), (100, 20), (0, -160)):
        c.circle(mx, my, 14, "#88A866", stroke=None)
    # the slab slid aside
    c.poly([(90, 80), (340, 80), (300, 270), (130, 270)], STONE)


# KADAN, HANDLE, KORI ------------------------------------------------------------------------------------
def kadan(c):
    sky(c)
    bricks(c, -352, 0, 352, 200, h=26, w=64, colour=shade(BRICK, 0.05))
    c.box(-352, -302, 352, 0, LAWN, stroke=None)
    c.line([(-352, 0), (352, 0)], INK, 3)
    flowerbed(c, 0, 0, 1.0)


def handle(c):
    c.rect(0, 0, 704, 604, SOIL, stroke=None)
    for dx, dy, r in ((-250, 200, 40), (230, 220, 30), (-280, -220, 36), (270, -200, 44)):
        c.circle(dx, dy, r, shade(SOIL, 0.2), stroke=None)
    c.line([(260, 302), (260, 150)], LEAF, 18)                          # the sunflower's stalk
    # the buried wooden box, lid up
    c.poly([(-230, 60), (230, 60), (210, 230), (-210, 230)], HONEY)
    c.poly([(-200, 80), (200, 80), (184, 210), (-184, 210)], shade(HONEY, 0.08), sw=2)
    c.rect(0, -70, 480, 240, HONEY, r=10)
    interior(c, 0, -70, 430, 190, "#3A2A1E")
    c.circle(0, 150, 34, None, stroke=IRON, sw=12)
    c.circle(0, 150, 34, None, stroke=INK, sw=2)


def kori(c):
    c.rect(0, 0, 704, 604, "#7D8E96", stroke=None)
    for row in range(5):
        for col in range(6):
            c.rect(-300 + col * 120 + (row % 2) * 60, 250 - row * 70, 110, 60, "#92A3AA", sw=2, r=16)
    # the old block of ice with a coin-shaped hollow in its top
    c.rect(0, -60, 520, 330, ICE, r=40)
    c.rect(0, -60, 480, 290, None, stroke=ICE_SH, sw=3, r=30)
    c.circle(0, -40, 62, ICE_SH)
    c.circle(0, -44, 54, "#C4E6F2", stroke=None)
    for fx, fy in ((-210, 80), (200, 60), (-190, -190), (210, -180), (-60, 80), (100, -170)):
        star(c, fx, fy, 12)


@picture("world/Mizu_Go")
def mizu(path, m):
    c = Canvas(140, 140)
    c.circle(0, 0, 56, "#7FC4E2", stroke=None, opacity=0.85)
    c.path("M -30,18 Q -10,32 16,28", None, WHITE, 4, opacity=0.8)
    return c.svg()


@picture("world/Kori_Go")
def kori_frost(path, m):
    c = Canvas(240, 200)
    for i in range(16):
        a = math.radians(i * 360 / 16)
        x, y = math.cos(a) * 92, math.sin(a) * 74
        star(c, x, y, 9 + (i % 3) * 3)
    c.circle(0, 0, 64, None, stroke=WHITE, sw=5, opacity=0.9)
    return c.svg()


@picture("world/KoriHiki_Go")
def kori_hiki(path, m):
    c = Canvas(160, 60)
    c.rect(0, -10, 164, 30, ICE, r=10, stroke=ICE_SH, sw=2, opacity=0.85)
    for x in (-55, -15, 25, 60):
        star(c, x, -8 + (x % 2) * 6, 8)
    return c.svg()


# Backdrops and overlays ---------------------------------------------------------------------------------
def garden_backdrop(c, horizon, shed_x, shed_y, k):
    sky(c)
    lawn(c, horizon)
    bricks(c, -352, horizon, 352, horizon + 60 * k, h=14 * k, w=32 * k, colour=shade(BRICK, 0.05))
    shed(c, shed_x, shed_y, k)
    flowerbed(c, shed_x, horizon - 150 * k, 0.45 * k, icehouse=True)


@picture("backdrops/Haikei1_Go")
def haikei1(path, m):
    c = cell()
    garden_backdrop(c, -60, 215, 0, 0.5)
    return c.svg()


@picture("backdrops/Haikei2_Go")
def haikei2(path, m):
    c = cell()
    garden_backdrop(c, -80, -40, -40, 0.8)
    return c.svg()


def petal(c, x, y, s, rot):
    with c.at(x, y, 1, rot=rot):
        for i in range(5):
            a = math.radians(i * 72)
            c.ellipse(math.sin(a) * s * 0.55, math.cos(a) * s * 0.55, s * 0.35, s * 0.55, DUSK, stroke=None,
                      rot=rot + i * 72)
        c.circle(0, 0, s * 0.22, "#F6CFC6", stroke=None)


PETALS = [(-280, 200, 12, 10), (-150, 120, 9, 40), (-40, 250, 11, 75), (90, 170, 10, 20), (220, 230, 13, 55),
          (300, 60, 9, 5), (-300, -60, 10, 30), (-120, -150, 12, 80), (60, -60, 9, 15), (200, -180, 11, 45),
          (-220, 20, 8, 65), (150, 40, 8, 35)]


@picture("overlays/Pyuki_Go")
def pyuki(path, m):
    c = cell()
    c.box(-352, 200, 352, 302, "#FFF3D6", stroke=None, opacity=0.5)
    for x, y, s, r in PETALS:
        petal(c, x, y, s * 1.4, r)
    return c.svg()


def sunbeams(c, x0, x1, y_top, y_floor):
    """Three beams from a fanlight spanning x0..x1 at y_top, slanting down to the floor."""
    w = (x1 - x0) / 4
    for i in (0, 1.5, 3):
        bx = x0 + w * (i + 0.5)
        c.poly([(bx - w * 0.3, y_top), (bx + w * 0.3, y_top), (bx - 150 + w * 0.9, y_floor), (bx - 150 - w * 0.9, y_floor)],
               "#FFF8E6", stroke=None, opacity=0.28)


@picture("overlays/sunbeams_USIRO")
def sunbeams_usiro(path, m):
    c = cell()
    sunbeams(c, 145, 285, 200, -300)
    for x, y, s, r in PETALS[6:9]:
        petal(c, x * 0.5 + 60, y * 0.4 - 200, s * 1.1, r)
    return c.svg()


@picture("overlays/sunbeams_DOOR2")
def sunbeams_door2(path, m):
    c = cell()
    sunbeams(c, -190, 110, 280, -300)
    for x, y, s, r in PETALS[6:10]:
        petal(c, x * 0.6 - 40, y * 0.4 - 220, s * 1.3, r)
    return c.svg()


# The room's views in this module and what draws each on its cell.
VIEWS = {
    "NIWA": niwa,
    "HIDARI": hidari,
    "DEKOBOKO": dekoboko,
    "LASTPASS": lastpass,
    "LASTPASSOPEN": lastpassopen,
    "MIGI": migi,
    "DEKOBOKOPASS": dekobokopass,
    "DEKOBOKOPASSOPEN": dekobokopassopen,
    "URA": ura,
    "YOSUMIPASS": yosumipass,
    "YOSUMIPASSUP": yosumipassup,
    "YOSUMIPASSOPEN": yosumipassopen,
    "KADAN": kadan,
    "HANDLE": handle,
    "KORI": kori,
}
views(VIEWS)
