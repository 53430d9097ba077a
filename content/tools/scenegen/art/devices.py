"""The lock devices: letter wheels, shape dials, cake knobs, moon dials, suit and clock tiles,
lamps, corner stones and their rings, the gear and its arrows, the push-button plates, coins in
locks."""
import math

from scenegen.art import picture
from scenegen.art import font
from scenegen.art.canvas import Canvas
from scenegen.art.common import (INK, LINE, shade, tint, BRASS, CREAM, NAVY, RUBY, IRON, LAMP, MINT,
                                 STONE, WHITE, DARK, GOLD, COPPER, SILVER, SAGE, DUSK, LEAF, coin)

BLUE = "#2F6DB5"
CHOC, PINK, VANILLA = "#5B3A24", "#F2A7B8", "#FFF1D0"


def brass_knob(c, r):
    """The round brass-rimmed knob every dial sits in."""
    c.circle(2, -3, r, shade(INK, 0.1), stroke=None, opacity=0.3)
    c.circle(0, 0, r, BRASS)
    for i in range(24):
        a = math.radians(i * 15)
        c.line([(math.cos(a) * r * 0.88, math.sin(a) * r * 0.88), (math.cos(a) * r * 0.97, math.sin(a) * r * 0.97)],
               shade(BRASS, 0.3), 1.5)


# Letter wheels ----------------------------------------------------------------------------------
@picture("re:devices/alf_([A-Z])")
def alf(path, m):
    c = Canvas(100, 170)
    c.rect(0, 0, 94, 164, BRASS, r=12)
    c.rect(0, 0, 76, 150, "#E9D8B0", r=8, sw=2)
    for y in (60, -60):          # the wheel's curve above and below the window
        c.line([(-38, y), (38, y)], shade("#E9D8B0", 0.2), 2)
    c.rect(0, 0, 76, 80, CREAM, sw=2)
    font.text(c, m.group(1), 0, -24, 48, INK, weight=6, serif=True)
    c.poly([(-47, 0), (-40, 7), (-40, -7)], INK, stroke=None)
    c.poly([(47, 0), (40, 7), (40, -7)], INK, stroke=None)
    return c.svg()


# Shape dials ----------------------------------------------------------------------------------------
def shape(c, kind, s, colour=INK, fill=None):
    if kind == "circle":
        c.circle(0, 0, s, fill, stroke=colour, sw=7)
    elif kind == "triangle":
        c.poly([(0, s * 1.1), (s * 1.05, -s * 0.7), (-s * 1.05, -s * 0.7)], fill, colour, 7)
    else:
        c.rect(0, 0, s * 1.7, s * 1.7, fill, stroke=colour, sw=7)


@picture("re:devices/shape_(circle|triangle|square)")
def shape_dial(path, m):
    c = Canvas(120, 120)
    brass_knob(c, 57)
    c.circle(0, 0, 45, CREAM, sw=2)
    shape(c, m.group(1), 24)
    c.poly([(0, 56), (-6, 46), (6, 46)], INK, stroke=None)
    return c.svg()


# Cake knobs -------------------------------------------------------------------------------------
@picture("re:devices/knob_(brown|pink|cream)")
def knob(path, m):
    col = {"brown": CHOC, "pink": PINK, "cream": VANILLA}[m.group(1)]
    c = Canvas(90, 90)
    brass_knob(c, 43)
    c.circle(0, 0, 33, col, sw=2.5)
    # each flavour has a mark of its own, so no knob is told from another by colour alone
    mark = shade(col, 0.35)
    if m.group(1) == "brown":       # a square of chocolate, scored in four
        c.rect(0, 0, 30, 30, tint(col, 0.15), stroke=mark, sw=2.5, r=3)
        c.line([(0, -15), (0, 15)], mark, 2.5)
        c.line([(-15, 0), (15, 0)], mark, 2.5)
    elif m.group(1) == "pink":      # a strawberry
        c.path("M 0,-17 C -20,-6 -17,13 -9,14 Q 0,16 9,14 C 17,13 20,-6 0,-17 Z", shade(col, 0.25), mark, 2)
        c.poly([(-8, 14), (0, 21), (8, 14), (0, 11)], LEAF, None)
        for sx, sy in ((-6, 2), (5, 4), (0, -6), (-2, 9), (7, -4)):
            c.circle(sx, sy, 1.6, tint(col, 0.6), stroke=None)
    else:                           # a swirl of cream
        c.path("M -16,-8 Q -16,10 0,12 Q 16,10 14,-4 Q 12,-14 0,-12 Q -8,-10 -6,-2 Q -4,4 4,2",
               None, mark, 3.5)
    return c.svg()


