"""The order in which the scene modules build each scene: later modules place their objects
inside the views and panels that earlier ones made."""
import importlib

from scenegen.lib import Scene

GAME_MODULES = ["game_navigation", "game_inventory", "game_devices", "game_sequences", "game_ads"]
TITLE_MODULES = ["title"]


def _run(scene, modules):
    for name in modules:
        try:
            mod = importlib.import_module("scenegen." + name)
        except ModuleNotFoundError as e:
            if e.name == "scenegen." + name:
                continue  # a module not written yet
            raise
        mod.build(scene)
    return scene


def build_all():
    out = [_run(Scene("GameScene"), GAME_MODULES)]
    title = _run(Scene("TitleScene"), TITLE_MODULES)
    if title.roots:
        out.append(title)
    return out
