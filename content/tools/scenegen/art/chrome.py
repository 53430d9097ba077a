"""The heads-up chrome (back tab, eye, music, item board, slots, ring, used-up mark, inspection
panel and its buttons), the title screen and the ending screens."""
import math

from scenegen.art import picture
from scenegen.art import font
from scenegen.art.canvas import Canvas
from scenegen.art.common import (INK, LINE, shade, tint, parchment, door_symbol, CREAM, HONEY, WALNUT,
                                 TERRA, BRASS, IRON, SAGE, LEAF, SKY, DUSK, RUBY, WHITE, PAPER, DARK,
                                 LAMP, SEPIA)
from scenegen.art.garden import bricks, shed, sky, drystone, petal
from scenegen.art.devices import tulip, daisy, bluebell

RING = "#FFD54A"


def tab(c, w, h):
    c.rect(0, -3, w - 6, h - 6, WALNUT, r=22)
    c.rect(0, 1, w - 16, h - 18, HONEY, r=16)
    c.line([(-w / 2 + 24, h / 2 - 16), (w / 2 - 24, h / 2 - 16)], tint(HONEY, 0.3), 3)


@picture("hud/back")
def back(path, m):
    c = Canvas(240, 130)
    tab(c, 240, 130)
    # a curved return arrow
    c.path("M 44,-22 L 44,4 Q 44,34 14,34 L -30,34", None, BRASS, 16)
    c.path("M 44,-22 L 44,4 Q 44,34 14,34 L -30,34", None, INK, 3)
    c.poly([(-52, 34), (-22, 58), (-22, 10)], BRASS)
    return c.svg()


@picture("hud/inspect")
def inspect(path, m):
    c = Canvas(100, 90)
    tab(c, 100, 90)
    c.path("M -32,0 Q 0,30 32,0 Q 0,-30 -32,0 Z", WHITE, INK, 3)
    c.circle(0, 0, 13, BRASS, sw=2.5)
    c.circle(0, 0, 6, INK, stroke=None)
    return c.svg()


def note(c, colour):
    c.circle(-12, -16, 11, colour, sw=2.5)
    c.circle(16, -10, 11, colour, sw=2.5)
    c.poly([(-2, -16), (-2, 22), (26, 28), (26, -10), (24, -10), (24, 18), (1, 13), (1, -16)], colour, sw=2.5)


@picture("hud/music_on")
def music_on(path, m):
    c = Canvas(100, 90)
    tab(c, 100, 90)
    note(c, BRASS)
    return c.svg()


@picture("hud/music_off")
def music_off(path, m):
    c = Canvas(100, 90)
    tab(c, 100, 90)
    note(c, shade(IRON, -0.2) if False else "#9A9086")
    c.line([(-28, -26), (28, 28)], RUBY, 7)
    return c.svg()


@picture("hud/item_board")
def item_board(path, m):
    c = Canvas(400, 150)
    c.rect(0, 0, 396, 146, WALNUT, r=14)
    c.rect(0, 0, 380, 130, HONEY, r=10)
    for i in range(1, 4):
        c.line([(-188, -65 + i * 32), (188, -65 + i * 32)], shade(HONEY, 0.1), 2)
    return c.svg()


@picture("hud/slot_empty")
def slot_empty(path, m):
    c = Canvas(128, 128)
    c.rect(0, 0, 120, 120, shade(WALNUT, 0.2), r=18)
    c.rect(2, -2, 104, 104, shade(WALNUT, 0.45), r=14, stroke=None)
    return c.svg()


@picture("hud/selection_ring")
def selection_ring(path, m):
    c = Canvas(72, 72)
    c.rect(0, 0, 66, 66, None, stroke=RING, sw=6, r=12)
    c.rect(0, 0, 66, 66, None, stroke=INK, sw=1.5, r=12)
    return c.svg()


@picture("hud/used_up")
def used_up(path, m):
    # A used item sits under a dark wash with a bold tick badge: plainly spent, even at a glance.
    c = Canvas(64, 64)
    c.rect(0, 0, 62, 62, "#2E2A27", stroke=None, r=10, opacity=0.85)
    c.circle(14, -14, 17, "#4E8A4A", stroke=WHITE, sw=3)
    c.line([(5, -14), (11, -21), (23, -7)], WHITE, 5)
    return c.svg()


@picture("hud/panel")
def panel(path, m):
    c = Canvas(300, 280)
    c.rect(0, 0, 296, 276, PAPER, r=14, stroke=BRASS, sw=4)
    c.rect(0, 0, 280, 260, None, r=10, stroke=shade(PAPER, 0.15), sw=1.5)
    return c.svg()


@picture("hud/panel_change")
def panel_change(path, m):
    c = Canvas(130, 40)
    c.rect(0, 0, 126, 36, BRASS, r=14, sw=2)
    c.path("M -14,8 Q 0,18 14,6 Q 18,-4 10,-10", None, INK, 3)
    c.poly([(-20, 12), (-10, 2), (-6, 14)], INK, INK, 1.5)
    c.path("M 14,-8 Q 0,-18 -14,-6", None, INK, 3)
    c.poly([(20, -12), (10, -2), (6, -14)], INK, INK, 1.5)
    return c.svg()


