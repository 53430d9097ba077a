"""The front wall of the room: the three-tier shelf and its cabinets, the painting and the safe
behind it, the front door and its candle panel, with their world objects. The cuckoo clock is in
cuckoo_clock."""
from scenegen.art import picture, views
from scenegen.art import font
from scenegen.art.canvas import Canvas
from scenegen.art.cuckoo_clock import cuckoo_clock, view_clock, view_renti, view_rentiopen
from scenegen.art.devices import moon, bird, BIRD_W, BIRD_B
from scenegen import clues
from scenegen.art.common import (INK, LINE, shade, tint, wall, wood_panel, screw, interior, CREAM,
                                 HONEY, WALNUT, BRASS, IRON, RUBY, EMERALD, NAVY, DUSK, SAGE, DARK,
                                 WHITE, VELVET, star)

OAK = "#9A6436"
TIERS = [(0.69, 0.966), (0.345, 0.655), (0.034, 0.31)]   # top, middle, bottom (fractions of height)
KNOB_BROWN = "#5B3A24"
STICKER = "#EFE6C4"


# The shelf -----------------------------------------------------------------------------------
def shelf(c, x0, y0, x1, y1, moons_glow=False):
    """The three-tier shelf in the box (x0, y0)-(x1, y1), its cabinets shut."""
    W, H = x1 - x0, y1 - y0
    c.box(x0, y0, x1, y1, WALNUT, r=8)
    c.box(x0 + W * 0.015, y1 - H * 0.02, x1 - W * 0.015, y1 - H * 0.005, shade(WALNUT, 0.2), stroke=None)
    out = []
    for n, (b, t) in enumerate(TIERS):
        ty0, ty1 = y0 + H * b, y0 + H * t
        tx0, tx1 = x0 + W * 0.05, x1 - W * 0.05
        tw, th = tx1 - tx0, ty1 - ty0
        cx, cy = (tx0 + tx1) / 2, (ty0 + ty1) / 2
        wood_panel(c, cx, cy, tw, th, HONEY, r=6, inset=False)
        c.box(tx0 + tw * 0.05, ty0 + th * 0.08, tx1 - tw * 0.05, ty1 - th * 0.08, shade(HONEY, 0.06), sw=2, r=4)
        m = min(tw, th)
        if n == 0:
            r = m * 0.25
            for i, col in enumerate((BIRD_W, BIRD_B)):
                bx = cx + (i * 2 - 1) * tw * 0.22
                c.circle(bx, cy, r, BRASS)
                c.circle(bx, cy, r * 0.78, CREAM, sw=2)
                bird(c, bx - r * 0.1, cy - r * 0.05, r * 0.36, col, perched=False)
        elif n == 1:
            r = min(th * 0.075, tw * 0.09)
            c.rect(cx, cy, r * 3.2, th * 0.86, shade(BRASS, 0.05), r=r, sw=2)
            for i in range(5):
                ky = cy + th * 0.34 - i * th * 0.17
                c.circle(cx, ky, r, KNOB_BROWN, sw=2)
        else:
            r = min(th * 0.22, tw * 0.1)
            for i in range(3):
                dx = cx + (i - 1) * tw * 0.28
                c.circle(dx, cy, r, BRASS, sw=2)
                c.circle(dx, cy, r * 0.75, NAVY, sw=1.5)
            # pale moon stickers along the door's top: the dials' eight phases in turning order
            out = sticker_row(cx, cy + th * 0.36, tw * 0.8, th * 0.055)
            for mx, my, mr, phase in out:
                moon_sticker(c, mx, my, mr, phase, MINT if moons_glow else STICKER)
        # little hinges and a keyhole
        c.rect(tx0 + 2, cy + th * 0.28, max(3, tw * 0.03), th * 0.14, BRASS, sw=1.5)
        c.rect(tx0 + 2, cy - th * 0.28, max(3, tw * 0.03), th * 0.14, BRASS, sw=1.5)
    return out


