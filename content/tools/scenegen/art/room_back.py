"""The back wall of the room: the corner with the side cabinet, the lantern and the coin machine,
the inner desk with the cake, the cards and the wine, the floor, and USIRO, the wall seen whole, with
their world objects. The garden door is in garden_door, the darkness in back_dark."""
import math

from scenegen.art import picture, views
from scenegen.art import font
from scenegen.art.canvas import Canvas
from scenegen.art.common import (INK, LINE, shade, tint, wall, boards, wood_panel, brass_plate,
                                 screw, interior, coin, door_symbol, halo, CREAM, HONEY, WALNUT,
                                 BRASS, IRON, RUBY, DARK, WHITE, ICE, GOLD, SKY, LEAF, SAGE, PAPER,
                                 SEPIA, over_view)
from scenegen.art.devices import shape, animal, suit_shape, CHOC, PINK, VANILLA
from scenegen.art.garden_door import FLOOR_USIRO, U_DOOR, U_FAN_TOP, garden_door_wall, door2, kabecoin_view
from scenegen import clues

TIN = "#A9ADB0"
GLASS = "#E8F3F1"
BOTTLE = "#2F5A3A"
LABEL = "#EEF3E2"


# The corner -------------------------------------------------------------------------------------
def side_cabinet(c, x, y, k, open_=False):
    """The small side cabinet on its table; local 240 x 220 cabinet centred, table below."""
    with c.at(x, y, k):
        c.rect(0, -118, 270, 18, WALNUT)                        # table top
        for lx in (-110, 110):
            c.rect(lx, -170, 14, 90, WALNUT)
        c.rect(0, 0, 240, 220, HONEY, r=8)
        c.rect(0, 0, 210, 190, shade(HONEY, 0.06), sw=2, r=6)
        brass_plate(c, 30, 0, 120, 64, r=8, screws=False)
        for i in range(4):
            c.circle(-12 + i * 28, 0, 10, CREAM, sw=1.5)


def lantern(c, x, y, k, lit=False, stand=True):
    """The tin candle lantern; local units of CANDLE (shade 260 wide, 360 tall, centred at 0,20)."""
    with c.at(x, y, k):
        if stand:
            c.rect(0, -420, 24, 480, IRON)
        c.rect(0, -150, 300, 40, TIN)                            # base rim
        c.poly([(-120, -130), (120, -130), (110, 170), (-110, 170)], TIN)
        c.poly([(-95, -115), (95, -115), (88, 150), (-88, 150)], "#4A4038" if not lit else "#FFE9A8", sw=2)
        # the pierced holes of the shade
        for row in range(6):
            for col in range(5):
                hx = -70 + col * 35 + (row % 2) * 17
                hy = -90 + row * 42
                if abs(hx) < 82:
                    c.circle(hx, hy, 5, shade(TIN, 0.5) if not lit else "#FFF3C4", stroke=None)
        c.poly([(-140, 168), (140, 168), (0, 280)], shade(TIN, 0.1))    # the roof
        c.circle(0, 292, 14, None, stroke=IRON, sw=6)


def coin_machine(c, x, y, k, minted=False):
    """The squat brass coin machine; local units of COINSET."""
    with c.at(x, y, k):
        c.rect(0, -290, 560, 30, shade(BRASS, 0.35))             # feet
        c.rect(0, -20, 600, 520, BRASS, r=40)
        c.rect(0, -20, 560, 480, None, stroke=tint(BRASS, 0.35), sw=3, r=30)
        c.rect(0, 120, 520, 150, shade(BRASS, 0.12), r=18, sw=2)
        for sx in (-160, 0, 160):
            c.rect(sx, 120, 110, 110, shade(BRASS, 0.3), r=55)
            c.rect(sx, 120, 80, 18, DARK, r=8)
        if minted:
            c.rect(0, 120, 530, 160, "#9C7A3A", r=18)            # the shutter
            for i in range(5):
                c.line([(-250, 180 - i * 28), (250, 180 - i * 28)], shade("#9C7A3A", 0.3), 3)
        # the engraved plate: three small coins, an arrow, one big coin in the tray
        c.rect(0, 22, 330, 56, tint(BRASS, 0.25), r=8, sw=2)
        for i in range(3):
            c.circle(-130 + i * 34, 22, 13, None, stroke=INK, sw=2.5)
        font.text(c, ">", -12, 14, 18, INK, weight=3)
        c.circle(80, 22, 22, None, stroke=INK, sw=3)
        door_symbol(c, 80, 22, 22)
        c.line([(50, 0), (110, 0)], INK, 2.5)
        # the push button's collar and the output tray
        c.rect(0, -110, 220, 150, shade(BRASS, 0.25), r=30)
        c.rect(0, -106, 190, 120, tint(BRASS, 0.15), r=24)
        c.rect(0, -94, 160, 70, tint(BRASS, 0.45), r=18, stroke=None)
        c.rect(0, -225, 260, 60, DARK, r=12)
        # the eject lever
        c.circle(230, -200, 14, IRON)
        c.line([(230, -200), (270, -220)], IRON, 12)


