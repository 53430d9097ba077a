"""Inside the tower-shed: the work desk with the book and the letter-lock drawer, the floor slab
with its bolt, hatch and gear mechanism, the seed cabinet, and the scratched corner boards."""
import math

from scenegen.art import picture, views
from scenegen.art import font
from scenegen.art.canvas import Canvas
from scenegen.art.common import (INK, LINE, shade, tint, boards, wood_panel, brass_plate, screw, over_view,
                                 interior, star, CREAM, HONEY, WALNUT, TERRA, BRASS, IRON, STONE,
                                 DARK, WHITE, LEAF, SAGE, PAPER, SEPIA, ICE_SH, RUBY, DUSK)
from scenegen.art.garden import bricks
from scenegen.art.devices import gear_shape, tulip, daisy, bluebell
from scenegen.clues import FLOOR_WORD, TABLET_HOLES

LEATHER = "#7B3F2A"
SLAB = "#A9A196"
FLOOR = "#9C7A55"


def shed_room(c, floor_y=-120):
    bricks(c, -352, floor_y, 352, 302, h=30, w=72)
    boards(c, -352, -302, 352, floor_y, FLOOR, n=4)
    c.line([(-352, floor_y), (352, floor_y)], INK, 3)


def book_closed(c, x, y, k, key=False, clasp=True):
    """The thick leather book with its brass clasp; local BOOK units (book 380 x 300)."""
    with c.at(x, y, k):
        c.rect(8, -10, 380, 290, shade(PAPER, 0.1))                       # page edges
        for i in range(5):
            c.line([(-170, -150 + i * 6), (190, -150 + i * 6)], shade(PAPER, 0.25), 1.5)
        c.rect(0, 0, 380, 290, LEATHER, r=16)
        c.rect(0, 0, 340, 250, None, stroke=shade(LEATHER, 0.3), sw=3, r=10)
        c.rect(-180, 0, 22, 290, shade(LEATHER, 0.25), sw=2)
        if not clasp:
            return
        # the brass clasp with its ornate keyhole
        c.rect(150, 0, 100, 80, BRASS, r=14)
        c.circle(150 - 60, 0, 1, BRASS, stroke=None)
        c.path("M 110,-34 Q 90,0 110,34", None, shade(BRASS, 0.35), 3)
        keyhole(c, 150, 0, 0.5)


def keyhole(c, x, y, k, outline=False):
    with c.at(x, y, k):
        if outline:
            # the engraved key shape round the hole
            c.circle(0, 70, 46, None, stroke=shade(BRASS, 0.45), sw=4)
            c.circle(0, 70, 24, None, stroke=shade(BRASS, 0.45), sw=3)
            c.path("M -14,24 L -14,-120 L 0,-136 L 14,-120 L 14,24", None, shade(BRASS, 0.45), 4)
            for ty in (-70, -100):
                c.line([(14, ty), (40, ty)], shade(BRASS, 0.45), 4)
        c.circle(0, 14, 20, DARK, stroke=None)
        c.poly([(-10, 10), (10, 10), (16, -44), (-16, -44)], DARK, stroke=None)


def drawer(c, x, y, k, wheels=True):
    """The desk drawer with its brass five-wheel letter lock; local ALFPASS units."""
    with c.at(x, y, k):
        c.rect(0, 0, 640, 320, HONEY, r=12)
        c.rect(0, 0, 600, 280, shade(HONEY, 0.06), r=8, sw=2)
        c.rect(0, 0, 340, 120, BRASS, r=14)
        if wheels:
            for i in range(5):
                c.rect(-120 + i * 60, 0, 44, 76, CREAM, r=6, sw=2)
                font.text(c, "A", -120 + i * 60, -12, 26, INK, weight=4, serif=True)
        c.rect(0, -110, 120, 24, IRON, r=10, sw=2)


