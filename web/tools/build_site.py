#!/usr/bin/env python3
"""Puts the web game together as a static site: the page, the wasm core, the content (sounds
encoded to MP3), the font, the icons, and a service worker that precaches every file under a
version made from their contents.

  build_site.py --core DIR --out DIR [--content DIR] [--cache DIR]
  build_site.py --check-out --out DIR     only check that DIR may be written (exit 2 when not)

Into a folder that holds an earlier build only the files a build writes are replaced (their list
is kept in DIR/.tobira-site); every other file (.git, CNAME, a host's config) is left alone.
"""
import argparse
import gzip
import hashlib
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WEB = os.path.dirname(HERE)
ROOT = os.path.dirname(WEB)

# The page's own files, copied as they are (sw.js is written from its template).
PAGE_FILES = ["index.html", "style.css", "manifest.webmanifest"]
PAGE_DIRS = ["src"]
CORE_FILES = ["tobira_core.js", "tobira_core.wasm"]
# What the core reads from the content folder; sounds are shipped as MP3 beside it.
CONTENT_DIRS = ["scenes", "pictures", "ads"]
SCREENSHOTS = ["title.png", "game.png", "hints.png", "ending.png"]  # docs/screenshots, as the manifest lists them
LAME_ARGS = ["--silent", "--noreplaygain", "-m", "m", "-V", "6"]
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
# The font's licence asks for its notice in every copy: it ships beside the font.
FONT_COPYRIGHT = "/usr/share/doc/fonts-dejavu-core/copyright"
# Latin letters, punctuation and the common signs: what the game's labels can hold.
FONT_UNICODES = "U+0020-007E,U+00A0-00FF,U+0152-0153,U+2010-2027,U+2030-203A,U+20AC,U+2122"


class BuildError(Exception):
    pass


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def cached(cache, key, make):
    """make() once per key: encoding and subsetting are slow and their inputs rarely change."""
    path = os.path.join(cache, hashlib.sha256(key).hexdigest()[:32])
    if os.path.isfile(path):
        return read(path)
    data = make()
    write(path + ".tmp", data)
    os.replace(path + ".tmp", path)
    return data


def run(cmd, what):
    try:
        p = subprocess.run(cmd, capture_output=True)
    except FileNotFoundError:
        raise BuildError(f"{what}: {cmd[0]} is not installed")
    if p.returncode != 0:
        raise BuildError(f"{what}: {' '.join(cmd)} failed: {p.stderr.decode(errors='replace').strip()}")


def mp3(wav_path, cache, tmp):
    data = read(wav_path)

    def encode():
        out = os.path.join(tmp, "sound.mp3")
        run(["lame", *LAME_ARGS, wav_path, out], wav_path)
        return read(out)

    return cached(cache, b"lame " + " ".join(LAME_ARGS).encode() + b"\0" + data, encode)


def font_notice():
    """The font's copyright and licence, from Debian's record of it: its first paragraph (the
    fonts' own files) through to the next one."""
    if not os.path.isfile(FONT_COPYRIGHT):
        raise BuildError(f"{FONT_COPYRIGHT}: missing (fonts-dejavu-core); the font cannot ship without its notice")
    text = read(FONT_COPYRIGHT).decode("utf-8", "replace")
    paragraphs = text.split("\n\n")
    fonts = [p for p in paragraphs if p.startswith("Files: *")]
    if not fonts or "License:" not in fonts[0]:
        raise BuildError(f"{FONT_COPYRIGHT}: no licence paragraph for the font files")
    body = fonts[0].split("\n", 1)[1]
    lines = [line[1:] if line.startswith(" ") else line for line in body.splitlines()]
    lines = ["" if line == "." else line for line in lines]
    head = ("DejaVu Sans (a subset, as fonts/DejaVuSans.woff2), from https://dejavu-fonts.github.io/\n"
            "Its copyright and licence, as Debian's fonts-dejavu-core records them:\n\n")
    return (head + "\n".join(lines).strip() + "\n").encode()


def font(cache, tmp):
    def subset():
        out = os.path.join(tmp, "font.woff2")
        # Debian's fontTools lives with Debian's Python, whatever python3 comes first on PATH.
        py = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
        run([py, "-m", "fontTools.subset", FONT, f"--unicodes={FONT_UNICODES}", "--flavor=woff2",
             "--no-hinting", "--desubroutinize", "--layout-features=kern,liga", f"--output-file={out}"],
            "font subset (python3-fonttools, python3-brotli)")
        return read(out)

    if not os.path.isfile(FONT):
        raise BuildError(f"{FONT}: missing (fonts-dejavu-core)")
    return cached(cache, b"font " + FONT_UNICODES.encode() + b"\0" + read(FONT), subset)


