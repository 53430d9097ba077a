#!/usr/bin/env python3
"""Where the site build may write: a new or empty folder, or one holding an earlier build, of which
only the built files are replaced; the source tree, files and empty names are refused with exit 2.

  site_out_test.py    (from anywhere; builds from the real content with a stand-in wasm core)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
BUILD_SITE = os.path.join(ROOT, "web", "tools", "build_site.py")
SCRIPT = os.path.join(ROOT, "scripts", "web")


class SiteOut(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="tobira-site-out-")
        cls.core = os.path.join(cls.tmp, "core")
        os.makedirs(cls.core)
        for name in ("tobira_core.js", "tobira_core.wasm"):
            with open(os.path.join(cls.core, name), "w") as f:
                f.write("// stand-in\n")
        with open(os.path.join(cls.core, "tobira_version.txt"), "w") as f:
            f.write("9.8.7\n")
        # A cache of its own: two builds sharing one would share its scratch files.
        cls.cache = os.path.join(cls.tmp, "cache")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def build(self, out, cwd=None):
        return subprocess.run([sys.executable, BUILD_SITE, "--core", self.core, "--out", out,
                               "--cache", self.cache], cwd=cwd or self.tmp, capture_output=True, text=True)

    def place(self, name):
        path = os.path.join(self.tmp, name)
        shutil.rmtree(path, ignore_errors=True)
        return path

    def assertBuilt(self, p, out):
        self.assertEqual(p.returncode, 0, p.stderr)
        for name in ("index.html", "sw.js", "tobira_core.wasm", "content/index.json", ".tobira-site"):
            self.assertTrue(os.path.isfile(os.path.join(out, name)), name)

    def test_the_offline_copy_is_named_after_the_game_version(self):
        out = self.place("versioned")
        self.assertBuilt(self.build(out), out)
        with open(os.path.join(out, "sw.js")) as f:
            self.assertIn('const VERSION = "9.8.7-', f.read())
        os.remove(os.path.join(self.core, "tobira_version.txt"))
        try:
            p = self.build(self.place("unversioned"))
            self.assertEqual(p.returncode, 1)
            self.assertIn("tobira_version.txt: missing", p.stderr)
        finally:
            with open(os.path.join(self.core, "tobira_version.txt"), "w") as f:
                f.write("9.8.7\n")

    def test_new_and_empty_folders_are_filled(self):
        fresh = os.path.join(self.place("fresh"), "deep", "site")
        self.assertBuilt(self.build(fresh), fresh)
        empty = self.place("empty")
        os.makedirs(empty)
        self.assertBuilt(self.build(empty), empty)

    def test_a_deploy_folder_keeps_what_is_not_the_builds(self):
        # A deploy repository with a host's files and a build from before there was a manifest.
        out = self.place("deploy")
        os.makedirs(os.path.join(out, ".git", "objects"))
        keep = {".git/HEAD": "ref: refs/heads/main\n", ".git/objects/ab": "x", "CNAME": "game.example\n"}
        for name, text in keep.items():
            with open(os.path.join(out, name), "w") as f:
                f.write(text)
        with open(os.path.join(out, "sw.js"), "w") as f:
            f.write("// an old build's worker\n")
        self.assertBuilt(self.build(out), out)
        for name, text in keep.items():
            with open(os.path.join(out, name)) as f:
                self.assertEqual(f.read(), text, name)
        with open(os.path.join(out, "sw.js")) as f:
            self.assertNotIn("an old build", f.read())

        # The next build replaces what the last one wrote, and only that: a file it no longer
        # writes goes, a file someone put beside it stays.
        with open(os.path.join(out, ".tobira-site"), "a") as f:
            f.write("src/gone.js\n")
        os.makedirs(os.path.join(out, "old"))
        for name in ("src/gone.js", "_headers"):
            with open(os.path.join(out, name), "w") as f:
                f.write("x\n")
        self.assertBuilt(self.build(out), out)
        self.assertFalse(os.path.exists(os.path.join(out, "src", "gone.js")))
        self.assertTrue(os.path.isfile(os.path.join(out, "_headers")))
        self.assertTrue(os.path.isfile(os.path.join(out, "CNAME")))
        self.assertTrue(os.path.isdir(os.path.join(out, ".git", "objects")))

    def test_a_link_to_a_built_site_builds_into_it(self):
        target = self.place("linked")
        self.assertBuilt(self.build(target), target)
        link = os.path.join(self.tmp, "site-link")
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(target, link)
        self.assertBuilt(self.build(link), target)
        self.assertTrue(os.path.islink(link))

    def test_relative_folders_are_the_callers(self):
        caller = self.place("caller")
        os.makedirs(caller)
        self.assertBuilt(self.build("site", cwd=caller), os.path.join(caller, "site"))

    def test_refused(self):
        a_file = os.path.join(self.tmp, "a-file")
        with open(a_file, "w") as f:
            f.write("mine\n")
        file_link = os.path.join(self.tmp, "file-link")
        if not os.path.lexists(file_link):
            os.symlink(a_file, file_link)
        foreign = self.place("foreign")
        os.makedirs(foreign)
        with open(os.path.join(foreign, "notes.txt"), "w") as f:
            f.write("mine\n")
        cases = {
            "an empty name": ("", self.tmp),
            "the repository": (".", ROOT),
            "the page's sources": ("web", ROOT),
            "a source folder": (os.path.join(ROOT, "src"), self.tmp),
            "build itself": (os.path.join(ROOT, "build"), self.tmp),
            "a regular file": (a_file, self.tmp),
            "a link to a file": (file_link, self.tmp),
            "a folder of someone else's": (foreign, self.tmp),
            "a folder above the repository": (os.path.dirname(ROOT), self.tmp),
        }
        before = {n: os.stat(os.path.join(ROOT, "web", n)).st_mtime_ns for n in ("index.html", "sw.js")}
        for what, (out, cwd) in cases.items():
            with self.subTest(what):
                p = self.build(out, cwd=cwd)
                self.assertEqual(p.returncode, 2, p.stdout + p.stderr)
                self.assertEqual(len(p.stderr.strip().splitlines()), 1, p.stderr)
                self.assertNotIn("Traceback", p.stderr)
        self.assertEqual(before, {n: os.stat(os.path.join(ROOT, "web", n)).st_mtime_ns
                                  for n in ("index.html", "sw.js")})
        with open(a_file) as f:
            self.assertEqual(f.read(), "mine\n")
        self.assertEqual(os.listdir(foreign), ["notes.txt"])

    def test_scripts_web_refuses_before_building(self):
        # Run from web/: `--out .` is web/ itself (the caller's folder), not the repository.
        cases = [(["--out="], ROOT, "empty name"), (["--out", ""], ROOT, "empty name"),
                 (["--out", "."], os.path.join(ROOT, "web"), os.path.join(ROOT, "web") + " is inside"),
                 (["--out", "web"], ROOT, os.path.join(ROOT, "web") + " is inside"),
                 (["--out", "."], ROOT, ROOT + " holds the source tree")]
        for args, cwd, says in cases:
            with self.subTest(args=args, cwd=cwd):
                p = subprocess.run([SCRIPT, *args], cwd=cwd, capture_output=True, text=True, timeout=30)
                self.assertEqual(p.returncode, 2, p.stdout + p.stderr)
                lines = p.stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, p.stderr)
                self.assertTrue(lines[0].startswith("scripts/web: "), lines[0])
                self.assertIn(says, lines[0])


if __name__ == "__main__":
    for tool in ("lame",):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            sys.exit(77)
    unittest.main()