def desk(c, x, y, k):
    """The work desk in DESK's units: the book on top, the drawer below."""
    with c.at(x, y, k):
        c.rect(0, -160, 700, 300, HONEY)
        c.rect(0, 0, 720, 30, WALNUT)
        drawer(c, 60, -150, 300 / 640)
        book_closed(c, -130, 90, 260 / 380)


def tou(c):
    shed_room(c)
    # the worn corner floorboards, the slab, the desk and the seed cabinet
    c.poly([(150, -120), (352, -120), (352, -250), (170, -250)], shade(FLOOR, 0.1), sw=2)
    for i in range(1, 5):
        c.line([(150 + i * 40, -120), (170 + i * 36, -250)], shade(FLOOR, 0.3), 2)
    c.poly([(-140, -165), (130, -165), (150, -280), (-170, -280)], SLAB)
    c.rect(-10, -222, 90, 40, IRON, r=6, sw=2)
    desk(c, -220, -40, 0.34)
    for lx in (-320, -120):
        c.rect(lx, -150, 12, 110, WALNUT)
    kadan_cabinet(c, 235, 90, 0.34)


def kadan_cabinet(c, x, y, k, open_=False):
    """The seed cabinet; local KADANPASS units (500 x 640)."""
    with c.at(x, y, k):
        c.rect(0, 0, 500, 640, WALNUT, r=14)
        if not open_:
            c.rect(0, 0, 440, 580, HONEY, r=10)
            c.rect(0, 0, 390, 530, shade(HONEY, 0.06), r=6, sw=2)
            brass_plate(c, 0, -40, 320, 170, r=20)
            for bx, fn in ((-95, tulip), (0, daisy), (95, bluebell)):
                c.circle(bx, -40, 40, CREAM, sw=2)
                fn(c, bx, -40, 30)
            c.rect(190, 40, 16, 60, BRASS, r=4, sw=2)
        else:
            interior(c, 0, 0, 440, 580, "#2E2118")
            for sy in (120, -120):
                c.rect(0, sy - 60, 440, 14, HONEY, sw=2)
            for i, col in enumerate((DUSK, "#F2C230", SAGE, "#8FB0D8")):
                c.rect(-150 + i * 70, 150, 56, 90, col, r=4, sw=2)
                c.circle(-150 + i * 70, 160, 12, WHITE, sw=1.5)
            c.poly([(-160, -120), (-60, -100), (-60, -80), (-160, -60)], IRON)     # the trowel
            c.rect(-40, -90, 80, 22, HONEY, r=8, sw=2)


def desk_view(c):
    bricks(c, -352, 0, 352, 302, h=40, w=96)
    desk(c, 0, 0, 1.0)


@picture("world/KeyHiki_Go")
def key_hiki(path, m):
    c = Canvas(40, 30)
    c.circle(-8, 4, 8, None, stroke=IRON, sw=3)
    c.line([(0, 4), (16, 4)], IRON, 4)
    return c.svg()


def alfpass(c):
    c.rect(0, 0, 704, 604, HONEY, stroke=None)
    c.rect(0, 240, 704, 40, WALNUT)
    drawer(c, 0, 0, 1.0)


def alfpassup(c):
    c.rect(0, 0, 704, 604, HONEY, stroke=None)
    brass_plate(c, 0, 0, 660, 260, r=24)
    for x in (-240, -120, 0, 120, 240):
        c.rect(x, 0, 108, 180, shade(BRASS, 0.35), r=12, sw=2)


def alfpassopen(c):
    c.rect(0, 0, 704, 604, HONEY, stroke=None)
    c.rect(0, 240, 704, 40, WALNUT)
    c.poly([(-300, 160), (300, 160), (340, -200), (-340, -200)], shade(HONEY, 0.2))
    interior(c, 0, -10, 600, 300, "#3A2A1E")
    c.rect(0, -200, 700, 90, HONEY, r=8)                                   # the drawer front
    c.rect(0, -200, 300, 56, BRASS, r=10, sw=2)
    c.path("M -240,60 Q -200,110 -150,70 Q -100,30 -60,80", None, "#D9C7A0", 5)   # string
    for i, (px, col) in enumerate(((-230, "#F2C230"), (-180, "#5E8C4A"), (-130, RUBY))):
        with c.at(px, -40, 1, rot=-20 + i * 8):
            c.rect(0, 0, 20, 110, col, r=3, sw=2)
            c.poly([(-10, -55), (10, -55), (0, -78)], "#F0D8B0", sw=2)