def sumi(c):
    wall(c, floor_y=-270)
    c.box(-20, -262, 352, 302, "#EBD9B5", stroke=None)         # the side wall, a little darker
    c.line([(-20, -262), (-20, 302)], shade(CREAM, 0.25), 3)
    side_cabinet(c, -170, -60, 1.0)
    lantern(c, 160, 150, 0.55)
    coin_machine(c, 160, -170, 0.4)


def corner(c, x, y, k):
    """SUMI drawn small, for the back wall seen whole."""
    with c.at(x, y, k):
        side_cabinet(c, -170, -60, 1.0)
        lantern(c, 160, 150, 0.55)
        coin_machine(c, 160, -170, 0.4)


def sumipass(c):
    c.rect(0, 0, 704, 604, HONEY, stroke=None)
    c.rect(0, 0, 620, 540, shade(HONEY, 0.06), sw=2, r=10)
    brass_plate(c, 0, 0, 380, 200, r=16)
    for i in range(4):
        x = -105 + i * 70
        c.circle(x, 0, 28, BRASS, sw=2)
        c.circle(x, 0, 21, CREAM, sw=1.5)
        with c.at(x, 0):
            shape(c, "circle", 8, sw_fix := None) if False else c.circle(0, 0, 8, None, stroke=INK, sw=3)


def sumipassup(c):
    c.rect(0, 0, 704, 604, HONEY, stroke=None)
    brass_plate(c, 0, 0, 640, 260, r=24)
    for x in (-210, -70, 70, 210):
        c.circle(x, 0, 66, shade(BRASS, 0.35), sw=2)


def sumipassopen(c):
    c.rect(0, 0, 704, 604, HONEY, stroke=None)
    interior(c, 20, 0, 600, 520)
    c.box(-280, -260, 320, -120, shade(HONEY, 0.35), sw=2)
    c.poly([(-350, 290), (-300, 262), (-300, -262), (-350, -290)], HONEY)


# The lantern close ---------------------------------------------------------------------------------
RIM_ANIMALS = [("fish", -120), ("rabbit", -40), ("mouse", 45), ("cat", 125)]


def candle(c):
    wall(c, floor_y=-400, dado=False)
    lantern(c, 0, 20, 0.82, stand=True)
    # the white candle inside the shade
    c.rect(0, -30, 44, 130, WHITE, r=6)
    c.line([(0, 35), (0, 50)], INK, 3)
    for kind, x in RIM_ANIMALS:
        animal(c, kind, x, -82, 30, TIN, INK, 2)


@picture("world/FireTenka_Go")
def fire_tenka(path, m):
    c = Canvas(40, 60)
    c.path("M 0,-20 Q -14,0 0,26 Q 14,0 0,-20 Z", "#FFB347", INK, 2)
    c.path("M 0,-14 Q -6,0 0,12 Q 6,0 0,-14 Z", LAMP_CORE, None)
    return c.svg()


LAMP_CORE = "#FFF3B0"


