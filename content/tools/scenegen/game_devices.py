"""The puzzle devices of the game scene: the dials, the gear, the push-button plates, the step
stones, the tiles and the lamps, with ButtonPassManager's arrays and sounds. Every device button
calls its device handler and then its lock's opener. Runs after game_navigation (the view cells,
the hidden holder `Unused`) and game_inventory (the mounted gear `Tama_Go`, the item lock's holes).

Every device starts at rest on entry 0 of its pictures. Each picture the devices compare by
identity has a path of its own; only the tile faces of set 1, which every tile compares against
its own array alone, share their four pictures."""
from scenegen import locks
from scenegen.lib import image

BP = "ButtonPassManager"


def rect_obj(scene, name, parent, rect, **props):
    x, y, w, h = rect
    return scene.obj(name, parent=parent, position=[x, y], size=[w, h], **props)


def device_button(scene, name, parent, rect, handler, opener):
    rect_obj(scene, name, parent, rect, button=[f"{BP}.{handler}", f"MoveManager.{opener}"])


def placeholders(scene, field, count, picture=None, active=True):
    """Objects in the hidden holder for array entries that no shipped device uses; those of a
    removed dial or tile set show the set's first face, so that its handlers still work."""
    names = []
    for i in range(count):
        name = f"Unused_{field}_{i}"
        scene.obj(name, parent="Unused", active=active, image=image(picture) if picture else None)
        names.append(name)
    return names


def placeholder_pictures(scene, field, count):
    return [scene.picture(f"devices/unused/{field}_{i}")
            for i in range(count)]


# ---- The devices --------------------------------------------------------------------------------

LETTERS = ["A", "E", "N", "O", "S", "W", "Y", "Z"]
SHAPES = ["circle", "triangle", "square"]
CAKE = ["brown", "pink", "cream"]
MOONS = ["new", "waxing crescent", "first quarter", "waxing gibbous", "full", "waning gibbous",
         "last quarter", "waning crescent"]


def dial_set(scene, n, view, kind, opener, faces, rects):
    """Dial set n: one dial object and one button per rect, every dial starting on face 0."""
    dials = []
    for k, rect in enumerate(rects):
        name = f"Change{n}_Go_{k}"
        rect_obj(scene, name, view, rect, image=image(faces[0]))
        device_button(scene, f"Btn_{view}_{kind}{k + 1}", view, rect, f"APush_Change{n}_{k + 1}", opener)
        dials.append(name)
    return dials


def build_dials(scene, bp):
    # Set 1: five letter wheels on the drawer of the shed desk.
    faces = [scene.picture(f"devices/alf_{c}") for c in LETTERS]
    rects = [(-240 + 120 * k, 0, 100, 170) for k in range(5)]
    bp["Change1_Go"] = dial_set(scene, 1, "ALFPASSUP", "Wheel", locks.opener(2), faces, rects)
    bp["Change1_Sp"] = faces

    # Set 2: four shape dials on the corner cabinet; entries 3 ... 5 are never compared.
    faces = [scene.picture(f"devices/shape_{s}") for s in SHAPES]
    rects = [(-210 + 140 * k, 0, 120, 120) for k in range(4)]
    bp["Change2_Go"] = dial_set(scene, 2, "SUMIPASSUP", "Dial", locks.opener(7), faces, rects)
    bp["Change2_Sp"] = faces + [None] * 3

    # Set 3: five cake-coloured knobs in a column, knob 1 at the top.
    faces = [scene.picture(f"devices/knob_{n}") for n in CAKE]
    rects = [(0, 200 - 100 * k, 90, 90) for k in range(5)]
    bp["Change3_Go"] = dial_set(scene, 3, "SANDANPASS2", "Knob", locks.opener(8), faces, rects)
    bp["Change3_Sp"] = faces

    # Set 4: three moon dials; the set turns through eight phases.
    faces = [scene.picture(f"devices/moon_{k}") for k in range(len(MOONS))]
    rects = [(-180 + 180 * k, -10, 150, 150) for k in range(3)]
    dials = dial_set(scene, 4, "SANDANPASS3", "Dial", locks.opener(10), faces, rects)
    bp["Change4_Go"] = dials + placeholders(scene, "Change4_Go", 1)
    bp["Change4_Sp"] = faces

    # Set 5 is not in the shipped game.
    bp["Change5_Sp"] = placeholder_pictures(scene, "Change5_Sp", 6)
    bp["Change5_Go"] = placeholders(scene, "Change5_Go", 4, bp["Change5_Sp"][0])