def book_backdrop(c, clasp=True):
    c.rect(0, 0, 704, 604, HONEY, stroke=None)
    c.line([(-352, 220), (352, 220)], shade(HONEY, 0.15), 3)
    book_closed(c, -60, 0, 1.0, clasp=clasp)


def book_view(c):
    book_backdrop(c)


@picture("world/Key_Go")
def key_go(path, m):
    # The clasp sprung open: its strap has flipped off the cover and hangs past the fore-edge,
    # the key still in its keyhole; on the cover only the catch it hooked onto is left.
    with over_view("Key_Go", lambda c: book_backdrop(c, clasp=False)) as c:
        c.circle(70, 0, 9, BRASS, sw=2)
        c.rect(128, -6, 90, 58, shade(BRASS, 0.1), r=12)
        c.path("M 86,-30 Q 98,-6 86,22", None, shade(BRASS, 0.4), 3)
        keyhole(c, 150, -6, 0.4)
        c.circle(150, 34, 13, None, stroke=IRON, sw=5)
        c.line([(150, 21), (150, -4)], IRON, 6)
    return c.svg()


def bookkey(c):
    c.rect(0, 0, 704, 604, LEATHER, stroke=None)
    c.rect(-260, 0, 40, 604, shade(LEATHER, 0.25), stroke=None)
    c.rect(0, 0, 360, 420, BRASS, r=40)
    c.rect(0, 0, 320, 380, None, stroke=tint(BRASS, 0.35), sw=3, r=32)
    for sx, sy in ((-130, 160), (130, 160), (-130, -160), (130, -160)):
        c.circle(sx, sy, 12, shade(BRASS, 0.2), sw=2)
    keyhole(c, 0, 0, 1.2, outline=True)


def bookopen(c):
    c.rect(0, 0, 704, 604, HONEY, stroke=None)
    c.rect(0, 20, 660, 470, LEATHER, r=20)


def corner(c, x, y, k):
    with c.at(x, y, k):
        c.poly([(-65, -45), (65, -45), (65, 45)], PAPER)
        c.poly([(-65, -45), (65, 45), (-30, 45)] if False else [(-65, -45), (65, 45), (65, -45)], shade(PAPER, 0.12))


@picture("re:world/book_corner_(next|prev)")
def book_corner(path, m):
    nxt = m.group(1) == "next"
    c = Canvas(130, 90)
    s = 1 if nxt else -1
    c.poly([(s * 60, -40), (s * 60, 40), (-s * 60, -40)], shade(PAPER, 0.1))
    c.poly([(s * 60, 40), (-s * 60, -40), (-s * 10, 30)], PAPER)
    c.line([(-s * 30, 0), (s * 20, 0)], SEPIA, 5)
    c.poly([(s * 30, 0), (s * 12, 12), (s * 12, -12)], SEPIA, SEPIA, 2)
    return c.svg()


# The floor slab ----------------------------------------------------------------------------------
def floor_slab(c, x, y, k, bolt=True):
    """The big square slab with the iron plate, its hex bolt and the round hatch; YUKAPASS units."""
    with c.at(x, y, k):
        c.rect(0, 0, 660, 520, SLAB, r=10)
        c.rect(0, 0, 620, 480, shade(SLAB, 0.06), r=8, sw=2)
        c.rect(60, 20, 480, 320, IRON, r=14)
        c.rect(60, 20, 450, 290, None, stroke=shade(IRON, 0.3), sw=3, r=10)
        c.circle(-20, -30, 110, shade(IRON, 0.2))
        c.circle(-20, -30, 90, shade(IRON, 0.1), sw=2)
        c.line([(-20, -30), (210, 80)], shade(IRON, 0.4), 14)     # the bar the bolt holds down
        if bolt:
            hexagon(c, 210, 80, 52)