@picture("world/Fire_Go")
def fire(path, m):
    c = Canvas(640, 480)
    # the warm halo and the four shadows the tin animals throw on the wall, in a row
    c.glow(0, 20, 300, "#FFD98A", 0.55)
    for kind, x in zip(clues.SHADOWS, (-255, -135, 135, 255)):
        animal(c, kind, x, 130, 58, "#3B2A20", None)
    c.path("M 0,0 Q -22,32 0,72 Q 22,32 0,0 Z", "#FFB347", INK, 2.5)
    c.path("M 0,8 Q -10,30 0,54 Q 10,30 0,8 Z", LAMP_CORE, None)
    return c.svg()


@picture("world/FireHiki_Go")
def fire_hiki(path, m):
    c = Canvas(110, 140)
    c.glow(0, 0, 70, "#FFD98A", 0.7)
    c.path("M 0,-18 Q -12,0 0,24 Q 12,0 0,-18 Z", "#FFB347", INK, 2)
    return c.svg()


# The coin machine ------------------------------------------------------------------------------------
def coinset(c):
    wall(c, floor_y=-275)
    coin_machine(c, 0, 0, 1.0)


def coinset3(c):
    wall(c, floor_y=-275)
    coin_machine(c, 0, 0, 1.0, minted=True)
    # the RETURN slot above the tray
    c.rect(0, 150, 230, 96, tint(BRASS, 0.2), r=12)
    c.rect(0, 172, 150, 16, DARK, r=8)
    font.text(c, "RETURN", 0, 118, 22, INK, weight=4)
    c.rect(0, -80, 190, 180, shade(BRASS, 0.3), r=20)
    c.rect(0, -80, 160, 150, DARK, r=16)


@picture("world/Coinpush_Go")
def coinpush(path, m):
    c = Canvas(200, 130)
    c.rect(0, 0, 196, 126, shade(BRASS, 0.25), r=30)
    c.rect(0, -4, 180, 104, shade(BRASS, 0.1), r=24)
    return c.svg()


# The inner desk --------------------------------------------------------------------------------------
CAKE_R, CAKE_H, CAKE_BASE, CAKE_TILT = 120, 100, -55, 28 / 120
CUT_FROM, CUT_TO = 15, 105          # the slice taken out: the front-right quarter, in degrees
CAKE_LAYERS = [{"pink": PINK, "cream": VANILLA, "brown": CHOC}[n] for n in clues.CAKE_LAYERS]   # top to bottom


def _cake_pt(angle, r, y):
    """A point of the cake's cylinder seen from slightly above: angle 90 faces the viewer."""
    a = math.radians(angle)
    return (r * math.cos(a), CAKE_BASE + y - r * math.sin(a) * CAKE_TILT)


def _arc(a0, a1, y, steps=24):
    return [_cake_pt(a0 + (a1 - a0) * i / steps, CAKE_R, y) for i in range(steps + 1)]


def _bands():
    """(top, bottom, colour) from the top: the icing, then the layers."""
    ih = CAKE_H * 0.14
    lh = (CAKE_H - ih) / len(CAKE_LAYERS)
    return [(CAKE_H, CAKE_H - ih, WHITE)] + [(CAKE_H - ih - i * lh, CAKE_H - ih - (i + 1) * lh, col)
                                             for i, col in enumerate(CAKE_LAYERS)]


def cake(c, x, y, k, cut=False):
    """The white-iced cake on its glass stand; local 300 wide, stand foot at y -120. Cut, the
    front-right quarter is gone and its two cut faces show the layers."""
    with c.at(x, y, k):
        c.poly([(-50, -120), (50, -120), (20, -70), (-20, -70)], GLASS)
        c.rect(0, -60, 300, 20, GLASS, r=8)
        if not cut:
            c.rect(0, -5, 240, 100, WHITE, r=6)
            c.ellipse(0, 45, 120, 28, WHITE)
            for i in range(6):
                c.circle(-90 + i * 36, 48 + (i % 2) * 4, 8, PINK, sw=1.5)
            c.path("M -120,10 Q -100,-10 -80,10 Q -60,-10 -40,10 Q -20,-10 0,10 Q 20,-10 40,10 Q 60,-10 80,10 "
                   "Q 100,-10 120,10", None, shade(WHITE, 0.12), 4)
            return
        for angle in (CUT_FROM, CUT_TO):
            for top, bottom, col in _bands():
                c.poly([_cake_pt(0, 0, top), _cake_pt(angle, CAKE_R, top), _cake_pt(angle, CAKE_R, bottom),
                        _cake_pt(0, 0, bottom)], col, sw=2)
        # the iced sides left standing either side of the gap, and the top
        for a0, a1 in ((0, CUT_FROM), (CUT_TO, 180)):
            c.poly(_arc(a0, a1, CAKE_H) + _arc(a1, a0, 0), WHITE)
        c.poly([_cake_pt(0, 0, CAKE_H)] + _arc(CUT_TO, 360 + CUT_FROM, CAKE_H, 48), WHITE)
        for a in (135, 165, 200, 240, 280, 320, 350):
            px, py = _cake_pt(a, CAKE_R * 0.84, CAKE_H)
            c.circle(px, py + 3, 8, PINK, sw=1.5)


