"""The gardener's notebook: ten two-page spreads of sepia handwriting and sketches."""
import math

from scenegen.art import picture
from scenegen.art import font
from scenegen.art.canvas import Canvas
from scenegen.art.common import shade, PAPER, SEPIA, RUBY, LEAF, DUSK, ICE, INK
from scenegen.clues import BOOK_PATH

INKS = SEPIA
W, H = 600, 420


def spread():
    c = Canvas(W, H)
    c.path("M -296,-200 Q -150,-214 -4,-200 L -4,206 Q -150,196 -296,206 Z", PAPER, SEPIA, 2.5)
    c.path("M 296,-200 Q 150,-214 4,-200 L 4,206 Q 150,196 296,206 Z", PAPER, SEPIA, 2.5)
    c.line([(0, -204), (0, 206)], shade(PAPER, 0.3), 4)
    return c


def write(c, lines, x, y, size=15, anchor="start"):
    for i, ln in enumerate(lines):
        font.text(c, ln, x, y - i * size * 1.75, size, INKS, anchor=anchor, weight=2.2, slant=0.18)


def dotted(c, pts, dash="2 9", sw=4):
    c.line(pts, SEPIA, sw, dash=dash)


def arrow_head(c, x0, y0, x1, y1, s=12):
    a = math.atan2(y1 - y0, x1 - x0)
    p1 = (x1 - s * math.cos(a - 0.45), y1 - s * math.sin(a - 0.45))
    p2 = (x1 - s * math.cos(a + 0.45), y1 - s * math.sin(a + 0.45))
    c.poly([p1, (x1, y1), p2], SEPIA, SEPIA, 2)


def sk(c, d, sw=3, fill=None):
    c.path(d, fill, SEPIA, sw)


def page0(c):
    write(c, ["THE GARDEN", "NOTEBOOK"], -150, 90, 24, "middle")
    c.line([(-230, 20), (-70, 20)], SEPIA, 2)
    write(c, ["OF THE OLD GARDENER"], -150, -10, 12, "middle")
    # the house, the garden wall and the tower-shed
    sk(c, "M 40,-120 L 40,-20 L 120,40 L 200,-20 L 200,-120 Z")
    sk(c, "M 100,-120 L 100,-70 L 140,-70 L 140,-120")
    sk(c, "M 200,-80 L 280,-80")
    sk(c, "M 230,-80 L 230,20 L 255,60 L 280,20 L 280,-80")
    sk(c, "M 60,-50 L 85,-50 L 85,-30 L 60,-30 Z", 2)


def page1(c):
    write(c, ["MORNING STEPS", "ON THE FOUR-", "CORNER STONE"], -270, 140, 18)
    write(c, ["START AT 1,", "FOLLOW THE", "DOTS TO 6."], -270, -30, 14)
    # the square with its corner stones and the dotted path
    corners = {1: (70, 120), 2: (230, 120), 3: (70, -100), 4: (230, -100)}
    centre = (150, 10)
    tl, tr, bl, br = (corners[k] for k in (1, 2, 3, 4))
    sk(c, f"M {tl[0]},{tl[1]} L {tr[0]},{tr[1]} L {br[0]},{br[1]} L {bl[0]},{bl[1]} Z", 2)
    for p in corners.values():
        c.circle(p[0], p[1], 20, PAPER, stroke=SEPIA, sw=3)
    walked = set()
    for n0, n1 in zip(BOOK_PATH, BOOK_PATH[1:]):
        a, b = corners[n0], corners[n1]
        ox = oy = 0
        if a[0] == b[0] or a[1] == b[1]:
            # a side of the square: the first walk along it outside the line, a walk back inside
            side = frozenset((n0, n1))
            out = 14 if side not in walked else -14
            walked.add(side)
            if a[0] == b[0]:
                ox = out if a[0] > centre[0] else -out
            else:
                oy = out if a[1] > centre[1] else -out
        ax, ay = a[0] + ox, a[1] + oy
        bx, by = b[0] + ox, b[1] + oy
        L = math.hypot(bx - ax, by - ay)
        ux, uy = (bx - ax) / L, (by - ay) / L
        s0 = (ax + ux * 26, ay + uy * 26)
        s1 = (bx - ux * 28, by - uy * 28)
        dotted(c, [s0, s1])
        arrow_head(c, s0[0], s0[1], s1[0], s1[1])
    # each step's number beside its stone, a second visit's nearer the square's middle
    visits = {}
    for step, n in enumerate(BOOK_PATH, start=1):
        x, y = corners[n]
        k = visits.get(n, 0)
        visits[n] = k + 1
        lx = x + 32 if x > centre[0] else x - 34
        ly = (y + 20 - 44 * k) if y > centre[1] else (y - 28 + 48 * k)
        font.text(c, str(step), lx, ly, 20, RUBY, weight=3)