@picture("hud/panel_close")
def panel_close(path, m):
    c = Canvas(40, 40)
    c.circle(0, 0, 18, BRASS, sw=2)
    c.line([(-7, -7), (7, 7)], INK, 4)
    c.line([(-7, 7), (7, -7)], INK, 4)
    return c.svg()


# Title ------------------------------------------------------------------------------------------
def house_front(c, x, y, k, door_open=False):
    """The little house's front; local: 520 wide, ground at y 0."""
    with c.at(x, y, k):
        c.rect(0, 190, 520, 380, CREAM)
        c.poly([(-300, 370), (0, 560), (300, 370)], TERRA)
        for i in range(1, 5):
            yy = 370 + i * 38
            hw = 300 * (1 - i * 38 / 190)
            c.line([(-hw, yy), (hw, yy)], shade(TERRA, 0.3), 3)
        c.rect(150, 480, 50, 90, shade(TERRA, 0.2))
        for wx in (-170, 170):
            c.rect(wx, 230, 110, 110, "#CFE6EE")
            c.line([(wx, 175), (wx, 285)], HONEY, 6)
            c.line([(wx - 55, 230), (wx + 55, 230)], HONEY, 6)
            c.rect(wx, 170, 130, 14, HONEY)
        c.rect(0, 110, 140, 220, "#3A2A1E" if door_open else "#9A6436")
        if door_open:
            c.rect(0, 110, 120, 200, "#FFE6A8", stroke=None)
            c.poly([(-70, 0), (-110, -10), (-110, 230), (-70, 220)], "#9A6436")
        else:
            c.rect(0, 110, 110, 190, shade("#9A6436", 0.1), sw=2)
            c.circle(40, 110, 7, BRASS, sw=2)
        c.rect(0, -8, 180, 16, "#B9B2A5")


@picture("title/background")
def title_background(path, m):
    c = Canvas(800, 1800)
    c.rect(0, 0, 804, 1804, "#BFE0EC", stroke=None)
    c.glow(-260, 640, 220, "#FFF3C4", 0.9)
    c.circle(-260, 640, 70, "#FFE9A0", stroke=None)
    for cx, cy, r in ((200, 560, 46), (250, 575, 58), (300, 560, 40), (-120, 420, 36), (-80, 430, 48)):
        c.circle(cx, cy, r, WHITE, stroke=None, opacity=0.85)
    # the garden wall and the tower-shed behind the house
    c.box(-402, -902, 402, -200, SAGE, stroke=None)
    bricks(c, -402, -200, 402, -110, h=20, w=48)
    shed(c, 270, -80, 0.8)
    house_front(c, -40, -300, 0.82)
    c.box(-402, -902, 402, -310, SAGE, stroke=None)
    c.line([(-402, -310), (402, -310)], INK, 3)
    for fx, fn in ((-330, tulip), (-270, daisy), (-210, bluebell), (170, tulip), (230, daisy), (290, bluebell)):
        fn(c, fx, -340, 40)
    c.path("M -100,-310 L -200,-902 L 120,-902 L 20,-310 Z", "#D9C7A0", None)
    for x, y, s, r in ((-300, 300, 16, 20), (-100, 200, 12, 60), (150, 260, 14, 10), (320, 120, 12, 40),
                       (-260, -300, 14, 70), (260, -380, 12, 30)):
        petal(c, x, y, s, r)
    return c.svg()


@picture("title/logo")
def logo(path, m):
    c = Canvas(560, 220)
    c.path("M -270,-30 L -210,-40 L -210,50 L -270,60 L -240,15 Z", shade(CREAM, 0.2))
    c.path("M 270,-30 L 210,-40 L 210,50 L 270,60 L 240,15 Z", shade(CREAM, 0.2))
    c.rect(0, 10, 440, 150, CREAM, r=30)
    c.rect(0, 10, 412, 122, None, stroke=BRASS, sw=4, r=22)
    door_symbol(c, -180, 10, 40, BRASS)
    door_symbol(c, 180, 10, 40, BRASS)
    return c.svg()


@picture("title/button", "ending/button")
def button(path, m):
    c = Canvas(380, 110)
    c.rect(3, -5, 370, 100, shade(INK, 0.1), stroke=None, r=40, opacity=0.3)
    c.rect(0, 0, 372, 102, CREAM if "title" in path else BRASS, r=40)
    c.rect(0, 2, 352, 80, None, stroke=BRASS if "title" in path else tint(BRASS, 0.4), sw=3, r=32)
    return c.svg()


@picture("title/button_small")
def button_small(path, m):
    c = Canvas(300, 60)
    c.rect(0, 0, 292, 52, CREAM, r=24, opacity=0.85)
    return c.svg()


