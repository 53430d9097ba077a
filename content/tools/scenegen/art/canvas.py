"""A small SVG writer in artboard units: origin at the centre, y up, transforms applied in Python so
that every outline keeps its drawn weight whatever the scale of the shape it belongs to."""
import math
import re
from contextlib import contextmanager

INK = "#3B2A20"
LINE = 3


def shade(colour, amount=0.15):
    """The colour darkened by `amount` (the one flat shadow tone of a fill)."""
    c = colour.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    f = 1 - amount
    return "#%02X%02X%02X" % (int(r * f), int(g * f), int(b * f))


def tint(colour, amount=0.3):
    """The colour lightened towards white (highlights)."""
    c = colour.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02X%02X%02X" % tuple(int(v + (255 - v) * amount) for v in (r, g, b))


def _n(v):
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.parts = []
        self.defs = []
        self.ids = 0
        # Affine (a, b, c, d, e, f): x' = a x + c y + e, y' = b x + d y + f, in centred y-up units.
        self.m = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
        self.k = 1.0
        self.extent = None   # (x0, y0, x1, y1) of all drawn so far, in centred y-up units

    # Transforms ---------------------------------------------------------------------------
    @contextmanager
    def at(self, x=0, y=0, k=1.0, rot=0.0, kx=None, ky=None):
        """Draws the block in a local frame: moved to (x, y), scaled by k (or kx, ky), turned
        `rot` degrees clockwise."""
        old_m, old_k = self.m, self.k
        sx = k if kx is None else kx
        sy = k if ky is None else ky
        t = math.radians(-rot)
        ct, st = math.cos(t), math.sin(t)
        a, b, c, d, e, f = self.m
        # local = T(x,y) R S
        la, lb, lc, ld = ct * sx, st * sx, -st * sy, ct * sy
        self.m = (a * la + c * lb, b * la + d * lb, a * lc + c * ld, b * lc + d * ld,
                  a * x + c * y + e, b * x + d * y + f)
        self.k = old_k * math.sqrt(abs(sx * sy))
        try:
            yield
        finally:
            self.m, self.k = old_m, old_k

    @contextmanager
    def group(self, opacity=None):
        self.parts.append(f'<g opacity="{opacity:.3f}">' if opacity is not None else "<g>")
        try:
            yield
        finally:
            self.parts.append("</g>")

    def pt(self, x, y, pad=0.0):
        a, b, c, d, e, f = self.m
        X = a * x + c * y + e
        Y = b * x + d * y + f
        x0, y0, x1, y1 = self.extent or (X, Y, X, Y)
        self.extent = (min(x0, X - pad), min(y0, Y - pad), max(x1, X + pad), max(y1, Y + pad))
        return self.w / 2 + X, self.h / 2 - Y

    def _axis_aligned(self):
        a, b, c, d, _, _ = self.m
        return abs(b) < 1e-9 and abs(c) < 1e-9

    # Styles -------------------------------------------------------------------------------
    def _style(self, fill, stroke, sw, opacity, cap="round", dash=None, fill_opacity=None):
        s = f' fill="{fill or "none"}"'
        if fill_opacity is not None:
            s += f' fill-opacity="{fill_opacity:.3f}"'
        if stroke:
            s += f' stroke="{stroke}" stroke-width="{_n(sw)}" stroke-linejoin="round"'
            if cap:
                s += f' stroke-linecap="{cap}"'
            if dash:
                s += f' stroke-dasharray="{dash}"'
        if opacity is not None:
            s += f' opacity="{opacity:.3f}"'
        return s

    # Shapes (local coordinates) -----------------------------------------------------------
    def path(self, d, fill=None, stroke=INK, sw=LINE, opacity=None, evenodd=False, cap="round",
             dash=None, scaled=False, fill_opacity=None):
        """d: a path in a small language of local points: "M x,y L x,y Q cx,cy x,y C ... Z";
        commas and spaces separate numbers; H and V are not understood."""
        out = []
        toks = re.sub(r"([MLQCZz])", r" \1 ", d).replace(",", " ").split()
        i = 0
        while i < len(toks):
            t = toks[i]
            i += 1
            if t in ("Z", "z"):
                out.append("Z")
                continue
            n = {"M": 1, "L": 1, "Q": 2, "C": 3}[t]
            pts = []
            for _ in range(n):
                X, Y = self.pt(float(toks[i]), float(toks[i + 1]))
                i += 2
                pts.append(f"{_n(X)} {_n(Y)}")
            out.append(t + " ".join(pts))
            # Repeated coordinates after L continue the polyline.
            while t == "L" and i + 1 < len(toks) and toks[i] not in "MLQCZz":
                X, Y = self.pt(float(toks[i]), float(toks[i + 1]))
                i += 2
                out.append(f"L{_n(X)} {_n(Y)}")
        w = sw * self.k if scaled else sw
        rule = ' fill-rule="evenodd"' if evenodd else ""
        self.parts.append(f'<path d="{"".join(out)}"{rule}'
                          f'{self._style(fill, stroke, w, opacity, cap, dash, fill_opacity)}/>')

    def poly(self, pts, fill=None, stroke=INK, sw=LINE, opacity=None, closed=True, **kw):
        d = "M " + " L ".join(f"{x},{y}" for x, y in pts) + (" Z" if closed else "")
        self.path(d, fill, stroke, sw, opacity, **kw)

    def line(self, pts, stroke=INK, sw=LINE, opacity=None, **kw):
        self.poly(pts, None, stroke, sw, opacity, closed=False, **kw)

    def rect(self, x, y, w, h, fill, stroke=INK, sw=LINE, r=0, opacity=None, scaled=False,
             fill_opacity=None):
        """A rect given by its centre and size."""
        if not self._axis_aligned():
            x0, y0, x1, y1 = x - w / 2, y - h / 2, x + w / 2, y + h / 2
            self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill, stroke, sw, opacity,
                      scaled=scaled, fill_opacity=fill_opacity)
            return
        X0, Y0 = self.pt(x - w / 2, y + h / 2)
        X1, Y1 = self.pt(x + w / 2, y - h / 2)
        X0, X1 = min(X0, X1), max(X0, X1)
        Y0, Y1 = min(Y0, Y1), max(Y0, Y1)
        rr = f' rx="{_n(r * self.k)}"' if r else ""
        wsw = sw * self.k if scaled else sw
        self.parts.append(f'<rect x="{_n(X0)}" y="{_n(Y0)}" width="{_n(X1 - X0)}" '
                          f'height="{_n(Y1 - Y0)}"{rr}'
                          f'{self._style(fill, stroke, wsw, opacity, None, None, fill_opacity)}/>')

    def box(self, x0, y0, x1, y1, fill, **kw):
        self.rect((x0 + x1) / 2, (y0 + y1) / 2, abs(x1 - x0), abs(y1 - y0), fill, **kw)

    def circle(self, x, y, r, fill, stroke=INK, sw=LINE, opacity=None, scaled=False,
               fill_opacity=None, dash=None):
        X, Y = self.pt(x, y, r * self.k)
        wsw = sw * self.k if scaled else sw
        self.parts.append(f'<circle cx="{_n(X)}" cy="{_n(Y)}" r="{_n(r * self.k)}"'
                          f'{self._style(fill, stroke, wsw, opacity, "round", dash, fill_opacity)}/>')

    def ellipse(self, x, y, rx, ry, fill, stroke=INK, sw=LINE, opacity=None, rot=0,
                fill_opacity=None):
        """An ellipse; under a rotated frame it is drawn with an SVG transform."""
        a, b, c, d, _, _ = self.m
        sx = math.hypot(a, b)
        sy = math.hypot(c, d)
        X, Y = self.pt(x, y, max(rx * sx, ry * sy))
        ang = -math.degrees(math.atan2(b, a)) + rot
        tr = f' transform="rotate({_n(ang)} {_n(X)} {_n(Y)})"' if abs(ang) > 0.01 else ""
        self.parts.append(f'<ellipse cx="{_n(X)}" cy="{_n(Y)}" rx="{_n(rx * sx)}" ry="{_n(ry * sy)}"'
                          f'{tr}{self._style(fill, stroke, sw, opacity, None, None, fill_opacity)}/>')

    def radial(self, stops):
        """A radial gradient id (userSpace-free, object bounding box); stops: (offset, colour,
        opacity)."""
        self.ids += 1
        gid = f"g{self.ids}"
        s = "".join(f'<stop offset="{o}" stop-color="{col}" stop-opacity="{op}"/>' for o, col, op in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="0.5" cy="0.5" r="0.5">{s}</radialGradient>')
        return f"url(#{gid})"

    def linear(self, stops, vertical=True):
        self.ids += 1
        gid = f"g{self.ids}"
        s = "".join(f'<stop offset="{o}" stop-color="{col}" stop-opacity="{op}"/>' for o, col, op in stops)
        xy = 'x1="0" y1="0" x2="0" y2="1"' if vertical else 'x1="0" y1="0" x2="1" y2="0"'
        self.defs.append(f'<linearGradient id="{gid}" {xy}>{s}</linearGradient>')
        return f"url(#{gid})"

    def glow(self, x, y, r, colour, strength=0.8):
        """A soft radial glow, the one allowed gradient."""
        g = self.radial([(0, colour, strength), (0.5, colour, strength * 0.45), (1, colour, 0)])
        self.circle(x, y, r, g, stroke=None)

    def fit(self, draw, w, h, most):
        """Draws `draw(c)` scaled by at most `most` and centred so that all of it, outlines
        included, stays inside the w x h box round the current origin."""
        probe = Canvas(0, 0)
        draw(probe)
        x0, y0, x1, y1 = probe.extent
        pad = LINE
        k = min(most, w / (x1 - x0 + 2 * pad), h / (y1 - y0 + 2 * pad))
        with self.at(-(x0 + x1) / 2 * k, -(y0 + y1) / 2 * k, k):
            draw(self)

    def svg(self):
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">{defs}{"".join(self.parts)}</svg>\n')