def sticker_row(cx, y, width, r):
    """(x, y, r, phase) of the eight moon stickers in a row: the phases the dials turn through,
    in order, a legend rather than a code."""
    return [(cx - width / 2 + width * i / 7, y, max(2.5, r), i) for i in range(8)]


def moon_sticker(c, x, y, r, phase, colour):
    c.circle(x, y, r, shade(colour, 0.55), stroke=shade(colour, 0.35), sw=max(1, r * 0.15))
    moon(c, x, y, r, phase, lit=colour, sw=max(1, r * 0.2))


# The painting --------------------------------------------------------------------------------
BIRDS = [{"white": BIRD_W, "black": BIRD_B}[b] for b in clues.BIRDS]


def painting(c, x, y, k, latch=True):
    """The gilt-framed sunset with seven birds on a wire; local size 480 x 400."""
    with c.at(x, y, k):
        c.rect(4, -6, 480, 400, shade(INK, 0.2), stroke=None, opacity=0.25)   # shadow on the wall
        c.rect(0, 0, 480, 400, BRASS, r=8)
        c.rect(0, 0, 448, 368, shade(BRASS, 0.15), sw=2, r=4)
        # the sunset in flat bands
        c.rect(0, 0, 420, 340, DUSK, sw=2)
        c.box(-210, 60, 210, 170, "#E9B9A8", stroke=None)
        c.box(-210, -40, 210, 60, "#F2B98A", stroke=None)
        c.circle(60, -40, 56, "#F8D77E", stroke=None)
        c.box(-210, -170, 210, -40, "#F6CB8E", stroke=None)
        c.path("M -210,-90 Q -140,-30 -60,-80 Q 10,-120 90,-70 Q 160,-30 210,-80 L 210,-170 L -210,-170 Z",
               SAGE, None)
        c.path("M -210,-130 Q -100,-90 0,-125 Q 120,-160 210,-120 L 210,-170 L -210,-170 Z", "#6F9358", None)
        c.rect(0, 0, 420, 340, None, sw=2)
        # telegraph pole and the wire
        c.rect(-180, -40, 10, 250, WALNUT, sw=2)
        c.line([(-200, 60), (-160, 60)], WALNUT, 6)
        c.path("M -178,60 Q 20,10 210,55", None, INK, 2.5)
        for i, col in enumerate(BIRDS):
            bx = -140 + i * 50
            t = (bx + 178) / 388
            wy = (1 - t) ** 2 * 60 + 2 * (1 - t) * t * 10 + t * t * 55
            bird(c, bx, wy + 15, 13, col)
        # the empty green socket at the top centre of the frame
        c.ellipse(0, 190, 20, 13, shade(EMERALD, 0.6), sw=2)
        c.ellipse(0, 190, 12, 7, shade(EMERALD, 0.75), stroke=None)
        if latch:
            latch_plate(c)
            # the hook lies across the plate, holding the frame to the wall
            c.line([(236, 0), (254, 0)], IRON, 5)


def latch_plate(c):
    c.rect(244, 0, 22, 40, BRASS, r=4, sw=2)
    c.rect(252, 0, 10, 16, shade(BRASS, 0.3), sw=1.5)


# The front door ------------------------------------------------------------------------------
def front_door(c, x0, y0, x1, y1, open_=False):
    W, H = x1 - x0, y1 - y0
    m = W * 0.08
    c.box(x0 - m, y0, x1 + m, y1 + m, shade(CREAM, 0.12), sw=LINE)        # the architrave
    c.box(x0, y0, x1, y1, OAK, sw=LINE)
    for (a, b) in ((0.56, 0.93), (0.08, 0.48)):
        c.box(x0 + W * 0.12, y0 + H * a, x1 - W * 0.12, y0 + H * b, shade(OAK, 0.1), sw=2, r=3)
        c.line([(x0 + W * 0.12, y0 + H * a), (x0 + W * 0.12, y0 + H * b), (x1 - W * 0.12, y0 + H * b)],
               tint(OAK, 0.25), 3)
    for i in range(1, 4):
        c.line([(x0 + W * i / 4, y0 + H * 0.02), (x0 + W * i / 4, y0 + H * 0.06)], shade(OAK, 0.3), 2)
    # the brass lock plate with its keyhole, and the handle
    lx, ly = x1 - W * 0.16, y0 + H * 0.5
    c.rect(lx, ly, W * 0.12, H * 0.2, BRASS, r=W * 0.03, sw=2)
    c.circle(lx, ly - H * 0.04, W * 0.022, INK, stroke=None)
    c.poly([(lx - W * 0.012, ly - H * 0.045), (lx + W * 0.012, ly - H * 0.045), (lx, ly - H * 0.075)], INK, stroke=None)
    c.circle(lx, ly + H * 0.05, W * 0.04, BRASS, sw=2)
    c.rect(lx - W * 0.09, ly + H * 0.05, W * 0.14, W * 0.035, BRASS, r=W * 0.015, sw=2)