def cake_slice(c, x, y, k):
    """The cut slice lying on its plate, a cut face to the viewer: icing, then the five layers."""
    with c.at(x, y, k):
        c.ellipse(0, -4, 115, 20, GLASS)
        w = 150
        for top, bottom, col in _bands():
            c.poly([(-w / 2, top), (w / 2, top), (w / 2, bottom), (-w / 2, bottom)], col, sw=2)
            if col == PINK:
                # strawberry seeds, as on the knob for this layer
                for i in range(7):
                    c.circle(-w / 2 + 12 + i * 21, (top + bottom) / 2 + (i % 2 * 2 - 1) * 3, 1.8,
                             tint(PINK, 0.65), stroke=None)
        # the iced rim of the cake at the slice's wide end
        c.path(f"M {w / 2},{CAKE_H} Q {w / 2 + 22},{CAKE_H / 2} {w / 2},0 Z", WHITE, INK, 2)


def cards_row(c, x, y, k):
    """The four cards as they lie on the desk; local 4 cards of 140 x 200."""
    with c.at(x, y, k):
        for i, (rank, suit) in enumerate(clues.CARDS):
            card(c, -240 + i * 160, 0, rank, suit)


PIPS = {"A": [(0, 0)], "2": [(0, 45), (0, -45)], "3": [(0, 50), (0, 0), (0, -50)],
        "4": [(-28, 45), (28, 45), (-28, -45), (28, -45)]}


def card(c, x, y, rank, suit):
    c.rect(x + 4, y - 5, 140, 200, INK, stroke=None, opacity=0.2)
    c.rect(x, y, 140, 200, WHITE, r=12)
    col = RUBY if suit in ("heart", "diamond") else INK
    font.text(c, rank, x - 48, y + 62, 26, col, weight=4.5)
    font.text(c, rank, x + 48, y - 88, 26, col, weight=4.5)
    suit_shape(c, suit, x - 48, y + 42, 9)
    s = 34 if rank == "A" else 20
    for px, py in PIPS[rank]:
        suit_shape(c, suit, x + px, y + py * 0.9, s)


def wine_rack(c, x, y, k, glow=None):
    """The small rack with three bottles; local: bottles at x -180, 0, 180, labels at y -20."""
    with c.at(x, y, k):
        c.rect(0, -170, 580, 30, WALNUT)
        c.rect(0, 150, 580, 24, WALNUT)
        for lx in (-280, 280):
            c.rect(lx, -10, 24, 330, WALNUT)
        for bx in (-180, 0, 180):
            c.path(f"M {bx - 55},-150 L {bx - 55},60 Q {bx - 55},110 {bx - 18},130 L {bx - 18},230 "
                   f"L {bx + 18},230 L {bx + 18},130 Q {bx + 55},110 {bx + 55},60 L {bx + 55},-150 Z", BOTTLE)
            c.rect(bx, 235, 40, 20, RUBY, r=4, sw=2)
            c.line([(bx - 36, 40), (bx - 36, -120)], tint(BOTTLE, 0.25), 8)
            c.rect(bx, -30, 96, 120, LABEL, r=6, sw=2)


