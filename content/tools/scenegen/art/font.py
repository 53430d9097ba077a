"""A stroke font drawn as paths, so lettering looks the same on every machine. Glyphs sit on a grid
of cap height 6 with the baseline at 0; each is (advance, path in the canvas path language)."""

_O = "M2,0 C0.9,0 0,1.3 0,3 C0,4.7 0.9,6 2,6 C3.1,6 4,4.7 4,3 C4,1.3 3.1,0 2,0 Z"
_P = "M0,0 L0,6 L2.5,6 C3.4,6 4,5.3 4,4.4 C4,3.5 3.4,2.8 2.5,2.8 L0,2.8"

import re

GLYPHS = {
    "A": (4, "M0,0 L2,6 L4,0 M0.7,2 L3.3,2"),
    "B": (4, "M0,3 L2.5,3 C3.3,3 3.8,3.6 3.8,4.5 C3.8,5.4 3.2,6 2.4,6 L0,6 L0,0 L2.6,0 "
             "C3.5,0 4.1,0.6 4.1,1.5 C4.1,2.4 3.5,3 2.5,3"),
    "C": (4, "M4,5 C3.5,5.7 2.8,6 2.1,6 C0.9,6 0,4.7 0,3 C0,1.3 0.9,0 2.1,0 C2.8,0 3.5,0.3 4,1"),
    "D": (4, "M0,0 L0,6 L1.7,6 C3.2,6 4,4.7 4,3 C4,1.3 3.2,0 1.7,0 Z"),
    "E": (3.6, "M3.6,6 L0,6 L0,0 L3.6,0 M0,3 L2.8,3"),
    "F": (3.6, "M3.6,6 L0,6 L0,0 M0,3 L2.8,3"),
    "G": (4, "M4,5 C3.5,5.7 2.8,6 2.1,6 C0.9,6 0,4.7 0,3 C0,1.3 0.9,0 2.1,0 C3.4,0 4,0.9 4,2.6 "
             "L2.4,2.6"),
    "H": (4, "M0,0 L0,6 M4,0 L4,6 M0,3 L4,3"),
    "I": (2, "M1,0 L1,6 M0,6 L2,6 M0,0 L2,0"),
    "J": (3.4, "M3.2,6 L3.2,1.6 C3.2,0.5 2.5,0 1.6,0 C0.7,0 0,0.6 0,1.5"),
    "K": (4, "M0,0 L0,6 M4,6 L0,2.2 M1.4,3.5 L4,0"),
    "L": (3.4, "M0,6 L0,0 L3.4,0"),
    "M": (5, "M0,0 L0,6 L2.5,2.2 L5,6 L5,0"),
    "N": (4, "M0,0 L0,6 L4,0 L4,6"),
    "O": (4, _O),
    "P": (4, _P),
    "Q": (4, _O + " M2.6,1.2 L4.2,-0.5"),
    "R": (4, _P + " M2.2,2.8 L4,0"),
    "S": (4, "M3.9,5 C3.5,5.7 2.8,6 2,6 C0.9,6 0.1,5.4 0.1,4.4 C0.1,2.4 3.9,3.6 3.9,1.6 "
             "C3.9,0.6 3.1,0 2,0 C1.1,0 0.4,0.3 0,1"),
    "T": (4, "M0,6 L4,6 M2,6 L2,0"),
    "U": (4, "M0,6 L0,1.8 C0,0.6 0.8,0 2,0 C3.2,0 4,0.6 4,1.8 L4,6"),
    "V": (4, "M0,6 L2,0 L4,6"),
    "W": (5.4, "M0,6 L1.3,0 L2.7,4.2 L4.1,0 L5.4,6"),
    "X": (4, "M0,0 L4,6 M0,6 L4,0"),
    "Y": (4, "M0,6 L2,3 L4,6 M2,3 L2,0"),
    "Z": (4, "M0,6 L4,6 L0,0 L4,0"),
    "0": (4, _O + " M0.8,1 L3.2,5"),
    "1": (3, "M0.4,4.8 L1.8,6 L1.8,0 M0.4,0 L3,0"),
    "2": (4, "M0.2,4.6 C0.5,5.5 1.2,6 2,6 C3.2,6 3.9,5.2 3.9,4.3 C3.9,2.6 0,1.8 0,0 L4,0"),
    "3": (4, "M0.2,5.2 C0.6,5.7 1.2,6 2,6 C3.1,6 3.8,5.3 3.8,4.5 C3.8,3.6 3,3.1 1.6,3.1 "
             "C3.2,3.1 4,2.4 4,1.5 C4,0.6 3.1,0 2,0 C1.1,0 0.5,0.3 0,0.9"),
    "4": (4, "M3,0 L3,6 L0,1.8 L4,1.8"),
    "5": (4, "M3.8,6 L0.4,6 L0.1,3.3 C0.6,3.7 1.3,3.9 2,3.9 C3.2,3.9 4,3.1 4,1.9 C4,0.7 3.1,0 2,0 "
             "C1.1,0 0.5,0.3 0,0.9"),
    "6": (4, "M3.6,5.6 C3.1,5.9 2.6,6 2,6 C0.8,6 0,4.8 0,2.8 C0,1 0.8,0 2,0 C3.2,0 4,0.8 4,1.9 "
             "C4,3 3.2,3.8 2,3.8 C1,3.8 0.3,3.2 0,2.4"),
    "7": (4, "M0,6 L4,6 L1.4,0"),
    "8": (4, "M2,3.2 C0.9,3.2 0.3,3.8 0.3,4.6 C0.3,5.4 1,6 2,6 C3,6 3.7,5.4 3.7,4.6 C3.7,3.8 3.1,3.2 "
             "2,3.2 C0.8,3.2 0,2.5 0,1.6 C0,0.6 0.9,0 2,0 C3.1,0 4,0.6 4,1.6 C4,2.5 3.2,3.2 2,3.2 Z"),
    "9": (4, "M0.4,0.4 C0.9,0.1 1.4,0 2,0 C3.2,0 4,1.2 4,3.2 C4,5 3.2,6 2,6 C0.8,6 0,5.2 0,4.1 "
             "C0,3 0.8,2.2 2,2.2 C3,2.2 3.7,2.8 4,3.6"),
    ".": (1.4, "M0.7,0 L0.7,0.05"),
    ",": (1.4, "M0.8,0.3 L0.3,-1"),
    "'": (1.4, "M0.7,6 L0.7,4.5"),
    "!": (1.4, "M0.7,6 L0.7,1.8 M0.7,0 L0.7,0.05"),
    "?": (4, "M0.2,4.8 C0.4,5.6 1.1,6 2,6 C3.1,6 3.9,5.4 3.9,4.5 C3.9,3.3 2,3.2 2,1.8 "
             "M2,0 L2,0.05"),
    "-": (3, "M0.3,3 L2.7,3"),
    ":": (1.4, "M0.7,4 L0.7,4.05 M0.7,0.6 L0.7,0.65"),
    ";": (1.4, "M0.7,4 L0.7,4.05 M0.8,0.6 L0.3,-0.8"),
    "/": (3, "M0,0 L3,6"),
    ">": (4, "M0,3 L4,3 M2.5,4.5 L4,3 L2.5,1.5"),   # an arrow
    "<": (4, "M4,3 L0,3 M1.5,4.5 L0,3 L1.5,1.5"),
    "+": (4, "M0.4,3 L3.6,3 M2,1.4 L2,4.6"),
    "=": (4, "M0.4,2 L3.6,2 M0.4,4 L3.6,4"),
    "&": (4.4, "M4.2,0 L1,4.2 C0.6,4.8 0.8,6 1.8,6 C2.8,6 3,4.9 2.4,4.3 L0.8,2.8 C-0.2,1.8 0.2,0 1.8,0 "
               "C2.8,0 3.6,0.8 4.2,1.8"),
    " ": (2.6, ""),
}