def candle_panel(c, x, y, k, ruby=False, unlatched=False):
    """The brass panel beside the front door; local 360 x 460 centred at (0, 40)."""
    with c.at(x, y, k):
        c.rect(0, 40, 360, 460, BRASS, r=18)
        c.rect(0, 40, 330, 430, None, stroke=tint(BRASS, 0.35), sw=2, r=12)
        for sx in (-150, 150):
            for sy in (-170, 250):
                screw(c, sx, sy, 7)
        # the embossed candle and its flame socket
        c.rect(0, 95, 60, 100, shade(BRASS, 0.12), r=6)
        c.line([(-14, 140), (-14, 55)], tint(BRASS, 0.35), 4)
        c.path("M 0,130 Q -38,170 0,225 Q 38,170 0,130 Z", "#5A1A14" if not ruby else RUBY, INK, 3)
        if ruby:
            c.path("M 0,140 Q -24,170 0,212 Q 6,180 0,140 Z", tint(RUBY, 0.35), None)
            c.path("M -8,170 L 0,200 L 8,170 Z", shade(RUBY, 0.25), None)
        # the sliding cover with its grooves and latch
        c.rect(0, -80, 320, 240, shade(BRASS, 0.08), r=10)
        for i in range(5):
            c.line([(-130, -10 - i * 34), (130, -10 - i * 34)], shade(BRASS, 0.25), 3)
        if unlatched:
            # the catch empty and the bolt thrown up out of it
            c.rect(-120, 52, 44, 14, DARK, r=4, sw=2)
            c.circle(-142, 52, 7, IRON, sw=1.5)
            c.line([(-142, 52), (-150, 92)], IRON, 8)
            c.circle(-150, 94, 6, IRON, sw=1.5)
        else:
            c.rect(-120, 52, 44, 14, shade(BRASS, 0.3), r=4, sw=2)
            c.circle(-142, 52, 6, IRON, sw=1.5)
            c.line([(-142, 52), (-112, 52)], IRON, 6)


# Views -----------------------------------------------------------------------------------------
def mae(c):
    wall(c)
    shelf(c, -340, -270, -170, 150)
    painting(c, -70, 160, 220 / 480)
    cuckoo_clock(c, 70, 20 - 60 * 0.235, 0.235)
    front_door(c, 165, -262, 290, 185)
    candle_panel(c, 324, 40 - 40 * 0.09, 0.09)


def sandan(c):
    wall(c, floor_y=-290)
    shelf(c, -240, -290, 240, 290)


def cabinet_frame(c, door=True):
    """A close look at one of the shelf's cabinets: the walnut frame round the whole cell."""
    c.rect(0, 0, 704, 604, WALNUT, stroke=None)
    c.rect(0, 0, 660, 560, shade(WALNUT, 0.2), sw=2, r=6)
    if door:
        c.rect(0, 0, 620, 520, HONEY, r=10)
        c.rect(0, 0, 570, 470, shade(HONEY, 0.06), sw=2, r=6)
        c.line([(-285, -235), (-285, 235), (285, 235)], tint(HONEY, 0.25), 3)
        for y in (160, -160):
            c.rect(-306, y, 14, 70, BRASS, sw=2, r=3)


