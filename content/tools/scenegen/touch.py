"""Touch targets a thumb can hit: every button whose drawn box is under TARGET canvas units either
way gets a hit margin that grows its hit area to TARGET around the box. 44 CSS px on a 390 px wide
phone is 81.2 of the canvas's 720 units. Runs last, so that it sees every module's buttons;
`tobira validate` checks that no margin reaches into another spot."""
import math

TARGET = 82


def _world_scale(scene, name):
    s = 1.0
    while name is not None:
        s *= scene.get(name).get("scale", 1)
        name = scene.parent_of[name]
    return s


def build(scene):
    pass


def finish(scene):
    for name, o in scene.by_name.items():
        if "button" not in o or "hitMargin" in o:
            continue
        s = _world_scale(scene, name)
        w, h = (v * s for v in o.get("size", (0, 0)))
        if w <= 0 or h <= 0:
            continue  # sized by the game's code
        margin = [max(0, math.ceil((TARGET - v) / 2 / s)) for v in (w, h)]
        if margin != [0, 0]:
            o["hitMargin"] = margin