def collect(args, tmp):
    """Every file of the site but the service worker, by its path in the site."""
    files = page_files(args)
    files.update(content_files(args, tmp))
    files.update(shipped_extras(args, tmp))
    index, scenes, index_path = content_index(args, files)
    files["index.html"] = boot_page(files, index, scenes, index_path)
    return files


def tree(top, under):
    """Every file below `top`, by its path relative to `under`, with its bytes."""
    found = {}
    for base, _, names in os.walk(top):
        for n in sorted(names):
            full = os.path.join(base, n)
            found[os.path.relpath(full, under).replace(os.sep, "/")] = read(full)
    return found


def page_files(args):
    """The page's own files and the wasm core."""
    files = {}
    for name in PAGE_FILES:
        files[name] = read(os.path.join(WEB, name))
    for d in PAGE_DIRS:
        files.update(tree(os.path.join(WEB, d), WEB))
    for name in CORE_FILES:
        full = os.path.join(args.core, name)
        if not os.path.isfile(full):
            raise BuildError(f"{full}: missing; the wasm core is not built")
        files[name] = read(full)
    return files


def content_files(args, tmp):
    """The content folder's scenes, pictures and adverts, and its sounds as MP3, under content/."""
    content = {}
    for d in CONTENT_DIRS:
        top = os.path.join(args.content, d)
        if not os.path.isdir(top):
            raise BuildError(f"{top}: missing")
        content.update(tree(top, args.content))
    for base, _, names in os.walk(os.path.join(args.content, "sounds")):
        for n in sorted(names):
            if n.endswith(".wav"):
                full = os.path.join(base, n)
                rel = os.path.relpath(full, args.content).replace(os.sep, "/")
                content[rel[:-4] + ".mp3"] = mp3(full, args.cache, tmp)
    return {"content/" + rel: data for rel, data in content.items()}


def shipped_extras(args, tmp):
    """The icons, the manifest's screenshots and the font."""
    files = {}
    icons = os.path.join(args.content, "icons")
    for n in sorted(os.listdir(icons)) if os.path.isdir(icons) else []:
        files["content/icons/" + n] = read(os.path.join(icons, n))
    if "content/icons/icon-192.png" not in files:
        raise BuildError(f"{icons}: no icons; run content/tools/build.py")
    # The manifest's screenshots, for the richer install sheet: the game's own, portrait.
    for n in SCREENSHOTS:
        full = os.path.join(ROOT, "docs", "screenshots", n)
        if not os.path.isfile(full):
            raise BuildError(f"{full}: missing (the manifest lists it)")
        files["screenshots/" + n] = read(full)
    files["fonts/DejaVuSans.woff2"] = font(args.cache, tmp)
    files["fonts/DejaVuSans-LICENSE.txt"] = font_notice()
    return files


def content_index(args, files):
    """The content index, added to `files` once every file it lists is there; with its scenes."""
    index_path = os.path.join(args.content, "index.json")
    if not os.path.isfile(index_path):
        raise BuildError(f"{index_path}: missing; run content/tools/build.py")
    files["content/index.json"] = read(index_path)
    try:
        index = json.loads(files["content/index.json"])
        scenes = [f for f in index["files"] if f.startswith("scenes/") and f.endswith(".json")]
    except (ValueError, KeyError, TypeError) as e:
        raise BuildError(f"{index_path}: not a content index ({e})")
    for f in index["files"]:
        if f.endswith(".wav"):
            f = f[:-4] + ".mp3"
        if "content/" + f not in files:
            raise BuildError(f"{index_path}: lists {f}, which is not in {args.content}")
    return index, scenes, index_path