def cabinet_open(c):
    c.rect(0, 0, 704, 604, WALNUT, stroke=None)
    interior(c, 10, 0, 600, 520)
    c.box(-290, -260, 310, -200, shade(HONEY, 0.35), sw=2)       # the cabinet floor
    # the door swung out to the left, seen edge-on
    c.poly([(-350, 280), (-300, 260), (-300, -260), (-350, -290)], HONEY)


def sandanpass1(c):
    cabinet_frame(c)
    c.rect(0, -10, 480, 260, shade(HONEY, 0.15), r=20, sw=2)


def sandanpass2(c):
    cabinet_frame(c)
    c.rect(0, 0, 130, 520, shade(BRASS, 0.05), r=30)
    for y in (200, 100, 0, -100, -200):
        c.circle(0, y, 52, shade(BRASS, 0.3), sw=2)


def sandanpass3(c):
    cabinet_frame(c)
    for x in (-180, 0, 180):
        c.circle(x, -10, 84, shade(BRASS, 0.1))
    for mx, my, mr, phase in sticker_row(0, 190, 490, 22):
        moon_sticker(c, mx, my, mr, phase, STICKER)


def sandanpass1open(c):
    cabinet_open(c)


def sandanpass2open(c):
    cabinet_open(c)
    # the tiny velvet box, lid up
    c.poly([(-110, 40), (110, 40), (90, 110), (-90, 110)], shade(VELVET, 0.2))
    c.rect(0, -70, 220, 110, VELVET, r=10)
    c.rect(0, -50, 170, 60, shade(VELVET, 0.35), r=20, sw=2)


def sandanpass3open(c):
    cabinet_open(c)
    card_box_closed(c, 120, 30, 280 / 380)


def window(c, x, y, w, h):
    """One of the card box's windows seen from afar: too small to make out its tile, so it
    shows no suit (an order drawn here would read as the answer)."""
    c.rect(x, y, w, h, DARK, r=6)
    c.rect(x, y, w * 0.85, h * 0.88, "#4A3A2C", r=4, sw=2)
    c.line([(x - w * 0.25, y + h * 0.3), (x - w * 0.05, y + h * 0.38)], "#8A7A68", 3)


def card_box_closed(c, x, y, k):
    """The small wooden box with four suit windows in its lid; local 380 x 300."""
    with c.at(x, y, k):
        c.rect(0, -40, 380, 200, shade(HONEY, 0.15), r=10)
        c.rect(0, 30, 400, 160, HONEY, r=10)
        c.rect(0, 30, 370, 130, shade(HONEY, 0.06), r=6, sw=2)
        for i in range(4):
            window(c, -135 + i * 90, 30, 66, 90)
        c.rect(0, -88, 40, 22, BRASS, r=4, sw=2)


def cardpass(c):
    c.rect(0, 0, 704, 604, DARK, stroke=None)
    c.rect(0, 0, 640, 420, HONEY, r=20)
    c.rect(0, 0, 600, 380, shade(HONEY, 0.06), r=12, sw=2)
    for i in range(4):
        window(c, -135 + i * 90, 0, 76, 120)
    c.rect(0, -180, 60, 30, BRASS, r=5, sw=2)


def cardpassup(c):
    c.rect(0, 0, 704, 604, HONEY, stroke=None)
    c.rect(0, 0, 660, 300, shade(HONEY, 0.1), r=16, sw=2)
    for x in (-225, -75, 75, 225):
        c.rect(x, 0, 146, 196, DARK, r=10)


def cardpassopen(c):
    c.rect(0, 0, 704, 604, DARK, stroke=None)
    c.poly([(-320, 120), (320, 120), (280, 290), (-280, 290)], HONEY)        # the lid, raised
    c.poly([(-300, 140), (300, 140), (265, 270), (-265, 270)], shade(HONEY, 0.1), sw=2)
    c.rect(0, -60, 640, 340, HONEY, r=16)
    c.rect(0, -50, 560, 260, "#FFFFFF", r=60, sw=2)                          # cotton
    for bx, by in ((-200, -20), (-120, -110), (150, 30), (210, -100), (-230, 60), (60, -140)):
        c.circle(bx, by, 34, "#F3F0EA", sw=1.5)