def nakadesk_backdrop(c):
    wall(c, floor_y=-400, dado=False)
    # the desk top seen from close, its front edge along the bottom
    c.box(-352, -302, 352, 60, HONEY, stroke=None)
    c.line([(-352, 60), (352, 60)], INK, 3)
    for i in range(1, 4):
        c.line([(-352, 60 - i * 85), (352, 60 - i * 85)], shade(HONEY, 0.12), 3)
    c.box(-352, -302, 352, -270, shade(HONEY, 0.2), stroke=None)


NAKADESK_CAKE = (-190, 50, 0.72)
CAKE_CAKE = (0, 75, 1.3)


def nakadesk(c):
    nakadesk_backdrop(c)
    cake(c, *NAKADESK_CAKE)
    wine_rack(c, 220, 70, 0.3)
    cards_row(c, 10, -150, 0.36)


@picture("world/CakeHiki_Go")
def cake_hiki(path, m):
    with over_view("CakeHiki_Go", nakadesk_backdrop) as c:
        cake(c, *NAKADESK_CAKE, cut=True)
    return c.svg()


def wine(c):
    wall(c, floor_y=-400, dado=False)
    wine_rack(c, 0, 0, 1.0)


def cake_backdrop(c):
    wall(c, floor_y=-400, dado=False)
    c.box(-352, -302, 352, -60, HONEY, stroke=None)
    c.line([(-352, -60), (352, -60)], INK, 3)


def cake_view(c):
    cake_backdrop(c)
    cake(c, *CAKE_CAKE)


@picture("world/Cake_Go")
def cake_cut(path, m):
    with over_view("Cake_Go", cake_backdrop) as c:
        cake(c, *CAKE_CAKE, cut=True)
        # the slice lying in front, its five layers plain to see, and the knife beside it
        cake_slice(c, 110, -140, 0.8)
        with c.at(-95, -140, 0.55, rot=-8):
            knife(c)
    return c.svg()


def knife(c):
    c.path("M -160,-10 L 60,-10 L 60,18 L -140,18 Q -165,10 -160,-10 Z", "#D8DCE0")
    c.rect(120, 4, 120, 32, WALNUT, r=10)
    c.circle(100, 4, 6, BRASS, sw=1.5)
    c.circle(140, 4, 6, BRASS, sw=1.5)


def card_view(c):
    c.rect(0, 0, 704, 604, HONEY, stroke=None)
    for i in range(1, 7):
        c.line([(-352, 300 - i * 90), (352, 300 - i * 90)], shade(HONEY, 0.12), 3)
    cards_row(c, 0, 0, 1.0)


# The floor ---------------------------------------------------------------------------------------
def floor_close(c, board_up=False, hatch_open=False):
    boards(c, -352, -302, 352, 302, HONEY, n=5)
    # the loose board and its gap
    c.rect(-140, 10, 340, 100, HONEY if not board_up else DARK, sw=LINE)
    if not board_up:
        c.rect(-300, 10, 16, 100, DARK, stroke=None)
        c.line([(-140 - 170, -40), (-140 + 170, -40)], INK, 3)
    # the square hatch and its big slotted screw
    c.rect(190, -30, 200, 200, shade(HONEY, 0.1), sw=LINE)
    c.rect(190, -30, 176, 176, None, stroke=shade(HONEY, 0.3), sw=2)


def nakayuka(c):
    floor_close(c)
    c.circle(265, 45, 24, IRON)
    c.line([(248, 62), (282, 28)], INK, 5)


@picture("world/Nezi_Go")
def nezi(path, m):
    c = Canvas(240, 240)
    # the screw out and lying beside, the hatch lid lifted on its far edge
    c.rect(0, -10, 200, 200, DARK)
    c.poly([(-100, 90), (100, 90), (110, 118), (-110, 118)], shade(HONEY, 0.1))
    with c.at(85, -95, 1, rot=30):
        c.rect(0, 0, 16, 40, IRON, r=3, sw=2)
        c.circle(0, 22, 14, IRON, sw=2)
    return c.svg()


@picture("world/NeziHiki_Go")
def nezi_hiki(path, m):
    c = Canvas(30, 20)
    c.circle(-4, 0, 7, IRON, sw=1.5)
    c.rect(7, 0, 14, 5, IRON, sw=1)
    return c.svg()


