"""The back room's darkness: the veil over each dark view and what still glows through it."""
from scenegen.art.common import cell, NAVY, MINT
from scenegen.art.devices import moon
from scenegen.art import picture
from scenegen.art.room_front import moon_sticker, sticker_row, TIERS
from scenegen.game_devices import MOONS
from scenegen import clues


# Darkness ---------------------------------------------------------------------------------------------
def veil(c):
    c.rect(0, 0, 704, 604, NAVY, stroke=None, opacity=0.65)


@picture("world/kura_veil")
def kura_veil(path, m):
    c = cell()
    veil(c)
    return c.svg()


@picture("world/kura_veil_0")
def kura_mae(path, m):
    c = cell()
    veil(c)
    # the moon stickers on the shelf's bottom cabinet glow
    x0, y0, x1, y1 = -340, -270, -170, 150
    W, H = x1 - x0, y1 - y0
    b, t = TIERS[2]
    ty0, ty1 = y0 + H * b, y0 + H * t
    tx0, tx1 = x0 + W * 0.05, x1 - W * 0.05
    tw, th = tx1 - tx0, ty1 - ty0
    cx, cy = (tx0 + tx1) / 2, (ty0 + ty1) / 2
    for mx, my, mr, phase in sticker_row(cx, cy + th * 0.36, tw * 0.8, th * 0.055):
        c.glow(mx, my, mr * 4, MINT, 0.6)
        moon_sticker(c, mx, my, mr, phase, MINT)
    return c.svg()


GLOW_MOONS = [MOONS.index(name) for name in clues.WINE_MOONS]    # left, middle, right


@picture("world/kura_veil_1")
def kura_usiro(path, m):
    c = cell()
    veil(c)
    for i in range(3):
        x = 42 + (i - 1) * 180 * 0.14
        c.glow(x, 56 - 30 * 0.14, 18, MINT, 0.8)
        c.rect(x, 56 - 30 * 0.14, 96 * 0.14, 120 * 0.14, MINT, stroke=None, opacity=0.9)
    return c.svg()


@picture("world/kura_veil_2")
def kura_nakadesk(path, m):
    c = cell()
    veil(c)
    for i in range(3):
        x = 220 + (i - 1) * 180 * 0.3
        c.glow(x, 70 - 30 * 0.3, 30, MINT, 0.5)
        c.rect(x, 70 - 30 * 0.3, 96 * 0.3, 120 * 0.3, MINT, stroke=None, opacity=0.45)
    return c.svg()


@picture("world/kura_veil_3")
def kura_wine(path, m):
    c = cell()
    veil(c)
    for i, phase in enumerate(GLOW_MOONS):
        x = (i - 1) * 180
        c.glow(x, -30, 110, MINT, 0.55)
        moon(c, x, -30, 40, phase, lit=MINT, dark=None)
    return c.svg()
