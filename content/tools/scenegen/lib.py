"""Scene builder shared by the scene modules: objects, bindings, component fields and the
assets (SVG pictures, WAV sounds) that the scenes name."""


class SceneError(Exception):
    pass


class Scene:
    def __init__(self, name, canvas=(720, 1280), background=(0.227, 0.165, 0.118, 1)):
        self.name = name
        self.canvas = list(canvas)
        self.background = list(background)
        self.roots = []
        self.by_name = {}
        self.parent_of = {}  # name -> parent name, None for a root
        self.pictures = {}  # paths the art modules draw, in the order registered (values unused)
        self.sounds = {}    # paths the audio modules synthesise, likewise
        self.svgs = {}      # path -> SVG text, for pictures a module draws itself
        self.on_top = []    # root names drawn above every later root, in this order

    # Objects -----------------------------------------------------------------------------
    def obj(self, name, parent=None, position=None, size=None, active=True, **props):
        """Creates an object as the last child of `parent` (a name) or as the last root.
        props: image, text, button, components, mask, keep, music, pivot, scale."""
        if name in self.by_name:
            raise SceneError(f"{self.name}: object {name} made twice")
        o = {"name": name}
        if not active:
            o["active"] = False
        if position is not None:
            o["position"] = list(position)
        if size is not None:
            o["size"] = list(size)
        for k, v in props.items():
            if v is not None:
                o[k] = v
        if parent is None:
            self.roots.append(o)
        else:
            p = self.get(parent)
            p.setdefault("children", []).append(o)
        self.by_name[name] = o
        self.parent_of[name] = parent
        return o

    def raise_last(self, name):
        """Moves the object to the end of its siblings, so that it draws above all of them."""
        o = self.get(name)
        parent = self.parent_of[name]
        siblings = self.roots if parent is None else self.get(parent)["children"]
        siblings.append(siblings.pop(next(i for i, x in enumerate(siblings) if x is o)))

    def get(self, name):
        if name not in self.by_name:
            raise SceneError(f"{self.name}: no object {name}")
        return self.by_name[name]

    def has(self, name):
        return name in self.by_name

    def bind(self, name, *handlers, first=False):
        """Appends handlers ("Type.Handler") to the object's button, in order; with first=True
        they go before the handlers bound so far."""
        button = self.get(name).setdefault("button", [])
        if first:
            button[0:0] = handlers
        else:
            button.extend(handlers)

    def keep_on_top(self, name):
        """Draws the root object `name` above every root made after it (the input blocker)."""
        if self.get(name) not in self.roots:
            raise SceneError(f"{self.name}: {name} is not a root object")
        self.on_top.append(name)

    def component(self, name, type_):
        """The fields dict of the component `type_` on object `name`, created when absent."""
        o = self.get(name)
        for c in o.setdefault("components", []):
            if c["type"] == type_:
                return c.setdefault("fields", {})
        c = {"type": type_, "fields": {}}
        o["components"].append(c)
        return c["fields"]

    # Assets ------------------------------------------------------------------------------
    def picture(self, path):
        """Registers a picture, drawn by the art modules, and returns its path. Every distinct path
        is its own asset, so pictures compared by identity stay distinct."""
        path = asset_path(path, "pictures/", ".svg")
        self.pictures[path] = None
        return path

    def svg(self, path, text):
        """Registers a picture drawn by the module itself (full SVG text) and returns its path."""
        path = asset_path(path, "pictures/", ".svg")
        self.svgs[path] = text
        return path

    def sound(self, path):
        """Registers a sound, synthesised by the audio modules, and returns its path."""
        path = asset_path(path, "sounds/", ".wav")
        self.sounds[path] = None
        return path

    def to_json(self):
        top = [self.by_name[n] for n in self.on_top]
        roots = [o for o in self.roots if not any(o is t for t in top)] + top
        return {"canvas": self.canvas, "background": self.background, "objects": roots}


def asset_path(path, folder, ending):
    """An asset's path in the content: "door" or "pictures/door" -> "pictures/door.svg"."""
    if not path.startswith(folder):
        path = folder + path
    if not path.endswith(ending):
        path += ending
    return path


def image(picture, color=(1, 1, 1, 1), blocks_taps=False):
    d = {"picture": picture, "color": list(color)}
    if blocks_taps:
        d["blocksTaps"] = True
    return d


def text(value, size=32, color=(0, 0, 0, 1)):
    return {"value": value, "size": size, "color": list(color)}