def nakayuka2(c):
    boards(c, -352, -302, 352, 302, HONEY, n=5)
    c.rect(0, -30, 500, 240, "#3A2E24", r=8)
    for dx, dy, r in ((-160, -60, 40), (150, -80, 55), (-40, 40, 30), (180, 40, 25)):
        c.ellipse(dx, dy, r * 1.5, r * 0.6, "#5A4A3A", stroke=None, opacity=0.8)
    # the lifted board leaning at the back
    c.poly([(-270, 90), (270, 90), (250, 190), (-250, 190)], HONEY)


def nakayuka3(c):
    boards(c, -352, -302, 352, 302, HONEY, n=5)
    c.rect(0, 0, 520, 500, DARK, r=8)
    c.rect(0, -10, 440, 400, TIN, r=14)
    c.rect(0, -10, 410, 370, PAPER, r=8, sw=2)
    # a child's drawing: the ice coin in the door's slot, the big coin back into the machine
    ck = "#4A6FB5"
    c.rect(-110, 30, 120, 200, None, stroke=SEPIA, sw=4, r=6)                 # a door
    c.rect(-20, 60, 40, 80, None, stroke=SEPIA, sw=4)                         # the wall slot
    c.circle(-20, 150, 26, ICE, stroke=ck, sw=4)
    c.line([(-20, 120), (-20, 100)], ck, 4)
    c.poly([(-28, 104), (-20, 92), (-12, 104)], ck, ck, 2)
    c.rect(110, -60, 150, 150, None, stroke=SEPIA, sw=4, r=10)                # the machine
    for i in range(3):
        c.circle(70 + i * 40, -150, 14, GOLD, stroke=SEPIA, sw=3)
    c.circle(110, 80, 30, GOLD, stroke=SEPIA, sw=4)
    c.line([(110, 48), (110, 20)], RUBY, 4)
    c.poly([(100, 26), (110, 12), (120, 26)], RUBY, RUBY, 2)
    font.text(c, "ICE", -20, 186, 20, ck, weight=3.5, slant=0.15)
    c.line([(110, -90), (110, -125)], RUBY, 4)
    c.poly([(100, -118), (110, -132), (120, -118)], RUBY, RUBY, 2)


def usiro(c):
    x0, y0, x1, y1 = U_DOOR
    garden_door_wall(c, x0, x1, y0, y1, U_FAN_TOP, FLOOR_USIRO, (300, 20, 0.16))
    corner(c, -236, -65, 0.36)
    # the inner desk with its cake, cards and wine rack
    c.rect(-20, 0, 250, 22, WALNUT)
    for lx in (-130, 90):
        c.rect(lx, -80, 16, 150, WALNUT)
    c.rect(-20, -30, 220, 40, HONEY)
    cake(c, -85, 40, 0.3)
    wine_rack(c, 42, 56, 0.14)
    c.poly([(-40, 12), (20, 12), (16, 16), (-36, 16)], WHITE, sw=1.5)
    # the floor in front: the loose board and the small hatch
    c.rect(-110, -222, 150, 26, shade(HONEY, 0.03), sw=2)
    c.rect(-186, -222, 6, 26, DARK, stroke=None)
    c.rect(60, -220, 50, 30, shade(HONEY, 0.1), sw=2)
    c.circle(76, -212, 4, IRON, sw=1)


# The room's views in this module and what draws each on its cell.
VIEWS = {
    "SUMI": sumi,
    "SUMIPASS": sumipass,
    "SUMIPASSUP": sumipassup,
    "SUMIPASSOPEN": sumipassopen,
    "CANDLE": candle,
    "COINSET": coinset,
    "COINSET3": coinset3,
    "NAKADESK": nakadesk,
    "WINE": wine,
    "CAKE": cake_view,
    "CARD": card_view,
    "NAKAYUKA": nakayuka,
    "NAKAYUKA2": nakayuka2,
    "NAKAYUKA3": nakayuka3,
    "USIRO": usiro,
    "DOOR2": door2,
    "KABECOIN": kabecoin_view,
}
views(VIEWS)