# Moon dials -------------------------------------------------------------------------------------
WAXING_LIT, WANING_LIT = "#F8E7B0", "#B8D4F2"   # warm for a growing moon, cool for a waning one


def moon(c, x, y, r, phase, lit=None, dark=None, sw=2):
    """A moon of phase 0 ... 7 (0 new, 4 full; waxing lit on the right). Without `lit`, the lit
    part is warm while the moon grows and cool while it wanes, so the two gibbous moons (and the
    two crescents) differ in colour as well as in which side is lit."""
    if lit is None:
        lit = WAXING_LIT if phase <= 4 else WANING_LIT
    if dark:
        c.circle(x, y, r, dark, stroke=shade(lit, 0.5), sw=1.5)
    if phase == 0:
        c.circle(x, y, r, None, stroke=lit, sw=sw, opacity=0.6)
        return
    if phase == 4:
        c.circle(x, y, r, lit, stroke=None)
        return
    # The lit part runs from the limb on the lit side to the terminator, a half ellipse at a
    # fraction of the half chord; a gibbous moon keeps a clear dark sliver so it never reads as full.
    cos_a = {1: 0.6, 2: 0.0, 3: -0.5, 5: -0.5, 6: 0.0, 7: 0.6}[phase]
    side = 1 if phase < 4 else -1
    n = 32
    limb, term = [], []
    for i in range(n + 1):
        t = math.pi * i / n
        hy = r * math.cos(t)
        half = r * math.sin(t)
        limb.append((x + side * half, y + hy))
        term.append((x + side * half * cos_a, y + hy))
    c.poly(limb + term[::-1], lit, None)


@picture("re:devices/moon_(\\d)")
def moon_dial(path, m):
    c = Canvas(150, 150)
    brass_knob(c, 72)
    c.circle(0, 0, 58, NAVY, sw=2)
    for sx, sy in ((-34, 30), (30, 38), (38, -30), (-30, -38)):
        c.circle(sx, sy, 2, "#E9E3C8", stroke=None)
    moon(c, 0, 0, 36, int(m.group(1)), dark="#2C3A66")
    c.poly([(0, 71), (-7, 60), (7, 60)], INK, stroke=None)
    return c.svg()


# Suit tiles -------------------------------------------------------------------------------------
def suit_shape(c, suit, x, y, s):
    col = RUBY if suit in ("heart", "diamond") else INK
    if suit == "heart":
        c.path(f"M {x},{y - s} C {x - s * 0.3},{y - s * 0.55} {x - s},{y - s * 0.1} {x - s},{y + s * 0.4} "
               f"C {x - s},{y + s * 0.95} {x - s * 0.25},{y + s * 1.05} {x},{y + s * 0.55} "
               f"C {x + s * 0.25},{y + s * 1.05} {x + s},{y + s * 0.95} {x + s},{y + s * 0.4} "
               f"C {x + s},{y - s * 0.1} {x + s * 0.3},{y - s * 0.55} {x},{y - s} Z", col, None)
    elif suit == "diamond":
        c.poly([(x, y + s * 1.1), (x + s * 0.75, y), (x, y - s * 1.1), (x - s * 0.75, y)], col, None)
    elif suit == "spade":
        c.path(f"M {x},{y + s * 1.05} C {x - s * 0.3},{y + s * 0.6} {x - s},{y + s * 0.2} {x - s},{y - s * 0.3} "
               f"C {x - s},{y - s * 0.8} {x - s * 0.3},{y - s * 0.85} {x - s * 0.05},{y - s * 0.45} "
               f"L {x - s * 0.3},{y - s * 1.05} L {x + s * 0.3},{y - s * 1.05} L {x + s * 0.05},{y - s * 0.45} "
               f"C {x + s * 0.3},{y - s * 0.85} {x + s},{y - s * 0.8} {x + s},{y - s * 0.3} "
               f"C {x + s},{y + s * 0.2} {x + s * 0.3},{y + s * 0.6} {x},{y + s * 1.05} Z", col, None)
    else:
        for cx, cy in ((0, 0.48), (-0.5, -0.12), (0.5, -0.12)):
            c.circle(x + cx * s, y + cy * s, s * 0.42, col, stroke=None)
        c.poly([(x - s * 0.12, y), (x + s * 0.12, y), (x + s * 0.3, y - s * 1.05), (x - s * 0.3, y - s * 1.05)],
               col, None)