def gear_parent(scene):
    """The mounted gear: the gear and its two arrows only work once the brass gear is set."""
    if not scene.has("Tama_Go"):
        rect_obj(scene, "Tama_Go", "YUKAPASSUP", (0, -40, 600, 460), active=False)
    return "Tama_Go"


def build_gear(scene, bp):
    parent = gear_parent(scene)
    px, py = scene.get(parent)["position"][:2]
    frames = [scene.picture(f"devices/gear_{k:02d}") for k in range(12)]
    rect_obj(scene, "Gia_Go", parent, (0 - px, 40 - py, 240, 240), image=image(frames[0]))
    device_button(scene, "Btn_YUKAPASSUP_TurnCCW", parent, (-230 - px, -200 - py, 150, 110),
                  "APushGia_2", locks.opener(3))
    device_button(scene, "Btn_YUKAPASSUP_TurnCW", parent, (230 - px, -200 - py, 150, 110),
                  "APushGia_1", locks.opener(3))
    for name, stem in (("Btn_YUKAPASSUP_TurnCCW", "ccw"), ("Btn_YUKAPASSUP_TurnCW", "cw")):
        scene.get(name)["image"] = image(scene.picture(f"devices/gear_arrow_{stem}"))
    bp["Gia_Go"], bp["Gia_Sp"] = "Gia_Go", frames


# (view, plate, plate rect, opener, buttons: (name, handler, rect, label)), pictures of the
# presses after the rest picture, and copies of the rest picture to fill the array to five.
PLATES = [
    ("KADANPASSUP", "Button1", (0, 0, 600, 220), locks.opener(5),
     [("Btn_KADANPASSUP_Tulip", "Button1_1", (-200, 0, 170, 170), "tulip"),
      ("Btn_KADANPASSUP_Daisy", "ButtonPass1_2", (0, 0, 170, 170), "daisy"),
      ("Btn_KADANPASSUP_Bluebell", "ButtonPass1_3", (200, 0, 170, 170), "bluebell")], 1),
    ("SANDANPASS1", "Button2", (0, -10, 460, 240), locks.opener(6),
     [("Btn_SANDANPASS1_WhiteBird", "ButtonPass2_1", (-120, -10, 190, 190), "white bird"),
      ("Btn_SANDANPASS1_BlackBird", "ButtonPass2_2", (120, -10, 190, 190), "black bird")], 2),
    ("CANDLEPASSOPEN", "Button3", (0, -20, 620, 200), locks.opener(9),
     [("Btn_CANDLEPASSOPEN_Cat", "ButtonPass3_1", (-225, -20, 140, 140), "cat"),
      ("Btn_CANDLEPASSOPEN_Fish", "ButtonPass3_2", (-75, -20, 140, 140), "fish"),
      ("Btn_CANDLEPASSOPEN_Rabbit", "ButtonPass3_3", (75, -20, 140, 140), "rabbit"),
      ("Btn_CANDLEPASSOPEN_Mouse", "ButtonPass3_4", (225, -20, 140, 140), "mouse")], 0),
]


def build_plates(scene, bp):
    for view, stem, rect, opener, buttons, copies in PLATES:
        rest = scene.picture(f"devices/{stem.lower()}_rest")
        pressed = [scene.picture(f"devices/{stem.lower()}_{label.replace(' ', '_')}") for *_, label in buttons]
        rect_obj(scene, f"{stem}_Go", view, rect, image=image(rest))
        for name, handler, brect, _ in buttons:
            device_button(scene, name, view, brect, handler, opener)
        bp[f"{stem}_Go"] = f"{stem}_Go"
        bp[f"{stem}_Sp"] = [rest] + pressed + [rest] * copies


STONES = [(-200, 160), (200, 160), (-200, -160), (200, -160)]


def build_step_pads(scene, bp):
    stone = scene.picture("devices/corner_stone")
    ring = scene.picture("devices/corner_ring")
    marks = []
    for k, (x, y) in enumerate(STONES):
        rect_obj(scene, f"CornerStone_{k + 1}", "YOSUMIPASSUP", (x, y, 150, 150), image=image(stone))
        name = f"Tika1_Go_{k}"
        rect_obj(scene, name, "YOSUMIPASSUP", (x, y, 170, 170), active=False,
                 image=image(ring, color=(1, 1, 1, 0.6)))
        device_button(scene, f"Btn_YOSUMIPASSUP_Stone{k + 1}", "YOSUMIPASSUP", (x, y, 160, 160),
                      f"APush_Tika1_{k + 1}", locks.opener(4))
        marks.append(name)
    bp["Tika1_Go"] = marks + placeholders(scene, "Tika1_Go", 2)
    for pad in (2, 3, 4):
        bp[f"Tika{pad}_Go"] = placeholders(scene, f"Tika{pad}_Go", 6)