def view_e(c):
    wall(c, floor_y=-330)
    painting(c, 0, 0, 1.0)


def view_eup(c):
    wall(c, floor_y=-330)
    painting(c, 0, 0, 1.25)


def safe_door(c, x, y, k, dials=True):
    """The wall safe's iron door with its round window; local 560 x 560."""
    with c.at(x, y, k):
        c.rect(0, 0, 560, 560, IRON, r=24)
        c.rect(0, 0, 520, 520, shade(IRON, 0.12), r=18, sw=2)
        for sx in (-1, 1):
            for sy in (-1, 1):
                c.circle(sx * 235, sy * 235, 10, shade(IRON, 0.3), sw=2)
        c.circle(0, 0, 200, "#9A9690")
        c.circle(0, 0, 170, "#232A33")
        c.path("M -120,90 Q -60,150 20,150", None, "#FFFFFF", 8, opacity=0.25)
        if dials:
            for dx, rim in ((-75, RUBY), (75, "#2F6DB5")):
                c.circle(dx, 0, 64, rim)
                c.circle(dx, 0, 52, WHITE, sw=2)
                c.line([(dx, 0), (dx, 40)], INK, 5)
                c.circle(dx, 0, 6, INK, stroke=None)


def view_eopen(c):
    wall(c, floor_y=-330)
    c.rect(60, -20, 300, 300, shade(CREAM, 0.25), r=10)
    safe_door(c, 60, -20, 260 / 560)
    # the painting swung aside on its spring hinge, seen at a slant
    c.poly([(-330, 230), (-190, 190), (-190, -170), (-330, -230)], BRASS)
    c.poly([(-318, 212), (-202, 180), (-202, -160), (-318, -212)], DUSK, sw=2)
    c.poly([(-318, -40), (-202, -30), (-202, -160), (-318, -212)], SAGE, sw=2)
    c.circle(-186, 150, 8, BRASS, sw=2)
    c.path("M -186,150 Q -160,120 -186,95 Q -212,70 -186,45", None, IRON, 3)


def view_clockpass(c):
    c.rect(0, 0, 704, 604, shade(CREAM, 0.25), stroke=None)
    safe_door(c, 0, 0, 1.05)


def view_clockpassup(c):
    c.rect(0, 0, 704, 604, IRON, stroke=None)
    c.circle(0, 0, 330, "#9A9690")
    c.circle(0, 0, 300, "#232A33")
    for dx, rim in ((-150, RUBY), (150, "#2F6DB5")):
        c.circle(dx, 0, 122, shade("#232A33", 0.3), stroke=None)
    c.path("M -230,170 Q -120,270 40,275", None, "#FFFFFF", 10, opacity=0.18)


def view_clockpassopen(c):
    c.rect(0, 0, 704, 604, shade(CREAM, 0.25), stroke=None)
    c.rect(30, -10, 560, 470, IRON, r=20)
    interior(c, 30, -10, 500, 410, "#1E1B1A")
    c.rect(20, -70, 420, 170, VELVET, r=24)
    c.rect(20, -62, 390, 140, shade(VELVET, 0.2), r=20, sw=2)
    # the door swung open to the left, edge-on
    c.poly([(-340, 250), (-250, 225), (-250, -245), (-340, -280)], IRON)
    c.circle(-295, 0, 40, "#9A9690", sw=2)


def view_door1(c):
    wall(c, floor_y=-255)
    front_door(c, -210, -255, 90, 240)
    candle_panel(c, 215, 90 - 40 * 0.389, 0.389)


def view_candlepass(c):
    c.rect(0, 0, 704, 604, CREAM, stroke=None)
    c.rect(-300, 0, 120, 604, shade("#9A6436", 0.0), stroke=None)
    c.line([(-240, -302), (-240, 302)], INK, 3)
    candle_panel(c, 0, 0, 1.0)