@picture("re:devices/suit_(spade|heart|diamond|club)")
def suit_tile(path, m):
    c = Canvas(130, 180)
    c.rect(0, 0, 124, 174, WHITE, r=14)
    c.rect(0, 0, 106, 156, None, stroke=shade(CREAM, 0.2), sw=2, r=10)
    suit_shape(c, m.group(1), 0, 0, 38)
    return c.svg()


# Clock tiles --------------------------------------------------------------------------------------
@picture("re:devices/clockdial_(red|blue)_(\\d\\d)")
def clock_tile(path, m):
    rim = RUBY if m.group(1) == "red" else BLUE
    hour = int(m.group(2)) % 12
    c = Canvas(230, 230)
    c.circle(0, 0, 110, rim)
    c.circle(0, 0, 90, WHITE, sw=2)
    for h in range(12):
        a = math.radians(h * 30)
        r0 = 70 if h % 3 == 0 else 76
        c.line([(math.sin(a) * r0, math.cos(a) * r0), (math.sin(a) * 84, math.cos(a) * 84)], INK,
               4 if h % 3 == 0 else 2.5)
    for h, s in ((12, "12"), (3, "3"), (6, "6"), (9, "9")):
        a = math.radians(h * 30)
        font.text(c, s, math.sin(a) * 52, math.cos(a) * 52 - 8, 16, INK, weight=3)
    with c.at(0, 0, 1, rot=hour * 30):
        c.path("M -5,-12 L -4,52 L 0,68 L 4,52 L 5,-12 Z", INK, None)
    c.circle(0, 0, 9, rim, sw=2.5)
    return c.svg()


# Lamps ----------------------------------------------------------------------------------------------
@picture("devices/lamp_glass")
def lamp_glass(path, m):
    c = Canvas(80, 80)
    c.circle(0, 0, 37, BRASS)
    c.circle(0, 0, 29, "#7E8F84", sw=2)
    c.path("M -16,8 Q -12,18 -2,20", None, "#B7C4B8", 4)
    return c.svg()


@picture("devices/lamp_lit")
def lamp_lit(path, m):
    c = Canvas(80, 80)
    c.glow(0, 0, 40, LAMP, 0.9)
    c.circle(0, 0, 29, LAMP, sw=2)
    c.circle(0, 0, 18, "#FFF6C8", stroke=None)
    c.path("M -16,8 Q -12,18 -2,20", None, "#FFFFFF", 4)
    return c.svg()


# Corner stones ---------------------------------------------------------------------------------
@picture("devices/corner_stone")
def corner_stone(path, m):
    c = Canvas(150, 150)
    c.circle(4, -5, 66, shade(SAGE, 0.3), stroke=None, opacity=0.6)
    c.circle(0, 0, 66, STONE)
    c.path("M -40,30 Q -20,55 15,52", None, tint(STONE, 0.4), 7)
    c.path("M 20,-30 Q 35,-20 40,0", None, shade(STONE, 0.15), 4)
    return c.svg()


@picture("devices/corner_ring")
def corner_ring(path, m):
    c = Canvas(170, 170)
    c.glow(0, 0, 85, MINT, 0.9)
    c.circle(0, 0, 74, None, stroke=MINT, sw=9)
    c.circle(0, 0, 74, None, stroke="#FFFFFF", sw=3)
    return c.svg()