def hexagon(c, x, y, r, colour="#8C8680"):
    pts = [(x + r * math.cos(math.radians(30 + i * 60)), y + r * math.sin(math.radians(30 + i * 60))) for i in range(6)]
    c.poly(pts, colour)
    c.circle(x, y, r * 0.45, shade(colour, 0.2), sw=2)


def yuka(c):
    boards(c, -352, -302, 352, 302, FLOOR, n=6)
    c.poly([(-250, 100), (250, 100), (290, -200), (-290, -200)], SLAB)
    with c.at(0, -40, 0.62, ky=0.55):
        c.rect(60, 20, 480, 320, IRON, r=14)
        c.circle(-20, -30, 110, shade(IRON, 0.2))
        c.line([(-20, -30), (210, 80)], shade(IRON, 0.4), 10)
        hexagon(c, 210, 80, 52)


@picture("world/Nezi2Hiki_Go")
def nezi2_hiki(path, m):
    c = Canvas(100, 60)
    hexagon(c, 20, -6, 18)
    c.ellipse(-30, 10, 30, 14, "#1A1614")
    return c.svg()


def yukapass(c):
    boards(c, -352, -302, 352, 302, FLOOR, n=6)
    floor_slab(c, 0, 0, 1.0)


@picture("world/Nezi2_Go")
def nezi2(path, m):
    c = Canvas(460, 300)
    with c.at(-60, 0):
        # the hatch open onto a dark round window, the bolt lying on the stone
        c.circle(-20, -30, 100, "#15110F")
        c.circle(-20, -30, 100, None, stroke=shade(IRON, 0.2), sw=6)
        c.rect(210, 80, 120, 110, IRON, stroke=None)
        c.circle(210, 80, 22, "#15110F", sw=2)
        with c.at(180, -90, 1, rot=25):
            c.rect(0, -30, 26, 70, "#8C8680", r=4, sw=2)
            hexagon(c, 0, 14, 34)
    return c.svg()


@picture("world/TamaHiki_Go")
def tama_hiki(path, m):
    c = Canvas(120, 120)
    gear_shape(c, 0, 0, 52, 0)
    return c.svg()


def yukapassup(c):
    c.rect(0, 0, 704, 604, "#2A2522", stroke=None)
    c.circle(0, 40, 300, "#3B3430", stroke=None)
    # the idle wheels of the mechanism around the empty axle
    gear_shape(c, -250, 200, 80, 10, colour="#8E7A4E")
    gear_shape(c, 260, 180, 70, 20, colour="#8E7A4E")
    c.rect(0, -230, 640, 150, "#3B3430", r=20, sw=2)
    c.circle(0, 40, 26, IRON)
    c.circle(0, 40, 10, DARK, stroke=None)


@picture("world/Tama_Go")
def tama(path, m):
    c = Canvas(600, 460)
    with c.at(0, 40):
        c.circle(0, 40, 130, None, stroke=shade(BRASS, 0.4), sw=6, opacity=0.8)
    return c.svg()


def yukapassopen(c):
    boards(c, -352, -302, 352, 302, FLOOR, n=6)
    # the slab tipped up on its hinge at the back
    c.poly([(-300, 160), (300, 160), (260, 300), (-260, 300)], SLAB)
    c.rect(0, -60, 640, 420, "#5C554E", r=12)
    c.rect(0, -60, 600, 380, "#2A2522", r=8, sw=2)
    # the small stone cistern
    c.rect(-160, -150, 200, 150, STONE, r=10)
    c.rect(-160, -130, 170, 100, "#5C8FA6", r=8, sw=2)
    # the carved tablet: six holes, 1 2 3 above and 4 5 6 below, the chest's filled ones filled
    c.rect(140, -40, 300, 240, "#CFC6B5", r=10)
    c.rect(140, -40, 270, 210, None, stroke=shade("#CFC6B5", 0.25), sw=2, r=6)
    for i, (hx, hy) in enumerate(((-90, 40), (0, 40), (90, 40), (-90, -50), (0, -50), (90, -50))):
        filled = i + 1 in TABLET_HOLES
        c.circle(140 + hx, -40 + hy, 30, "#E9BE3C" if filled else "#3A3330", sw=2.5)
        if filled:
            c.circle(140 + hx, -40 + hy, 20, None, stroke=shade("#E9BE3C", 0.3), sw=2)