@picture("ending/parchment")
def card(path, m):
    # The card's upper half is left plain for the play's figures written over it.
    c = Canvas(600, 460)
    parchment(c, c.w, c.h)
    return c.svg()


@picture("title/card")
def confirm_card(path, m):
    # The question sits across the middle and the answers below; above them, the notebook being
    # started afresh: a clean page and a circling arrow, clear of the card's edge and the question.
    c = Canvas(560, 400)
    parchment(c, c.w, c.h)
    with c.at(0, 118, k=0.78):
        c.rect(0, 0, 84, 96, PAPER, stroke=SEPIA, sw=3, r=6)
        for i in range(3):
            c.line([(-26, 22 - i * 20), (26, 22 - i * 20)], shade(PAPER, 0.2), 3)
        c.path("M -78,20 C -80,-40 -30,-72 20,-66", None, RUBY, 6)
        c.poly([(20, -52), (40, -68), (18, -82)], RUBY, RUBY, 2)
        c.path("M 78,-20 C 80,40 30,72 -20,66", None, RUBY, 6)
        c.poly([(-20, 52), (-40, 68), (-18, 82)], RUBY, RUBY, 2)
    return c.svg()


# Ending -------------------------------------------------------------------------------------------
def cloud(c, x, y, k):
    for dx, dy, r in ((-50, 0, 40), (0, 18, 56), (52, 4, 42), (96, -6, 30)):
        c.circle(x + dx * k, y + dy * k, r * k, WHITE, stroke=None, opacity=0.8)


def flying_bird(c, x, y, s):
    c.path(f"M {x - s},{y + s * 0.3} Q {x - s * 0.5},{y + s * 0.6} {x},{y} Q {x + s * 0.5},{y + s * 0.6} {x + s},{y + s * 0.3}",
           None, shade(TERRA, 0.35), max(2, s * 0.18))


@picture("ending/title_clear")
def title_clear(path, m):
    # The screen shows the middle 720 x 1280; "You escaped!" is lettered across its centre, the
    # ribbon across its upper third, so the house and the lane stay below the middle, whole.
    c = Canvas(800, 1800)
    horizon = -70
    c.rect(0, 0, 804, 1804, "#F6C98A", stroke=None)
    c.box(-402, 300, 402, 902, "#F2B27A", stroke=None)
    c.glow(0, horizon, 420, "#FFE9A8", 0.8)
    c.circle(0, horizon + 10, 90, "#FFE08A", stroke=None)
    for x, y, k in ((-250, 520, 0.9), (170, 470, 0.7), (-90, 170, 0.6), (250, 130, 0.8)):
        cloud(c, x, y, k)
    for x, y, s in ((-150, 420, 16), (-110, 440, 12), (-70, 412, 14), (110, 230, 12)):
        flying_bird(c, x, y, s)
    # the lane leading away to the sun, between hedges
    c.box(-402, -902, 402, horizon, "#9DB07A", stroke=None)
    c.path(f"M -40,{horizon} L 40,{horizon} L 330,-902 L -130,-902 Z", "#E6CF9E", None)
    for x0 in (-402, 190):
        for i in range(6):
            c.circle(x0 + 40 + i * 34, horizon - 10 - (i % 2) * 10, 40, LEAF, sw=2)
    # the little house the player leaves, its front door standing open onto the lane
    house_front(c, -160, -470, 0.7, door_open=True)
    for fx, fn in ((120, tulip), (175, daisy), (230, bluebell), (285, tulip)):
        fn(c, fx, -560, 34)
    for x, y, s, r in ((-300, 300, 16, 20), (-100, 240, 12, 60), (150, 300, 14, 10), (320, 150, 12, 40)):
        petal(c, x, y, s, r)
    return c.svg()


@picture("ending/last_screen")
def last_screen(path, m):
    c = Canvas(800, 1800)
    c.rect(0, 0, 804, 1804, "#E9B97E", stroke=None)
    c.glow(0, 0, 600, "#FFE9A8", 0.6)
    for x, y, s, r in ((-300, 500, 18, 20), (-100, 640, 14, 60), (250, 560, 16, 10), (320, -450, 14, 40),
                       (-280, -500, 16, 70), (100, -620, 14, 30)):
        petal(c, x, y, s, r)
    return c.svg()


@picture("ending/congratulation")
def congratulation(path, m):
    c = Canvas(800, 1800)
    with c.at(0, 300):
        c.path("M -390,-70 L -300,-80 L -300,60 L -390,50 L -350,-10 Z", shade(RUBY, 0.25))
        c.path("M 390,-70 L 300,-80 L 300,60 L 390,50 L 350,-10 Z", shade(RUBY, 0.25))
        c.path("M -340,-60 Q 0,-100 340,-60 L 340,80 Q 0,40 -340,80 Z", RUBY)
        c.path("M -320,-44 Q 0,-82 320,-44", None, tint(RUBY, 0.3), 3)
        c.path("M -320,62 Q 0,24 320,62", None, tint(RUBY, 0.3), 3)
    return c.svg()
