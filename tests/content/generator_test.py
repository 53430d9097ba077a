"""The content generator refuses what would once have passed silently: a picture nothing draws,
a picture drawn twice, a circle of drawing-module imports, a scene module that is not there."""
import os
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "content", "tools"))

import build  # noqa: E402
from scenegen import art, lib, scenes  # noqa: E402


class GeneratorErrors(unittest.TestCase):
    def outputs_of(self, scene):
        saved = scenes.build_all, build.clue_check.script
        scenes.build_all = lambda: [scene]
        build.clue_check.script = lambda built: ""
        try:
            return build.outputs()
        finally:
            scenes.build_all, build.clue_check.script = saved

    def test_pictures_need_exactly_one_drawing(self):
        cases = [
            ("undrawn", lambda s: s.picture("views/NO_SUCH_VIEW"), "no drawing"),
            ("drawn twice", lambda s: s.svg("views/MAE", "<svg/>"), "keep one of the two"),
        ]
        for name, register, message in cases:
            with self.subTest(name):
                scene = lib.Scene("Probe")
                register(scene)
                with self.assertRaises(build.BuildError) as e:
                    self.outputs_of(scene)
                self.assertIn(message, str(e.exception))
                self.assertIn("Probe", str(e.exception))

    def test_a_well_formed_scene_builds(self):
        scene = lib.Scene("Probe")
        scene.picture("views/MAE")
        scene.svg("fades/probe", "<svg/>")
        files = self.outputs_of(scene)
        self.assertIn("content/pictures/views/MAE.svg", files)

    def test_import_cycles_are_named(self):
        self.assertEqual(art.import_cycles(), [])
        with tempfile.TemporaryDirectory() as d:
            for a, b in (("walls", "doors"), ("doors", "walls")):
                with open(os.path.join(d, a + ".py"), "w") as f:
                    f.write(f"def f():\n    from scenegen.art.{b} import g\n")
            with open(os.path.join(d, "plain.py"), "w") as f:
                f.write("from scenegen.art import walls\n")
            problems = art.import_cycles(d)
        self.assertEqual(len(problems), 1)
        self.assertIn("doors -> walls -> doors", problems[0])

    def test_a_missing_scene_module_is_named(self):
        with self.assertRaises(lib.SceneError) as e:
            scenes._run(lib.Scene("Probe"), ["game_not_written"])
        self.assertIn("game_not_written.py", str(e.exception))


if __name__ == "__main__":
    unittest.main()
