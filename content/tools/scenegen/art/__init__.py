"""The game's pictures: flat vector drawings for the paths the scene modules register. `draw` gives
the SVG text of a picture, or None where no drawing exists yet (the builder then keeps its own)."""
import re

_EXACT = {}
_PATTERNS = []


def picture(*paths):
    """Registers a drawing for exact paths ("views/MAE") or regular expressions ("re:..."). The
    function gets (path, match) and returns SVG text."""
    def deco(fn):
        for p in paths:
            if p.startswith("re:"):
                _PATTERNS.append((re.compile("pictures/" + p[3:] + r"\.svg$"), fn))
            else:
                _EXACT["pictures/" + p + ".svg"] = fn
        return fn
    return deco


def draw(path, fill=None, label=None):
    fn = _EXACT.get(path)
    if fn is not None:
        return fn(path, None)
    for rx, fn in _PATTERNS:
        m = rx.match(path)
        if m:
            return fn(path, m)
    return None


# The drawing modules register themselves on import.
from scenegen.art import room_front, room_back, garden, shed, devices, items, chrome, book  # noqa: E402,F401