# Little serifs for the letter wheels' capitals.
SERIFS = {
    "A": "M-0.7,0 L0.9,0 M3.1,0 L4.7,0",
    "E": "M3.6,6 L3.6,5.2 M3.6,0 L3.6,0.8 M-0.6,6 L0,6 M-0.6,0 L0,0",
    "N": "M-0.7,0 L0.7,0 M-0.7,6 L0,6 M3.3,6 L4.7,6",
    "S": "M3.9,5 L3.9,5.9 M0,1 L0,0.1",
    "W": "M-0.6,6 L0.7,6 M4.7,6 L6,6",
    "Y": "M-0.7,6 L0.8,6 M3.2,6 L4.7,6 M1.2,0 L2.8,0",
    "Z": "M0,6 L0,5.1 M4,0 L4,0.9",
    "O": "",
}

GAP = 1.1  # between letters, grid units


def width(s, size):
    """Width of a single line at cap height `size`."""
    u = size / 6
    total = 0
    for ch in s.upper():
        adv = GLYPHS.get(ch, GLYPHS["?"])[0]
        total += adv + GAP
    return max(0, total - GAP) * u


def _shift(d, dx):
    """Moves a glyph path right by dx grid units."""
    out = []
    toks = re.sub(r"([MLQCZ])", r" \1 ", d).replace(",", " ").split()
    i = 0
    cmd = None
    while i < len(toks):
        t = toks[i]
        if t in "MLQCZ":
            cmd = t
            out.append(t)
            i += 1
            continue
        x, y = float(toks[i]), float(toks[i + 1])
        out.append(f"{x + dx:.2f},{y:.2f}")
        i += 2
    return " ".join(out)


def text(c, s, x, y, size, colour="#3B2A20", anchor="middle", weight=None, slant=0.0, serif=False,
         line_gap=1.7, opacity=None):
    """Draws `s` (capitals; lower case is drawn as capitals) with its baseline's anchor point at
    (x, y). Several lines are separated by newlines. slant: a shear (0.2 reads as handwriting)."""
    lines = s.split("\n")
    sw = weight if weight is not None else max(1.2, size * 0.13)
    for n, ln in enumerate(lines):
        w = width(ln, size)
        x0 = {"middle": -w / 2, "start": 0, "end": -w}[anchor]
        u = size / 6
        pos = 0.0
        parts = []
        for ch in ln.upper():
            adv, d = GLYPHS.get(ch, GLYPHS["?"])
            if d:
                parts.append(_shift(d, pos))
            if serif and SERIFS.get(ch):
                parts.append(_shift(SERIFS[ch], pos))
            pos += adv + GAP
        if not parts:
            continue
        yy = y - n * size * line_gap
        # Shear by moving every point: x += slant * y before scaling.
        d = _slanted(" ".join(parts), slant)
        with c.at(x + x0, yy, u):
            c.path(d, None, colour, sw, opacity=opacity)


def _slanted(d, slant):
    if not slant:
        return d
    out = []
    for t in d.split():
        if "," in t:
            xs, ys = t.split(",")
            xf, yf = float(xs), float(ys)
            out.append(f"{xf + slant * yf:.2f},{yf:.2f}")
        else:
            out.append(t)
    return " ".join(out)