# The gear -----------------------------------------------------------------------------------------
def gear_shape(c, x, y, r, rot=0.0, teeth=12, colour=BRASS, mark=False):
    """A brass gear of radius r turned `rot` degrees clockwise."""
    pts = []
    n = teeth
    for i in range(n):
        base = i * 360 / n
        for da, rr in ((-0.32, 0.8), (-0.2, 1.0), (0.2, 1.0), (0.32, 0.8)):
            a = math.radians(base + da * 360 / n + rot)
            pts.append(f"{x + math.sin(a) * r * rr:.1f},{y + math.cos(a) * r * rr:.1f}")
    d = "M " + " L ".join(pts) + " Z"
    hole = r * 0.22
    d += (f" M {x},{y + hole} C {x + hole * 0.55},{y + hole} {x + hole},{y + hole * 0.55} {x + hole},{y} "
          f"C {x + hole},{y - hole * 0.55} {x + hole * 0.55},{y - hole} {x},{y - hole} "
          f"C {x - hole * 0.55},{y - hole} {x - hole},{y - hole * 0.55} {x - hole},{y} "
          f"C {x - hole},{y + hole * 0.55} {x - hole * 0.55},{y + hole} {x},{y + hole} Z")
    c.path(d, colour, INK, max(1.5, min(LINE, r * 0.05)), evenodd=True)
    c.circle(x, y, r * 0.58, None, stroke=shade(colour, 0.25), sw=max(1.2, r * 0.04))
    if mark:
        # one spoke marked so the turning shows
        a = math.radians(rot)
        c.line([(x + math.sin(a) * r * 0.3, y + math.cos(a) * r * 0.3),
                (x + math.sin(a) * r * 0.56, y + math.cos(a) * r * 0.56)], RUBY, max(3, r * 0.08))


@picture("re:devices/gear_(\\d\\d)")
def gear_frame(path, m):
    c = Canvas(240, 240)
    gear_shape(c, 0, 0, 112, int(m.group(1)) * 30, mark=True)
    return c.svg()


def turn_arrow(c, cw):
    s = 1 if cw else -1
    c.rect(0, 0, 146, 106, BRASS, r=18)
    c.rect(0, 0, 128, 88, tint(BRASS, 0.15), r=12, sw=2)
    # an arc over the top with the head at its end
    c.path(f"M {-s * 36},-14 C {-s * 40},22 {s * 30},30 {s * 34},0", None, INK, 9, cap="round")
    c.poly([(s * 20, 4), (s * 48, 6), (s * 36, -22)], INK, INK, 2)


@picture("re:devices/gear_arrow_(cw|ccw)")
def gear_arrow(path, m):
    c = Canvas(150, 110)
    turn_arrow(c, m.group(1) == "cw")
    return c.svg()


# Birds ---------------------------------------------------------------------------------------
def bird(c, x, y, s, colour, facing=1, perched=True):
    """A round little bird, s its body radius."""
    f = facing
    c.path(f"M {x - f * s * 0.7},{y + s * 0.1} L {x - f * s * 1.7},{y + s * 0.55} "
           f"L {x - f * s * 1.55},{y - s * 0.15} Z", shade(colour, 0.15), INK, max(1.2, s * 0.12))
    c.ellipse(x, y, s, s * 0.82, colour, sw=max(1.2, s * 0.12))
    c.circle(x + f * s * 0.75, y + s * 0.65, s * 0.5, colour, sw=max(1.2, s * 0.12))
    c.poly([(x + f * s * 1.15, y + s * 0.75), (x + f * s * 1.65, y + s * 0.6), (x + f * s * 1.15, y + s * 0.45)],
           "#E6A23C", sw=max(1, s * 0.08))
    eye = WHITE if colour in ("#2B2624", INK) else INK
    c.circle(x + f * s * 0.9, y + s * 0.75, max(0.8, s * 0.1), eye, stroke=None)
    c.path(f"M {x - f * s * 0.35},{y + s * 0.15} Q {x + f * s * 0.1},{y - s * 0.35} {x + f * s * 0.5},{y}",
           None, shade(colour, 0.3) if colour != "#2B2624" else "#5A514C", max(1, s * 0.1))
    if perched:
        for dx in (-0.2, 0.25):
            c.line([(x + dx * s, y - s * 0.75), (x + dx * s, y - s * 1.05)], "#E6A23C", max(1, s * 0.12))


