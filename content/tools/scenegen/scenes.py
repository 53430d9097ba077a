"""The order in which the scene modules build each scene: later modules place their objects
inside the views and panels that earlier ones made."""
import importlib

from scenegen.lib import Scene

GAME_MODULES = ["game_navigation", "game_inventory", "game_devices", "game_sequences", "game_ads", "guide"]
TITLE_MODULES = ["title", "guide_title"]


def _run(scene, modules):
    mods = [importlib.import_module("scenegen." + name) for name in modules]
    for mod in mods:
        mod.build(scene)
    # A module's finish step sees the objects of every module.
    for mod in mods:
        if hasattr(mod, "finish"):
            mod.finish(scene)
    return scene


def build_all():
    out = [_run(Scene("GameScene"), GAME_MODULES)]
    title = _run(Scene("TitleScene"), TITLE_MODULES)
    if title.roots:
        out.append(title)
    return out
