"""The game's pictures: flat vector drawings for the paths the scene modules register. `draw` gives
the SVG text of a picture, or None where no drawing exists yet (the builder then keeps its own)."""
import ast
import os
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


def views(table):
    """Registers a room module's view table: view name -> a function that draws the view on a
    cell canvas it is given."""
    for view, draw_on in table.items():
        def drawing(path, m, draw_on=draw_on):
            from scenegen.art.common import cell  # common needs this package's font module first
            c = cell()
            draw_on(c)
            return c.svg()
        picture("views/" + view)(drawing)


def import_cycles(here=os.path.dirname(__file__)):
    """Problems for every circle of imports among the drawing modules (those in `here`): a module
    that shares shapes with another takes them from a third, never from one that imports it back."""
    names = {f[:-3] for f in os.listdir(here) if f.endswith(".py") and f != "__init__.py"}
    graph = {}
    for name in names:
        with open(os.path.join(here, name + ".py"), encoding="utf-8") as f:
            tree = ast.parse(f.read())
        deps = set()
        for node in ast.walk(tree):
            if isinstance(node, ast.ImportFrom) and node.module == "scenegen.art":
                deps |= {a.name for a in node.names if a.name in names}
            elif isinstance(node, ast.ImportFrom) and (node.module or "").startswith("scenegen.art."):
                deps.add(node.module.split(".")[2])
        graph[name] = deps
    out = []
    seen = set()

    def visit(n, path):
        if n in path:
            cycle = path[path.index(n):] + [n]
            key = frozenset(cycle)
            if key not in seen:
                seen.add(key)
                out.append("content/tools/scenegen/art: drawing modules import each other in a circle: "
                           + " -> ".join(cycle))
            return
        for m in sorted(graph.get(n, ())):
            visit(m, path + [n])
    for n in sorted(graph):
        visit(n, [])
    return out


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
from scenegen.art import room_front, room_back, back_dark, garden, shed, devices, items, chrome, book, guide  # noqa: E402,F401