BIRD_W, BIRD_B = "#FFFFFF", "#2B2624"


# Push-button plates ---------------------------------------------------------------------------
def tulip(c, x, y, s):
    c.line([(x, y - s), (x, y - s * 0.1)], LEAF, max(2, s * 0.12))
    c.path(f"M {x - s * 0.45},{y + s * 0.1} L {x - s * 0.5},{y + s * 0.75} L {x - s * 0.22},{y + s * 0.5} "
           f"L {x},{y + s * 0.85} L {x + s * 0.22},{y + s * 0.5} L {x + s * 0.5},{y + s * 0.75} "
           f"L {x + s * 0.45},{y + s * 0.1} Q {x},{y - s * 0.35} {x - s * 0.45},{y + s * 0.1} Z", RUBY, INK,
           max(1.5, s * 0.08))


def daisy(c, x, y, s):
    c.line([(x, y - s), (x, y)], LEAF, max(2, s * 0.12))
    for i in range(10):
        a = math.radians(i * 36)
        c.ellipse(x + math.sin(a) * s * 0.38, y + s * 0.25 + math.cos(a) * s * 0.38, s * 0.16, s * 0.28,
                  WHITE, sw=max(1, s * 0.05), rot=i * 36)
    c.circle(x, y + s * 0.25, s * 0.2, "#F2C230", sw=max(1, s * 0.06))


def bluebell(c, x, y, s):
    c.path(f"M {x - s * 0.1},{y - s} Q {x},{y + s * 0.4} {x + s * 0.45},{y + s * 0.8}", None, LEAF,
           max(2, s * 0.1))
    for t, dx, dy in ((0.2, -0.05, 0.75), (0.5, 0.2, 0.35), (0.8, 0.35, -0.05)):
        bx, by = x + s * (dx - 0.2), y + s * (dy - 0.25)
        c.path(f"M {bx - s * 0.18},{by + s * 0.12} Q {bx - s * 0.2},{by - s * 0.2} {bx - s * 0.26},{by - s * 0.28} "
               f"L {bx + s * 0.26},{by - s * 0.28} Q {bx + s * 0.2},{by - s * 0.2} {bx + s * 0.18},{by + s * 0.12} Z",
               "#5B6FD6", INK, max(1, s * 0.06))


def animal(c, kind, x, y, s, colour=INK, outline=None, sw=None):
    """Silhouettes of the four tin animals (facing right)."""
    o = outline
    w = sw if sw is not None else max(1, s * 0.05)
    if kind == "mouse":
        c.ellipse(x - s * 0.05, y - s * 0.2, s * 0.55, s * 0.35, colour, o, w)
        c.circle(x + s * 0.45, y - s * 0.05, s * 0.22, colour, o, w)
        c.circle(x + s * 0.32, y + s * 0.22, s * 0.16, colour, o, w)
        c.path(f"M {x - s * 0.55},{y - s * 0.3} Q {x - s * 0.95},{y - s * 0.45} {x - s * 0.9},{y - s * 0.05}",
               None, colour, max(2, s * 0.07))
    elif kind == "cat":
        c.ellipse(x - s * 0.1, y - s * 0.35, s * 0.45, s * 0.42, colour, o, w)
        c.circle(x + s * 0.05, y + s * 0.28, s * 0.3, colour, o, w)
        c.poly([(x - s * 0.2, y + s * 0.45), (x - s * 0.22, y + s * 0.8), (x + s * 0.02, y + s * 0.56)], colour, o, w)
        c.poly([(x + s * 0.12, y + s * 0.56), (x + s * 0.3, y + s * 0.8), (x + s * 0.32, y + s * 0.45)], colour, o, w)
        c.path(f"M {x - s * 0.5},{y - s * 0.5} Q {x - s * 0.95},{y - s * 0.3} {x - s * 0.75},{y + s * 0.2}",
               None, colour, max(2, s * 0.1))
    elif kind == "fish":
        c.ellipse(x + s * 0.1, y, s * 0.6, s * 0.34, colour, o, w)
        c.poly([(x - s * 0.4, y), (x - s * 0.85, y + s * 0.35), (x - s * 0.85, y - s * 0.35)], colour, o, w)
        c.poly([(x, y + s * 0.3), (x + s * 0.25, y + s * 0.5), (x + s * 0.35, y + s * 0.28)], colour, o, w)
    else:  # rabbit
        c.ellipse(x - s * 0.15, y - s * 0.38, s * 0.48, s * 0.38, colour, o, w)
        c.circle(x + s * 0.3, y - s * 0.05, s * 0.26, colour, o, w)
        c.ellipse(x + s * 0.2, y + s * 0.5, s * 0.1, s * 0.36, colour, o, w, rot=-12)
        c.ellipse(x + s * 0.42, y + s * 0.48, s * 0.1, s * 0.34, colour, o, w, rot=14)
        c.circle(x - s * 0.62, y - s * 0.3, s * 0.14, colour, o, w)


