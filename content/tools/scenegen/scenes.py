"""The order in which the scene modules build each scene: later modules place their objects
inside the views and panels that earlier ones made."""
import importlib

from scenegen.lib import Scene, SceneError

GAME_MODULES = ["game_navigation", "game_inventory", "game_devices", "game_sequences", "game_ads", "guide", "touch"]
TITLE_MODULES = ["title", "guide_title", "touch"]


def _module(name):
    try:
        return importlib.import_module("scenegen." + name)
    except ModuleNotFoundError as e:
        if e.name != "scenegen." + name:
            raise
        raise SceneError(f"content/tools/scenegen/scenes.py names the scene module {name}, "
                         f"but there is no content/tools/scenegen/{name}.py") from None


def _run(scene, modules):
    mods = [_module(name) for name in modules]
    for mod in mods:
        mod.build(scene)
    # A module's finish step sees the objects of every module.
    for mod in mods:
        if hasattr(mod, "finish"):
            mod.finish(scene)
    return scene


def build_all():
    return [_run(Scene("GameScene"), GAME_MODULES), _run(Scene("TitleScene"), TITLE_MODULES)]