def boot_page(files, index, scenes, index_path):
    """index.html with what the first load fetches before the title can start, for the progress bar.

    It goes into the page itself, with preloads, so that they all start with the page. The first
    frame needs the core, the title's scene and its pictures; the other scenes are asked for by the
    page, unhinted, once its code runs, so that the first ones go first."""
    title = [f for f in scenes if os.path.basename(f) == TITLE_SCENE]
    if not title:
        raise BuildError(f"{index_path}: lists no scenes/{TITLE_SCENE}")
    first = ["content/index.json", "content/" + title[0]]
    boot = ["tobira_core.wasm"] + first + ["content/" + f for f in scenes if f != title[0]]
    pictures = title_pictures(files["content/" + title[0]])
    info = json.dumps({"bytes": sum(len(files[f]) for f in boot), "first": first, "index": index},
                      separators=(",", ":"))
    # The classic script is no module, and preloading it as one would fetch it twice.
    modules = sorted(n for n in files if n.startswith("src/") and n.endswith(".js")
                     and n not in ("src/main.js", CLASSIC_SCRIPT))
    # The core's wasm is asked for first: it is most of the bytes, and over HTTP/1.1 it would
    # otherwise wait for a connection behind every small module. The pictures the page shows
    # itself while the core loads come next, ahead of the modules, so they show early.
    page = files["index.html"].decode()
    shown = page + files["style.css"].decode()
    pictures = [p for p in pictures if "content/" + p in files]
    early = [p for p in pictures if f"content/{p}" in shown]
    head = ['<link rel="preload" href="tobira_core.wasm" as="fetch" crossorigin>']
    head += [f'<link rel="preload" href="content/{p}" as="image" fetchpriority="high">' for p in early]
    head += [f'<link rel="modulepreload" href="{m}">' for m in ["tobira_core.js"] + modules]
    head += [f'<link rel="preload" href="{f}" as="fetch" crossorigin>' for f in first]
    head += [f'<link rel="preload" href="content/{p}" as="image">' for p in pictures if p not in early]
    # The other scenes last: in before the core is, they are written before the first frame, so
    # the title takes taps from it.
    head += [f'<link rel="preload" href="{f}" as="fetch" crossorigin fetchpriority="low">' for f in boot[len(first) + 1:]]
    info = info.replace("</", "<\\/")  # JSON text that cannot end the script element
    head.append(f'<script id="boot" type="application/json">{info}</script>')
    if "<!--BOOT-->" not in page:
        raise BuildError("web/index.html: the page lost its <!--BOOT--> marker")
    return page.replace("<!--BOOT-->", "\n".join(head)).encode()


TITLE_SCENE = "TitleScene.json"
CLASSIC_SCRIPT = "src/testlog.js"


def title_pictures(scene_text):
    """Every picture the title's scene names, in the order it names them (its backdrop first)."""
    found = []

    def walk(v):
        if isinstance(v, dict):
            for x in v.values():
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)
        elif isinstance(v, str) and v.startswith("pictures/") and v not in found:
            found.append(v)

    try:
        walk(json.loads(scene_text))
    except ValueError as e:
        raise BuildError(f"scenes/{TITLE_SCENE}: not JSON ({e})")
    return found


def release_of(core):
    """The game's version (CMake's project(VERSION)), which the wasm build writes beside the core."""
    path = os.path.join(core, "tobira_version.txt")
    try:
        release = read(path).decode().strip()
    except OSError:
        raise BuildError(f"{path}: missing; the wasm core is older than its version file, build it again")
    if not release or any(c not in "0123456789." for c in release):
        raise BuildError(f"{path}: not a version: {release!r}")
    return release


def version_of(files, release):
    """The game's version, then a digest of every file: a new build is a new offline copy."""
    h = hashlib.sha256()
    for name in sorted(files):
        h.update(name.encode() + b"\0" + hashlib.sha256(files[name]).digest())
    return f"{release}-{h.hexdigest()[:12]}"


def service_worker(files, version):
    template = read(os.path.join(WEB, "sw.js")).decode()
    # The screenshots are the install sheet's: the browser fetches them there, the game never.
    precache = ["./"] + sorted(n for n in files if n != "index.html" and not n.startswith("screenshots/")) + ["index.html"]
    for marker in ("__VERSION__", "__FILES__"):
        if marker not in template:
            raise BuildError(f"web/sw.js: the template lost its {marker} marker")
    return template.replace('"__VERSION__"', json.dumps(version)).replace(
        '["__FILES__"]', json.dumps(precache, indent=1)).encode()


MANIFEST = ".tobira-site"  # the files the last build wrote, one path a line, beside them
# What a fresh deploy folder may hold that is not the site's: a host's config, a repository.
HOST_FILES = {"CNAME"}


class Refused(Exception):
    pass


def inside(path, folder):
    return path == folder or path.startswith(folder.rstrip(os.sep) + os.sep)