def page2(c):
    write(c, ["MY TOOLS", "SLEEP UNDER", "THE SUNFLOWER"], -270, 130, 18)
    sk(c, "M 140,-40 L 140,150")
    for i in range(12):
        a = math.radians(i * 30)
        c.ellipse(140 + math.sin(a) * 30, 160 + math.cos(a) * 30, 8, 16, None, SEPIA, 2.5, rot=i * 30)
    c.circle(140, 160, 18, None, stroke=SEPIA, sw=3)
    sk(c, "M 60,-40 Q 140,20 220,-40 Z")
    sk(c, "M 80,-80 L 200,-80 L 200,-150 L 80,-150 Z")
    dotted(c, [(140, -40), (140, -76)], "2 6", 3)
    c.circle(140, -100, 14, None, stroke=SEPIA, sw=3)


def page3(c):
    write(c, ["THE SHED'S", "FLOOR STONE"], -270, 150, 18)
    write(c, ["UNDO THE BOLT", "WITH THE WRENCH."], -270, 60, 13)
    write(c, ["THE GEAR WAITS", "UNDER THE FOUR-", "CORNER STONE."], -270, -40, 13)
    sk(c, "M 40,-120 L 260,-120 L 260,100 L 40,100 Z")
    c.circle(120, -10, 44, None, stroke=SEPIA, sw=3)
    c.circle(120, -10, 6, SEPIA, stroke=None)
    pts = [(215 + 22 * math.cos(math.radians(30 + i * 60)), 50 + 22 * math.sin(math.radians(30 + i * 60))) for i in range(6)]
    c.poly(pts, None, SEPIA, 3)
    sk(c, "M 200,30 L 150,-60 M 150,-60 L 140,-40 M 150,-60 L 170,-52", 2)
    font.text(c, "AXLE", 120, -86, 11, SEPIA, weight=2)


def gear_sketch(c, x, y, r):
    pts = []
    for i in range(12):
        for da, rr in ((-0.3, 0.8), (-0.18, 1.0), (0.18, 1.0), (0.3, 0.8)):
            a = math.radians((i + da) * 30)
            pts.append((x + math.sin(a) * r * rr, y + math.cos(a) * r * rr))
    c.poly(pts, None, SEPIA, 2.5)
    c.circle(x, y, r * 0.25, None, stroke=SEPIA, sw=2.5)


def turn_sign(c, x, y, r, cw):
    s = 1 if cw else -1
    c.path(f"M {x - s * r * 0.9},{y - r * 0.3} Q {x - s * r},{y + r} {x},{y + r} Q {x + s * r},{y + r} "
           f"{x + s * r * 0.9},{y + r * 0.2}", None, SEPIA, 3)
    arrow_head(c, x + s * r, y + r * 0.8, x + s * r * 0.9, y + r * 0.2, 10)


def page4(c):
    write(c, ["THE HOUSE", "CLOCK KNOWS", "HOW THE GEAR", "MUST TURN"], -270, 140, 18)
    # the cuckoo clock and a gear with the two turning signs
    sk(c, "M 40,60 L 40,-60 L 140,-60 L 140,60 L 90,110 Z")
    c.circle(90, 10, 30, None, stroke=SEPIA, sw=2.5)
    sk(c, "M 90,10 L 90,32", 3)
    sk(c, "M 70,-60 L 70,-140 M 110,-60 L 110,-140", 2)
    gear_sketch(c, 220, 20, 45)
    turn_sign(c, 190, -110, 24, True)
    turn_sign(c, 255, -110, 24, False)