def kadanpass(c):
    bricks(c, -352, -302, 352, 302, h=40, w=96)
    with c.at(0, 0, 1.0):
        c.rect(0, 0, 520, 700, WALNUT, r=14)
    kadan_cabinet(c, 0, 0, 1.0)


def kadanpassup(c):
    c.rect(0, 0, 704, 604, HONEY, stroke=None)
    c.rect(0, 0, 660, 560, shade(HONEY, 0.06), sw=2, r=10)


def kadanpassopen(c):
    bricks(c, -352, -302, 352, 302, h=40, w=96)
    kadan_cabinet(c, 0, 0, 1.0, open_=True)
    c.poly([(-250, 320), (-350, 280), (-350, -280), (-250, -320)], HONEY)


# The corner boards -----------------------------------------------------------------------------
def corner_boards(c, letters, lit):
    colour = FLOOR if lit else shade(FLOOR, 0.35)
    for i in range(5):
        x = -240 + i * 120
        c.rect(x, -40, 116, 620, colour, sw=2)
        c.line([(x - 40, 200), (x - 20, 240)], shade(colour, 0.2), 3)
        if letters:
            font.text(c, FLOOR_WORD[i], x, -110, 130, shade(FLOOR, 0.55), weight=16)
            font.text(c, FLOOR_WORD[i], x + 3, -113, 130, tint(FLOOR, 0.2), weight=4)
        else:
            # scratches too faint to read
            for j in range(4):
                c.line([(x - 30 + j * 14, -60 + j * 9), (x - 14 + j * 12, -20 + j * 7)], shade(colour, 0.15), 2)


def yukamozi(c):
    c.rect(0, 0, 704, 604, shade(FLOOR, 0.4), stroke=None)
    corner_boards(c, False, False)
    c.rect(0, 280, 704, 60, shade(TERRA, 0.4), stroke=None)


def yukamoziup(c):
    c.rect(0, 0, 704, 604, FLOOR, stroke=None)
    corner_boards(c, True, True)
    # the round lens vignette
    d = "M -352,-302 L 352,-302 L 352,302 L -352,302 Z M 0,290 C 160,290 330,170 330,-10 C 330,-190 160,-300 0,-300 " \
        "C -160,-300 -330,-190 -330,-10 C -330,170 -160,290 0,290 Z"
    c.path(d, "#1A1410", None, evenodd=True)
    c.path("M 0,290 C 160,290 330,170 330,-10 C 330,-190 160,-300 0,-300 C -160,-300 -330,-190 -330,-10 "
           "C -330,170 -160,290 0,290 Z", None, BRASS, 14)


# The room's views in this module and what draws each on its cell.
VIEWS = {
    "TOU": tou,
    "DESK": desk_view,
    "ALFPASS": alfpass,
    "ALFPASSUP": alfpassup,
    "ALFPASSOPEN": alfpassopen,
    "BOOK": book_view,
    "BOOKKEY": bookkey,
    "BOOKOPEN": bookopen,
    "YUKA": yuka,
    "YUKAPASS": yukapass,
    "YUKAPASSUP": yukapassup,
    "YUKAPASSOPEN": yukapassopen,
    "KADANPASS": kadanpass,
    "KADANPASSUP": kadanpassup,
    "KADANPASSOPEN": kadanpassopen,
    "YUKAMOZI": yukamozi,
    "YUKAMOZIUP": yukamoziup,
}
views(VIEWS)
