"""The front room's cuckoo clock: its face and case, the pendulum case behind it and its lever, with
the clock's views and world objects (the hands, the door, the dirt on the face)."""
import math

from scenegen.art import picture
from scenegen.art import font
from scenegen.art.canvas import Canvas
from scenegen.art.devices import bird, gear_shape
from scenegen import clues
from scenegen.art.common import (INK, shade, tint, wall, interior, CREAM, HONEY, WALNUT, BRASS, IRON,
                                 RUBY, DARK, WHITE, SOOT)


# The cuckoo clock ----------------------------------------------------------------------------
def clock_face(c, x, y, r, clean=True, dots=False):
    c.circle(x, y, r, BRASS)
    c.circle(x, y, r * 0.9, WHITE if clean else "#D8D0C2", sw=2)
    for h in range(12):
        a = math.radians(h * 30)
        r0 = r * (0.72 if h % 3 == 0 else 0.78)
        c.line([(x + math.sin(a) * r0, y + math.cos(a) * r0),
                (x + math.sin(a) * r * 0.85, y + math.cos(a) * r * 0.85)], INK, max(1.5, r * (0.035 if h % 3 == 0 else 0.022)))
    for h, s in ((12, "12"), (3, "3"), (6, "6"), (9, "9")):
        a = math.radians(h * 30)
        nx, ny = x + math.sin(a) * r * 0.55, y + math.cos(a) * r * 0.55
        font.text(c, s, nx, ny - r * 0.07, r * 0.15, INK, weight=max(1.2, r * 0.025))
    if dots:
        for rim, col in (("red", RUBY), ("blue", "#2F6DB5")):
            h = clues.CLOCK_DOTS[rim]
            a = math.radians(h * 30)
            c.circle(x + math.sin(a) * r * 0.66, y + math.cos(a) * r * 0.66, r * 0.085, col, sw=2)
    if not clean:
        # soot over the face
        for sx, sy, rr, op in ((-0.3, 0.25, 0.45, 0.55), (0.3, -0.1, 0.5, 0.5), (-0.1, -0.4, 0.4, 0.5),
                               (0.35, 0.45, 0.3, 0.45), (-0.45, -0.15, 0.3, 0.5)):
            c.ellipse(x + sx * r, y + sy * r, rr * r, rr * r * 0.8, SOOT, stroke=None, opacity=op)


def cuckoo_clock(c, x, y, k, weights=True, face=True):
    """The cuckoo clock in CLOCK's units: face centre (0, 60), radius 112."""
    with c.at(x, y, k):
        if weights:
            for cx in (-60, 60):
                c.line([(cx, -300), (cx, -720)], "#8C7A5A", 4, dash="8 6")
                c.path(f"M {cx - 22},-720 Q {cx - 26},-800 {cx},-840 Q {cx + 26},-800 {cx + 22},-720 Z",
                       "#8A5A2B")
                for j in range(3):
                    c.line([(cx - 16, -740 - j * 25), (cx + 16, -740 - j * 25)], shade("#8A5A2B", 0.3), 3)
        # the pendulum case, hung under the house
        c.rect(0, -96, 150, 30, WALNUT, sw=2)
        c.rect(0, -200, 220, 190, WALNUT, r=8)
        c.rect(0, -200, 170, 150, HONEY, r=6)
        c.rect(0, -200, 130, 114, shade(HONEY, 0.08), sw=2, r=4)
        c.rect(70, -200, 12, 30, BRASS, sw=2, r=3)
        # the house with its carved roof
        c.rect(0, 50, 300, 270, HONEY, r=10)
        c.rect(0, 50, 270, 240, shade(HONEY, 0.08), sw=2, r=6)
        c.poly([(-190, 175), (0, 300), (190, 175)], WALNUT)
        c.poly([(-150, 178), (0, 272), (150, 178)], shade(HONEY, 0.1), sw=2)
        for i in range(7):
            lx = -165 + i * 55
            c.path(f"M {lx},{176} Q {lx + 14},{150} {lx + 28},{176}", "#5E8C4A", INK, 2)
        # the cuckoo's little door in the gable
        c.rect(0, 230, 84, 70, DARK, r=4)
        c.rect(0, 230, 74, 62, WALNUT, sw=2, r=3)
        c.circle(26, 228, 5, BRASS, sw=1.5)
        if face:
            clock_face(c, 0, 60, 112, clean=False)


