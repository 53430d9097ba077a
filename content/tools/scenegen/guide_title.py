"""Tobira's own aids in the title scene: only the sound-effects switch."""
from scenegen import guide


def build(scene):
    guide.build_title(scene)
