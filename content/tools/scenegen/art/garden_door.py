"""The back room's garden door: its wall, fanlight and coin slot, the door closed and open in USIRO
and DOOR2, and the wall slot with its coin and its ice, with their world objects."""
import math

from scenegen.art import picture
from scenegen.art.canvas import Canvas
from scenegen.art.common import (INK, LINE, shade, tint, wall, brass_plate, door_symbol, CREAM, HONEY,
                                 BRASS, DARK, ICE, ICE_SH, GOLD, star)
from scenegen import clues

# The floor line of USIRO, the back wall seen whole.
FLOOR_USIRO = -165


# The garden door ----------------------------------------------------------------------------------
def fanlight_holes(x0, x1, y0, y1):
    """The four fanlight panes' openings, shaped as the clue table says."""
    w = (x1 - x0) / 4
    holes = []
    for i, kind in enumerate(clues.FANLIGHT):
        cx = x0 + w * (i + 0.5)
        cy = (y0 + y1) / 2
        s = min(w, y1 - y0) * 0.34
        if kind == "square":
            holes.append([(cx - s, cy - s), (cx + s, cy - s), (cx + s, cy + s), (cx - s, cy + s)])
        elif kind == "triangle":
            holes.append([(cx - s * 1.15, cy - s), (cx + s * 1.15, cy - s), (cx, cy + s * 1.1)])
        else:
            holes.append([(cx + s * math.sin(a * math.pi / 12), cy + s * math.cos(a * math.pi / 12))
                          for a in range(24)])
    return holes


def fanlight_frame(c, x0, x1, y0, y1, holes):
    w = (x1 - x0) / 4
    for i in range(1, 4):
        c.line([(x0 + w * i, y0), (x0 + w * i, y1)], INK, 3)
    c.box(x0, y0, x1, y1, None, sw=LINE)
    for h in holes:
        c.poly(h, None, INK, 3)


def garden_door_wall(c, dx0, dx1, dy0, dy1, fy1, floor_y, slot):
    """The wall with the doorway and the fanlight left open for the garden backdrop."""
    fx0, fx1, fy0 = dx0, dx1, dy1 + 10
    panes = fanlight_holes(fx0, fx1, fy0, fy1)
    door = [(dx0, dy0), (dx1, dy0), (dx1, dy1), (dx0, dy1)]
    wall(c, floor_y=floor_y, holes=[door] + panes, dado=False)
    # the fanlight's wooden frame round the panes
    w = (fx1 - fx0) / 4
    d = f"M {fx0},{fy0} L {fx1},{fy0} L {fx1},{fy1} L {fx0},{fy1} Z"
    for h in panes:
        d += " M " + " L ".join(f"{x},{y}" for x, y in h) + " Z"
    c.path(d, HONEY, INK, LINE, evenodd=True)
    fanlight_frame(c, fx0, fx1, fy0, fy1, panes)
    m = (dx1 - dx0) * 0.08
    # the door frame
    c.path(f"M {dx0 - m},{dy0} L {dx0 - m},{fy1 + m} L {dx1 + m},{fy1 + m} L {dx1 + m},{dy0} L {dx1},{dy0} "
           f"L {dx1},{fy1} L {dx0},{fy1} L {dx0},{dy0} Z", shade(CREAM, 0.15), INK, LINE)
    c.line([(dx0, dy1 + 5), (dx1, dy1 + 5)], INK, 3)
    c.box(dx0, dy1, dx1, fy0, shade(CREAM, 0.15), sw=2)
    sx, sy, sk = slot
    wall_slot(c, sx, sy, sk)


def wall_slot(c, x, y, k):
    """The brass plate with the big coin's slot; local 240 x 280."""
    with c.at(x, y, k):
        brass_plate(c, 0, 0, 240, 280, r=20)
        c.rect(0, 20, 170, 30, DARK, r=14)
        door_symbol(c, 0, -70, 60, shade(BRASS, 0.5))


def garden_door_leaf(c, x0, y0, x1, y1):
    """The glazed garden door, shut."""
    W, H = x1 - x0, y1 - y0
    c.box(x0, y0, x1, y1, HONEY)
    for row in range(3):
        for col in range(2):
            gx0 = x0 + W * (0.12 + col * 0.4)
            gy0 = y0 + H * (0.42 + row * 0.18)
            c.box(gx0, gy0, gx0 + W * 0.36, gy0 + H * 0.15, "#CFE6EE", sw=2)
            c.line([(gx0 + W * 0.05, gy0 + H * 0.04), (gx0 + W * 0.15, gy0 + H * 0.12)], "#FFFFFF", 3)
    c.box(x0 + W * 0.12, y0 + H * 0.06, x1 - W * 0.12, y0 + H * 0.36, shade(HONEY, 0.08), sw=2)
    c.circle(x1 - W * 0.1, y0 + H * 0.42, max(3, W * 0.04), BRASS, sw=2)