def check_out(out):
    """The folder to write the site into, resolved (links followed); Refused when it is not one the
    build may write: the source tree outside build/, a file, an empty name, or a folder that holds
    something else than an earlier build or a host's own files."""
    if not out:
        raise Refused("--out needs a folder, not an empty name")
    real = os.path.realpath(out)
    if os.path.lexists(out) and not os.path.isdir(real):
        raise Refused(f"--out {out}: not a folder")
    root = os.path.realpath(ROOT)
    if inside(root, real):
        raise Refused(f"--out {out}: {real} holds the source tree; name a folder outside it or under build/")
    if inside(real, root) and not inside(real, os.path.join(root, "build")) or real == os.path.join(root, "build"):
        raise Refused(f"--out {out}: {real} is inside the source tree; name a folder outside it or under build/")
    if os.path.isdir(real):
        names = os.listdir(real)
        ours = MANIFEST in names or "sw.js" in names
        foreign = [n for n in names if not n.startswith(".") and n not in HOST_FILES]
        if foreign and not ours:
            raise Refused(f"--out {out}: {real} is not empty and holds no earlier build; name an empty folder")
    return real


def owned(out):
    """What the earlier build in `out` wrote, by the manifest; none for a build made before there was one."""
    try:
        with open(os.path.join(out, MANIFEST), encoding="utf-8") as f:
            names = [line.rstrip("\n") for line in f if line.strip()]
    except FileNotFoundError:
        return []
    # Only plain relative paths inside the folder: the manifest is ours but the folder is not.
    return [n for n in names if not os.path.isabs(n) and ".." not in n.split("/")]


def write_site(out, files):
    """Writes every file whole (a neighbour renamed over it); removes what the last build wrote and
    this one does not; leaves every other file alone."""
    os.makedirs(out, exist_ok=True)
    for name, data in files.items():
        path = os.path.join(out, name)
        write(path + ".tmp", data)
        os.replace(path + ".tmp", path)
    for name in owned(out):
        if name in files:
            continue
        path = os.path.join(out, name)
        if os.path.isfile(path) and not os.path.islink(path):
            os.remove(path)
            parent = os.path.dirname(path)
            while parent != out and os.path.isdir(parent) and not os.listdir(parent):
                os.rmdir(parent)
                parent = os.path.dirname(parent)
    listing = "".join(n + "\n" for n in sorted(files))
    write(os.path.join(out, MANIFEST + ".tmp"), listing.encode())
    os.replace(os.path.join(out, MANIFEST + ".tmp"), os.path.join(out, MANIFEST))


def main(argv):
    ap = argparse.ArgumentParser(prog="build_site.py", description=__doc__.splitlines()[0])
    ap.add_argument("--core", help="folder holding the built wasm core")
    ap.add_argument("--out", required=True,
                    help="folder to write the site into: new, empty, or holding an earlier build")
    ap.add_argument("--check-out", action="store_true", help="only check that --out may be written")
    ap.add_argument("--content", default=os.path.join(ROOT, "content"), help="content folder")
    ap.add_argument("--cache", default=os.path.join(ROOT, "build", "web-cache"),
                    help="where encoded sounds and the font subset are kept between builds")
    args = ap.parse_args(argv)
    try:
        out = check_out(args.out)
    except Refused as e:
        print(f"build_site.py: {e}", file=sys.stderr)
        return 2
    if args.check_out:
        return 0
    if not args.core:
        print("build_site.py: --core DIR is required", file=sys.stderr)
        return 2
    tmp = os.path.join(args.cache, "tmp")
    os.makedirs(tmp, exist_ok=True)
    try:
        files = collect(args, tmp)
        release = release_of(args.core)
    except BuildError as e:
        print(f"build_site.py: {e}", file=sys.stderr)
        return 1
    version = version_of(files, release)
    files["sw.js"] = service_worker(files, version)
    raw = sum(len(v) for v in files.values())
    packed = sum(len(gzip.compress(v, 9, mtime=0)) if not name.endswith((".png", ".mp3", ".woff2"))
                 else len(v) for name, v in files.items())
    sizes = {"version": version, "files": len(files), "bytes": raw, "gzip_bytes": packed}
    files["sizes.json"] = (json.dumps(sizes) + "\n").encode()
    write_site(out, files)
    print(f"web site {version}: {len(files) - 1} files, {raw / 1e6:.2f} MB, {packed / 1e6:.2f} MB gzipped -> {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