# The clock's views and world objects ------------------------------------------------------
def view_clock(c):
    wall(c, floor_y=-400)
    cuckoo_clock(c, 0, 0, 1.0)


def pendulum_case(c, open_=False):
    c.rect(0, 0, 704, 604, CREAM, stroke=None)
    c.rect(0, 0, 560, 660, WALNUT, r=16)
    if not open_:
        c.rect(0, 0, 400, 520, HONEY, r=12)
        c.rect(0, 0, 320, 440, shade(HONEY, 0.08), r=8, sw=2)
        c.line([(-160, -220), (-160, 220), (160, 220)], tint(HONEY, 0.25), 3)
        # the brass latch
        c.rect(150, 0, 44, 110, BRASS, r=8)
        c.rect(150, 0, 16, 70, shade(BRASS, 0.3), r=4, sw=2)
        c.circle(150, 40, 6, IRON, sw=1.5)
    else:
        interior(c, 0, 0, 440, 560, "#2A2019")
        c.poly([(-350, 290), (-240, 270), (-240, -270), (-350, -290)], HONEY)
        # the pendulum rod and bob
        c.line([(-60, 300), (-60, -110)], BRASS, 10)
        c.circle(-60, -150, 62, BRASS)
        c.circle(-60, -150, 42, tint(BRASS, 0.25), sw=2)


def view_renti(c):
    pendulum_case(c)


def lever_plate(c, up):
    """The start lever on its plate, 130 x 210, pointing to STOP (down) or GO (up)."""
    c.rect(0, 0, 126, 206, "#E7D9B5", r=12)
    font.text(c, "GO", 0, 70, 24, "#2E7D4F", weight=4)
    font.text(c, "STOP", 0, -94, 20, RUBY, weight=3.5)
    c.circle(0, 0, 16, IRON)
    tip = 58 if up else -58
    c.line([(0, 0), (0, tip)], IRON, 12)
    c.circle(0, tip, 14, RUBY if not up else "#2E9E6A")


def view_rentiopen(c):
    pendulum_case(c, open_=True)
    with c.at(140, -60):
        lever_plate(c, up=False)


@picture("world/ClockSwich_Go")
def clock_switch(path, m):
    c = Canvas(130, 210)
    lever_plate(c, up=True)
    return c.svg()


@picture("world/Yogore_Go")
def yogore(path, m):
    c = Canvas(240, 240)
    clock_face(c, 0, 0, 112, clean=True, dots=True)
    return c.svg()


@picture("world/YogoreHiki_Go")
def yogore_hiki(path, m):
    c = Canvas(60, 60)
    k = 0.235
    clock_face(c, 0, 0, 112 * k * 1.0, clean=True, dots=True)
    return c.svg()


def hand(c, turn):
    with c.at(0, 0, 1, rot=turn * 36):
        c.path("M -6,-18 L -4,70 L 0,92 L 4,70 L 6,-18 Z", INK, None)
        c.path("M 0,92 L -9,66 L 9,66 Z", INK, None)
    c.circle(0, 0, 11, BRASS, sw=2.5)


@picture("re:world/clock_hand_(\\d\\d)")
def clock_hand(path, m):
    k = int(m.group(1))
    c = Canvas(240, 240)
    hand(c, k if k < 10 else 0)
    return c.svg()


@picture("re:world/cuckoo_door_(\\d)")
def cuckoo_door(path, m):
    """The cuckoo's door swinging open on its left hinge, in flat perspective."""
    k = int(m.group(1))
    c = Canvas(110, 90)
    c.rect(0, 0, 84, 70, DARK, r=4, sw=2)
    ang = [0, 20, 40, 60, 80, 90][k]
    if k == 5:
        # the bird leans out holding a tiny brass gear
        bird(c, 2, -4, 17, "#8A5A2B", facing=1, perched=False)
        gear_shape(c, 36, 2, 10, 0, teeth=8)
    w = 74 * math.cos(math.radians(ang))
    x0 = -37
    skew = 8 * math.sin(math.radians(ang))
    if w > 3:
        c.poly([(x0, -31), (x0 + w, -31 - skew), (x0 + w, 31 + skew), (x0, 31)], WALNUT, sw=2)
        c.circle(x0 + w * 0.7, 0, 4, BRASS, sw=1.5)
    else:
        c.poly([(x0 - 6, -34), (x0, -31), (x0, 31), (x0 - 6, 34)], WALNUT, sw=2)
    return c.svg()