@picture("world/Tama2_Go")
def tama2(path, m):
    c = Canvas(360, 460)
    with c.at(0, -40):
        candle_panel(c, 0, 0, 1.0, ruby=True, unlatched=True)
    return c.svg()


@picture("world/Tama2Hiki_Go")
def tama2hiki(path, m):
    c = Canvas(30, 30)
    c.path("M 0,-11 Q -9,0 0,12 Q 9,0 0,-11 Z", RUBY, INK, 1.5)
    star(c, 5, 6, 5)
    return c.svg()


def view_candlepassopen(c):
    c.rect(0, 0, 704, 604, BRASS, stroke=None)
    c.rect(0, 0, 680, 580, None, stroke=tint(BRASS, 0.35), sw=2, r=12)
    # the cover slid up over the candle
    c.rect(0, 200, 640, 210, shade(BRASS, 0.08), r=12)
    for i in range(4):
        c.line([(-280, 270 - i * 40), (280, 270 - i * 40)], shade(BRASS, 0.25), 3)
    c.rect(0, -20, 660, 250, "#3A2A1E", r=18)
    for x in (-290, 290):
        for y in (-250, 250):
            screw(c, x, y if y < 0 else 80, 8)


@picture("world/T9OPEN_Go")
def t9open(path, m):
    c = Canvas(100, 150)
    c.rect(0, 0, 96, 146, "#F3EBD8", r=10)
    for y, word, col in ((35, "ON", "#F7F2E6"), (-35, "OFF", "#CFC6B4")):
        c.rect(0, y, 76, 50, col, r=8, sw=2)
        font.text(c, word, 0, y - 8, 16, INK, weight=3)
    screw(c, 0, 66, 3, IRON)
    screw(c, 0, -66, 3, IRON)
    return c.svg()


@picture("world/Tama3_Go")
def tama3(path, m):
    c = Canvas(600, 520)
    with c.at(0, -40):
        # the emerald set in the socket at the top of the frame
        y = 190 * 1.25
        c.ellipse(0, y, 22, 15, EMERALD, sw=2.5)
        c.poly([(-10, y + 2), (0, y + 11), (10, y + 2), (0, y - 8)], tint(EMERALD, 0.35), stroke=None)
        star(c, 14, y + 10, 8)
        # the latch sprung: a dark gap where the frame stands off the wall, the plate drawn again
        # over the hook that held it, and the hook swung up and free
        c.rect(298, 0, 10, 480, DARK, stroke=None)
        with c.at(0, 0, 1.25):
            latch_plate(c)
            c.line([(238, 2), (250, 26)], IRON, 5)
            c.circle(238, 2, 3, IRON, stroke=None)
    return c.svg()


@picture("world/Tama3Hiki_Go")
def tama3hiki(path, m):
    c = Canvas(40, 40)
    c.ellipse(0, -6, 12, 8, EMERALD, sw=2)
    star(c, 8, 4, 7)
    return c.svg()


# The room's views in this module and what draws each on its cell.
VIEWS = {
    "MAE": mae,
    "SANDAN": sandan,
    "SANDANPASS1": sandanpass1,
    "SANDANPASS2": sandanpass2,
    "SANDANPASS3": sandanpass3,
    "SANDANPASS1OPEN": sandanpass1open,
    "SANDANPASS2OPEN": sandanpass2open,
    "SANDANPASS3OPEN": sandanpass3open,
    "CARDPASS": cardpass,
    "CARDPASSUP": cardpassup,
    "CARDPASSOPEN": cardpassopen,
    "E": view_e,
    "EUP": view_eup,
    "EOPEN": view_eopen,
    "CLOCKPASS": view_clockpass,
    "CLOCKPASSUP": view_clockpassup,
    "CLOCKPASSOPEN": view_clockpassopen,
    "CLOCK": view_clock,
    "RENTI": view_renti,
    "RENTIOPEN": view_rentiopen,
    "DOOR1": view_door1,
    "CANDLEPASS": view_candlepass,
    "CANDLEPASSOPEN": view_candlepassopen,
}
views(VIEWS)