def plate(c, w, h, buttons, pressed, face):
    """A brass plate of round buttons; `pressed` (1-based, 0 none) is pushed 4 units in."""
    c.rect(0, 0, w - 4, h - 4, BRASS, r=24)
    c.rect(0, 0, w - 22, h - 22, None, stroke=tint(BRASS, 0.35), sw=2, r=16)
    for i, (bx, r, what) in enumerate(buttons, start=1):
        down = i == pressed
        if not down:
            c.circle(bx + 3, -5, r, shade(BRASS, 0.45), stroke=None)
        c.circle(bx, -4 if down else 0, r, shade(CREAM, 0.1) if down else CREAM)
        with c.at(bx, -4 if down else 0):
            face(c, what, r)
        if down:
            c.circle(bx, -4, r, "#000000", stroke=None, opacity=0.1)


@picture("re:devices/button1_(rest|tulip|daisy|bluebell)")
def button1(path, m):
    c = Canvas(600, 220)
    pressed = {"rest": 0, "tulip": 1, "daisy": 2, "bluebell": 3}[m.group(1)]

    def face(c, what, r):
        {"tulip": tulip, "daisy": daisy, "bluebell": bluebell}[what](c, 0, 0, r * 0.75)
    plate(c, 600, 220, [(-200, 80, "tulip"), (0, 80, "daisy"), (200, 80, "bluebell")], pressed, face)
    return c.svg()


@picture("re:devices/button2_(rest|white_bird|black_bird)")
def button2(path, m):
    c = Canvas(460, 240)
    pressed = {"rest": 0, "white_bird": 1, "black_bird": 2}[m.group(1)]

    def face(c, what, r):
        bird(c, -r * 0.08, -r * 0.05, r * 0.36, BIRD_W if what == "w" else BIRD_B, perched=False)
    plate(c, 460, 240, [(-120, 90, "w"), (120, 90, "b")], pressed, face)
    return c.svg()


@picture("re:devices/button3_(rest|cat|fish|rabbit|mouse)")
def button3(path, m):
    c = Canvas(620, 200)
    pressed = {"rest": 0, "cat": 1, "fish": 2, "rabbit": 3, "mouse": 4}[m.group(1)]

    def face(c, what, r):
        c.circle(0, 0, r * 0.8, tint(BRASS, 0.2), stroke=shade(BRASS, 0.3), sw=2)
        animal(c, what, 0, 0, r * 0.78, shade(BRASS, 0.45))
    plate(c, 620, 200, [(-225, 64, "cat"), (-75, 64, "fish"), (75, 64, "rabbit"), (225, 64, "mouse")],
          pressed, face)
    return c.svg()


@picture("re:world/lock_coin_(copper|silver|gold)")
def lock_coin(path, m):
    c = Canvas(100, 100)
    kind = m.group(1)
    coin(c, 0, 0, 44, {"copper": COPPER, "silver": SILVER, "gold": GOLD}[kind], mark=kind)
    return c.svg()


@picture("re:devices/unused/.*")
def unused(path, m):
    c = Canvas(64, 64)
    c.rect(0, 0, 60, 60, "#9A9086", r=8, sw=2)
    return c.svg()
