"""The content folder's index: every file a front end may ask for, so that one without a disk (the
browser) checks assets and fetches scenes by this list instead of probing files."""
import json
import os

PATH = "content/index.json"  # from the repository's root
CONTENT = "content"
# Not content: the generator itself.
SKIPPED = ("content/tools",)


def make(files, root, generated_dirs):
    """The index for `files` (the generated ones, by path from the repository's root) and the
    hand-made content files beside them (outside the generated folders). Paths in the index are
    relative to the content folder."""
    paths = {rel for rel in files if rel.startswith(CONTENT + "/")}
    for folder, dirs, names in os.walk(os.path.join(root, CONTENT)):
        rel_folder = os.path.relpath(folder, root).replace(os.sep, "/")
        if rel_folder in SKIPPED or rel_folder in generated_dirs:
            dirs[:] = []
            continue
        for name in names:
            if not name.startswith("."):
                paths.add(rel_folder + "/" + name)
    paths.discard(PATH)
    listed = sorted(p[len(CONTENT) + 1:] for p in paths)
    return (json.dumps({"files": listed}, indent=1) + "\n").encode()