def garden_door_open(c, x0, y0, x1, y1):
    """The garden door swung open inwards on its left hinge."""
    W, H = x1 - x0, y1 - y0
    c.poly([(x0, y0), (x0 - W * 0.35, y0 - H * 0.06), (x0 - W * 0.35, y1 + H * 0.04), (x0, y1)], HONEY)
    c.poly([(x0 - W * 0.05, y0 + H * 0.42), (x0 - W * 0.3, y0 + H * 0.4), (x0 - W * 0.3, y1 - H * 0.06),
            (x0 - W * 0.05, y1 - H * 0.05)], "#CFE6EE", sw=2)


# USIRO's door: doorway x 145..285, y -165..130; fanlight up to 205.
U_DOOR = (145, FLOOR_USIRO, 285, 130)
U_FAN_TOP = 205
# DOOR2's door: doorway x -190..110, y -260..180; fanlight up to 285.
D_DOOR = (-190, -260, 110, 180)
D_FAN_TOP = 285


@picture("world/doorclosehiki_Go")
def doorclose_hiki(path, m):
    c = Canvas(150, 360)
    x0, y0, x1, y1 = U_DOOR
    with c.at(-215, 40):
        garden_door_leaf(c, x0, y0, x1, y1)
    return c.svg()


@picture("world/dooropenhiki_Go")
def dooropen_hiki(path, m):
    c = Canvas(150, 360)
    x0, y0, x1, y1 = U_DOOR
    with c.at(-215 + 10, 40):
        garden_door_open(c, x0, y0, x1, y1)
    return c.svg()


def door2(c):
    x0, y0, x1, y1 = D_DOOR
    garden_door_wall(c, x0, x1, y0, y1, D_FAN_TOP, -260, (255, 10, 110 / 240))


@picture("world/doorclose_Go")
def doorclose(path, m):
    c = Canvas(300, 440)
    x0, y0, x1, y1 = D_DOOR
    with c.at(40, 40):
        garden_door_leaf(c, x0, y0, x1, y1)
    return c.svg()


@picture("world/dooropen_Go")
def dooropen(path, m):
    c = Canvas(300, 440)
    x0, y0, x1, y1 = D_DOOR
    with c.at(40 + 30, 40):
        garden_door_open(c, x0, y0, x1, y1)
    return c.svg()


def kabecoin_view(c):
    wall(c, floor_y=-400, dado=False)
    c.box(-352, -302, -260, 302, shade(CREAM, 0.15), stroke=None)
    c.line([(-260, -302), (-260, 302)], INK, 3)
    wall_slot(c, 0, 0, 1.0)


def big_coin_rim(c, w):
    c.rect(0, 0, w, 20, GOLD, r=8, sw=2)
    c.line([(-w / 2 + 10, 4), (w / 2 - 10, 4)], tint(GOLD, 0.5), 3)


@picture("world/kabecoin_Go")
def kabecoin(path, m):
    c = Canvas(160, 60)
    big_coin_rim(c, 150)
    return c.svg()


@picture("world/kabekori_Go")
def kabekori(path, m):
    c = Canvas(180, 120)
    for dx, dy, r in ((-60, 30, 24), (55, -28, 22), (-40, -34, 18), (62, 30, 16), (0, 44, 14), (0, -46, 12)):
        c.circle(dx, dy, r, ICE, stroke=ICE_SH, sw=2, opacity=0.85)
    c.rect(0, 0, 150, 20, ICE, r=8, stroke=ICE_SH, sw=2)
    for x in (-60, -20, 25, 65):
        star(c, x, (x % 3) * 6 - 4, 6)
    return c.svg()


@picture("re:world/kabecoinHiki2?_Go")
def kabecoin_hiki(path, m):
    c = Canvas(40, 40)
    c.rect(0, 2, 30, 7, GOLD, r=3, sw=1.5)
    return c.svg()


@picture("re:world/kabekoriHiki[12]_Go")
def kabekori_hiki(path, m):
    c = Canvas(40, 40)
    c.circle(0, 2, 13, ICE, stroke=ICE_SH, sw=1.5, opacity=0.9)
    c.rect(0, 2, 30, 7, ICE, r=3, stroke=ICE_SH, sw=1.5)
    return c.svg()