def page5(c):
    write(c, ["THE ICE HOUSE", "FREEZES WATER", "IN A BLINK."], -270, 150, 17)
    write(c, ["A COIN OF ICE FITS", "THE DOOR'S COIN SLOT,", "BUT IT NEVER COMES", "OUT AGAIN."],
          -270, 30, 12)
    c.ellipse(90, 80, 50, 20, None, SEPIA, 3)
    sk(c, "M 200,30 L 200,110 L 185,130 L 185,150 L 215,150 L 215,130 L 230,110 L 230,30 Z")
    c.circle(140, -80, 30, ICE, stroke=SEPIA, sw=3)
    sk(c, "M 95,60 L 125,-40", 2)
    arrow_head(c, 105, 30, 125, -40)


def page6(c):
    write(c, ["THE COIN", "MACHINE"], -270, 150, 20)
    for i in range(3):
        c.circle(-230 + i * 36, 40, 14, None, stroke=SEPIA, sw=3)
    sk(c, "M -120,40 L -80,40", 3)
    arrow_head(c, -120, 40, -78, 40)
    c.circle(-45, 40, 24, None, stroke=SEPIA, sw=3)
    c.circle(60, 40, 24, None, stroke=SEPIA, sw=3)
    sk(c, "M 95,40 L 130,40", 3)
    arrow_head(c, 95, 40, 132, 40)
    c.rect(175, 40, 70, 46, None, stroke=SEPIA, sw=3, r=4)
    font.text(c, "RETURN", 175, 34, 9, SEPIA, weight=1.8)
    sk(c, "M 175,10 L 175,-30", 3)
    arrow_head(c, 175, 10, 175, -32)
    for i in range(3):
        c.circle(140 + i * 36, -60, 14, None, stroke=SEPIA, sw=3)


def page7(c):
    write(c, ["THE CHEST BY", "THE LEFT WALL", "KEEPS THE", "DOOR KEY."], -270, 150, 17)
    write(c, ["ITS HOLES ARE", "DRAWN UNDER", "THE FLOOR STONE."], 30, 150, 14)
    sk(c, "M 60,-150 L 260,-150 L 260,-30 L 60,-30 Z")
    for hx in (100, 160, 220):
        for hy in (-65, -115):
            c.circle(hx, hy, 14, None, stroke=SEPIA, sw=2.5)
    font.text(c, "?", 160, -20 + 12, 24, RUBY, weight=3)


def page8(c):
    write(c, ["A PRESSED", "TULIP"], -270, 120, 18)
    with c.at(150, 0, 1.1, rot=-12):
        c.line([(0, -150), (0, 60)], "#8BA56E", 6)
        c.path("M 0,-60 Q -50,-20 -40,30 Q -10,-10 0,-40", "#A9BE8C", SEPIA, 1.5)
        c.path("M -40,60 L -45,130 L -18,100 L 0,140 L 18,100 L 45,130 L 40,60 Q 0,30 -40,60 Z",
               "#D88C86", SEPIA, 2)


def page9(c):
    write(c, ["THE FRONT", "DOOR OPENS", "WITH THE", "LAST KEY."], -270, 140, 19)
    c.circle(90, 20, 40, None, stroke=SEPIA, sw=4)
    c.circle(90, 20, 18, None, stroke=SEPIA, sw=3)
    sk(c, "M 130,20 L 260,20 M 230,20 L 230,-20 M 250,20 L 250,-10 M 205,20 L 205,-14", 5)


PAGES = [page0, page1, page2, page3, page4, page5, page6, page7, page8, page9]


@picture("re:world/book_page_(\\d)")
def book_page(path, m):
    c = spread()
    PAGES[int(m.group(1))](c)
    n = int(m.group(1))
    font.text(c, str(2 * n + 1), -150, -190, 10, shade(PAPER, 0.45), weight=1.8)
    font.text(c, str(2 * n + 2), 150, -190, 10, shade(PAPER, 0.45), weight=1.8)
    return c.svg()