SUITS = ["spade", "heart", "diamond", "club"]
CLOCK_HOURS = (12, 2, 4, 6, 8, 10)   # the hand of a clock tile's faces 0 ... 5


def build_tiles(scene, bp):
    # Set 1: four suit tiles on the card box.
    suits = [scene.picture(f"devices/suit_{n}") for n in SUITS]
    tiles = []
    for k in range(4):
        rect = (-225 + 150 * k, 0, 130, 180)
        name = f"Iroiro1_Go_{k}"
        rect_obj(scene, name, "CARDPASSUP", rect, image=image(suits[0]))
        device_button(scene, f"Btn_CARDPASSUP_Tile{k + 1}", "CARDPASSUP", rect,
                      f"APush_Iroiro1_{k + 1}", locks.opener(11))
        tiles.append(name)
        bp[f"Iroiro1_{k + 1}_Sp"] = suits
    bp["Iroiro1_Go"] = tiles

    # Set 2: the safe's two clock dials, red rim and blue rim.
    tiles = []
    for k, (rim, x, label) in enumerate((("red", -150, "RedDial"), ("blue", 150, "BlueDial"))):
        faces = [scene.picture(f"devices/clockdial_{rim}_{h:02d}") for h in CLOCK_HOURS]
        name = f"Iroiro2_Go_{k}"
        rect = (x, 0, 230, 230)
        rect_obj(scene, name, "CLOCKPASSUP", rect, image=image(faces[0]))
        device_button(scene, f"Btn_CLOCKPASSUP_{label}", "CLOCKPASSUP", rect,
                      f"APush_Iroiro2_{k + 1}", locks.opener(12))
        tiles.append(name)
        bp[f"Iroiro2_{k + 1}_Sp"] = faces
    bp["Iroiro2_Go"] = tiles + placeholders(scene, "Iroiro2_Go", 2)

    # Set 3 is not in the shipped game.
    tiles = []
    for k in range(1, 5):
        faces = placeholder_pictures(scene, f"Iroiro3_{k}_Sp", 6)
        bp[f"Iroiro3_{k}_Sp"] = faces
        tiles += placeholders(scene, f"Iroiro3_Go_{k}", 1, faces[0])
    bp["Iroiro3_Go"] = tiles


def build_lights(scene, bp):
    glass = scene.picture("devices/lamp_glass")
    lit = scene.picture("devices/lamp_lit")
    lamps = []
    for k in range(7):
        rect = (-270 + 90 * k, 20, 80, 80)
        rect_obj(scene, f"LampGlass_{k + 1}", "DEKOBOKOPASS", rect, image=image(glass))
        name = f"Tentou1_Go_{k}"
        rect_obj(scene, name, "DEKOBOKOPASS", rect, active=False, image=image(lit))
        device_button(scene, f"Btn_DEKOBOKOPASS_Lamp{k + 1}", "DEKOBOKOPASS", rect,
                      f"APush_Tentou1_{k + 1}", locks.opener(1))
        lamps.append(name)
    bp["Tentou1_Go"], bp["Tentou1_In"] = lamps, [0] * 7
    # Panels 2 to 4 are not in the shipped game: all lights off, placeholder lamps hidden to
    # match, since a lamp is only shown or hidden when its light is toggled.
    for panel in (2, 3, 4):
        bp[f"Tentou{panel}_Go"] = placeholders(scene, f"Tentou{panel}_Go", 6, active=False)
        bp[f"Tentou{panel}_In"] = [0] * 6


def bind_item_lock(scene):
    """Each hole of the item lock tries the lock after the inventory has filled the hole."""
    for k, (x, y) in enumerate([(-150, 70), (0, 70), (150, 70), (-150, -70), (0, -70), (150, -70)]):
        name = f"Btn_LASTPASS_Hole{k + 1}"
        if not scene.has(name):
            rect_obj(scene, name, "LASTPASS", (x, y, 110, 110))
        if "MoveManager." + locks.opener(13) not in scene.get(name).get("button", []):
            scene.bind(name, "MoveManager." + locks.opener(13))


def build(scene):
    bp = scene.component(BP, BP)
    build_dials(scene, bp)
    build_gear(scene, bp)
    build_plates(scene, bp)
    build_step_pads(scene, bp)
    build_tiles(scene, bp)
    build_lights(scene, bp)
    bind_item_lock(scene)
    bp["push1"] = scene.sound("devices/push1")
    bp["push2"] = scene.sound("devices/push2")
    bp["hineru"] = scene.sound("devices/hineru")
