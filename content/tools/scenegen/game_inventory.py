"""The game scene's inventory: the item bar with its slots, used-up marks and selection frame, the
inspection panel, every pickup, the world objects that follow the item states, the buttons that
use items (the coin machine's slots, the chest's holes, the wall coin slot, the candle ...) and
ItemManager's field values.

Runs after game_navigation, whose view cells, hidden holder `Unused` and bare gated parents
(`Tama2_Go`, `Tama3_Go`, `Nezi_Go`, `Nezi2_Go`) it fills. Rects are (x, y, w, h) in cell
coordinates. Each picture the inventory compares by identity (the slots' empty recess against
what a slot shows, the inspection pictures against the panel) has a path of its own."""
from scenegen.lib import image

IM = "ItemManager"

ITEMS = 30
SLOTS = 10
SLOT_X = [-143, -72, 0, 72, 143]
SLOT_Y = [-264, -339]
FRAME_PARKED = (300, -252)
PANEL_CLOSED = (-500, 0)

# The items of the shipped game: name, then where the pickup lies (view or parent, rect).
ITEM_NAMES = {
    1: "matchbox", 2: "emerald", 3: "cake knife", 4: "copper coin", 5: "rag", 6: "silver coin",
    7: "letter opener", 8: "gold coin", 9: "big coin", 10: "ruby", 11: "magnifying glass",
    12: "key blade", 13: "key bow", 15: "brass gear", 17: "wrench", 20: "flask", 21: "ice coin",
    22: "front-door key",
}
PICKUPS = {
    1: ("NAKADESK", (-240, -170, 100, 70)),
    2: ("SANDANPASS2OPEN", (0, -50, 120, 120)),
    3: ("SUMIPASSOPEN", (0, -60, 260, 80)),
    4: ("CLOCKPASSOPEN", (-90, -60, 120, 120)),
    5: ("SANDANPASS1OPEN", (0, -60, 220, 120)),
    6: ("CARDPASSOPEN", (0, -40, 130, 130)),
    7: ("SANDANPASS3OPEN", (-170, -130, 200, 80)),
    8: ("NAKAYUKA2", (0, -40, 120, 120)),
    9: ("COINSET3", (0, -80, 160, 160)),
    10: ("CLOCKPASSOPEN", (90, -60, 110, 110)),
    11: ("URA", (100, -80, 150, 100)),
    12: ("ALFPASSOPEN", (40, -50, 180, 80)),
    13: ("KADANPASSOPEN", (60, -40, 150, 110)),
    15: ("YOSUMIPASSOPEN", (0, -70, 170, 170)),
    17: ("HANDLE", (20, -70, 240, 90)),
    20: ("YUKAPASSOPEN", (-160, -120, 100, 160)),
    21: ("Kori_Go", (0, -40, 120, 120)),  # appears with the frost, and again after a resume
    22: ("LASTPASSOPEN", (0, -40, 240, 110)),
}

# Buttons that use the selected item: (view, name, handlers, rect). Where a gated parent's child
# button overlaps one of these, the parent is drawn above it.
USE_BUTTONS = [
    ("YUKAPASS", "Btn_YUKAPASS_Bolt", ["ARenti_ari"], (210, 80, 130, 130)),
    ("YUKAPASSUP", "Btn_YUKAPASSUP_Axle", ["AGia_ari"], (0, 40, 260, 260)),
    ("EUP", "Btn_EUP_Socket", ["AAEmeraru_ari"], (0, 230, 120, 100)),
    ("CLOCK", "Btn_CLOCK_Face", ["AYogore_ari"], (0, 60, 260, 260)),
    ("CANDLEPASS", "Btn_CANDLEPASS_Socket", ["AAka_ari"], (0, 170, 100, 120)),
    ("CANDLE", "Btn_CANDLE_Wick", ["AACandle_ari"], (0, 20, 180, 240)),
    ("COINSET", "Btn_COINSET_Slot1", ["ACoin_1"], (-160, 120, 120, 120)),
    ("COINSET", "Btn_COINSET_Slot2", ["ACoin_2"], (0, 120, 120, 120)),
    ("COINSET", "Btn_COINSET_Slot3", ["ACoin_3"], (160, 120, 120, 120)),
    # Not on COINSET3: there it would free the small coins while the big one is kept.
    ("COINSET", "Btn_COINSET_Eject", ["CoinMiss"], (250, -210, 100, 80)),
    ("CAKE", "Btn_CAKE_Cake", ["AACake_ari"], (0, 0, 420, 320)),
    ("NAKAYUKA", "Btn_NAKAYUKA_Screw", ["AACoinnezi_ari"], (265, 45, 70, 70)),
] + [("LASTPASS", f"Btn_LASTPASS_Hole{k + 1}", [f"ALast_{k + 1}"], (x, y, 110, 110))
     for k, (x, y) in enumerate([(-150, 70), (0, 70), (150, 70), (-150, -70), (0, -70), (150, -70)])]

# Buttons made by game_navigation on which an inventory handler must run first.
RUNS_FIRST = [
    ("Btn_BOOKKEY_Keyhole", "AKey_ari"),
    ("Btn_COINSET3_Return", "ACoinmodosi_ari"),
    # Raises the blocker that MoveManager.AAKabecoin_set waits for, so it must run first.
    ("Btn_KABECOIN_Slot", "AKabecoin_ari"),
]

# World objects of the item states: (field, view, rect, fill, label). Objects whose field no
# step sets go into `Unused`.
WORLD = [
    ("Key_Go", "BOOK", (115, 0, 160, 120)),
    ("KeyHiki_Go", "DESK", (-40, 90, 40, 30)),
    ("FireTenka_Go", "CANDLE", (0, 60, 40, 60)),
    ("Fire_Go", "CANDLE", (0, 40, 640, 480)),
    ("FireHiki_Go", "SUMI", (160, 160, 110, 140)),
    ("Yogore_Go", "CLOCK", (0, 60, 240, 240)),
    ("YogoreHiki_Go", "MAE", (70, 20, 60, 60)),
    ("TamaHiki_Go", "YUKAPASS", (-20, -30, 120, 120)),
    ("Tama2Hiki_Go", "DOOR1", (215, 130, 30, 30)),
    ("Tama3Hiki_Go", "E", (0, 190, 40, 40)),
    ("NeziHiki_Go", "USIRO", (60, -215, 30, 20)),
    ("Nezi2Hiki_Go", "YUKA", (90, -20, 100, 60)),
    ("Cake_Go", "CAKE", (0, 5, 440, 360)),
    ("CakeHiki_Go", "NAKADESK", (-190, 35, 240, 160)),
    ("kabecoin_Go", "KABECOIN", (0, 20, 160, 60)),
    ("kabecoinHiki_Go", "DOOR2", (255, 10, 40, 40)),
    ("kabecoinHiki2_Go", "USIRO", (300, 20, 20, 20)),
    ("kabekori_Go", "KABECOIN", (0, 20, 180, 120)),
    ("kabekoriHiki1_Go", "DOOR2", (255, 10, 40, 40)),
    ("kabekoriHiki2_Go", "USIRO", (300, 20, 20, 20)),
    ("doorclose_Go", "DOOR2", (-40, -40, 300, 440)),
    ("dooropen_Go", "DOOR2", (-40, -40, 300, 440)),
    ("doorclosehiki_Go", "USIRO", (215, -40, 150, 360)),
    ("dooropenhiki_Go", "USIRO", (215, -40, 150, 360)),
]
# The gated parents: game_navigation made them bare, with their child buttons.
GATED = ["Tama2_Go", "Tama3_Go", "Nezi_Go", "Nezi2_Go"]
UNUSED_WORLD = [
    "Fire2_Go", "Fire2Hiki_Go", "Totte_Go", "TotteHiki_Go", "Totte2_Go", "Totte2Hiki_Go",
    "Panel1_Go", "Panel1Hiki_Go", "Panel2_Go", "Panel2Hiki_Go", "Panel3_Go", "Panel3Hiki_Go",
    "Panel2_1_Go", "Panel2_1Hiki_Go", "Panel2_2_Go", "Panel2_2Hiki_Go", "Panel2_3_Go",
    "Panel2_3Hiki_Go", "Rakugaki_Go", "Wine_Go", "WineHiki_Go", "Penti_Go", "PentiHiki_Go",
]
COIN_PLACES = [(-160, 120), (0, 120), (160, 120)]
LAST_PLACES = [(-150, 70), (0, 70), (150, 70), (-150, -70), (0, -70), (150, -70)]

SOUNDS = {  # field: asset
    "ItemGet": "inventory/itemget", "unlock": "inventory/unlock", "push1": "inventory/push1",
    "fire_Oto": "inventory/fire", "yogore_Oto": "inventory/yogore", "Kami_Oto": "inventory/kami",
}


def rect_obj(scene, name, parent, rect, **props):
    x, y, w, h = rect
    return scene.obj(name, parent=parent, position=[x, y], size=[w, h], **props)


def parent_of(scene, name):
    child = scene.get(name)
    return next(o for o in scene.by_name.values() if any(c is child for c in o.get("children", [])))


def place_before(scene, name, sibling):
    """Moves `name` just below `sibling` in their parent's draw order."""
    children = parent_of(scene, sibling)["children"]
    moved = scene.get(name)
    children.remove(moved)
    children.insert(children.index(scene.get(sibling)), moved)


def in_parent(scene, parent, rect):
    """A cell rect in the local units of `parent`, which is a view cell or an object in one."""
    if parent_of(scene, parent) is scene.get("move"):
        return rect
    x, y, w, h = rect
    px, py = scene.get(parent)["position"][:2]
    return (x - px, y - py, w, h)


def item_picture(scene, kind, n):
    name = ITEM_NAMES.get(n)
    if name is None:
        return None
    return scene.picture(f"items/{kind}_{n:02d}")


def build_pickups(scene, im):
    for n in range(1, ITEMS + 1):
        field = f"Item{n}_Ari"
        if n in PICKUPS:
            parent, rect = PICKUPS[n]
            rect_obj(scene, field, parent, in_parent(scene, parent, rect),
                     image=image(item_picture(scene, "world", n)), button=[f"{IM}.Push_Item{n}Get"])
        else:
            # Left out of the game: never seen, never held. An extra item in slot 4, 6, 8 or 9
            # would work as a coin.
            scene.obj(field, parent="Unused")
        im[field] = field


def build_use_buttons(scene):
    for view, name, handlers, rect in USE_BUTTONS:
        if scene.has(name):
            scene.bind(name, *[f"{IM}.{h}" for h in handlers], first=True)
        else:
            rect_obj(scene, name, view, rect, button=[f"{IM}.{h}" for h in handlers])
    for name, handler in RUNS_FIRST:
        scene.bind(name, f"{IM}.{handler}", first=True)
    # Child buttons of the gated parents take the tap where they overlap a use button.
    for button, parent in (("Btn_YUKAPASS_Bolt", "Nezi2_Go"), ("Btn_EUP_Socket", "Tama3_Go"),
                           ("Btn_CANDLEPASS_Socket", "Tama2_Go"), ("Btn_NAKAYUKA_Screw", "Nezi_Go")):
        place_before(scene, button, parent)


def build_world_objects(scene, im):
    for field in GATED:
        scene.get(field)["image"] = image(scene.picture(f"world/{field}"))
        im[field] = field
    # The mounted gear, parent of the gear and its arrows (game_devices), above the axle button.
    rect_obj(scene, "Tama_Go", "YUKAPASSUP", (0, -40, 600, 460), active=False,
             image=image(scene.picture("world/Tama_Go")))
    im["Tama_Go"] = "Tama_Go"
    for field, view, rect in WORLD:
        # A fresh game shows the shut door; the frame step keeps every other one in step.
        shown = field in ("doorclose_Go", "doorclosehiki_Go")
        rect_obj(scene, field, view, rect, active=shown,
                 image=image(scene.picture(f"world/{field}")))
        im[field] = field
    for field in UNUSED_WORLD:
        scene.obj(field, parent="Unused")
        im[field] = field

    # Each place shows the coin it holds: CoinFaces picks the face by the coin's kind.
    faces = [scene.picture(f"world/lock_coin_{kind}") for kind in ("copper", "silver", "gold")]
    coin = faces[0]
    im["Coin_Go"] = []
    for i, (x, y) in enumerate(COIN_PLACES):
        name = f"Coin_Go_{i}"
        rect_obj(scene, name, "COINSET", (x, y, 100, 100), active=False, image=image(coin))
        im["Coin_Go"].append(name)
    im["Last_Go"] = []
    for i, (x, y) in enumerate(LAST_PLACES):
        name = f"Last_Go_{i}"
        rect_obj(scene, name, "LASTPASS", (x, y, 90, 90), active=False, image=image(coin))
        im["Last_Go"].append(name)
    scene.obj("CoinFaces")
    scene.component("CoinFaces", "CoinFaces").update({"items": "ItemManager", "faces": faces})


def slot_pictures(scene, empty):
    """item1 ... item10: entry 0 the empty recess, 1 ... 3 the tiers, 4 the assembled key (slot 2)."""
    arrays = {}
    for k in range(1, SLOTS + 1):
        entries = [empty]
        for tier in range(3):
            entries.append(item_picture(scene, "icon", k + 10 * tier) or empty)
        entries.append(scene.picture("items/icon_12_assembled")
                       if k == 2 else empty)
        arrays[f"item{k}"] = entries
    return arrays


def build_bar(scene, im):
    empty = scene.picture("hud/slot_empty")
    im.update(slot_pictures(scene, empty))
    scene.obj("ItemBar", position=[0, 160], scale=1.5)
    scene.obj("ItemBoard", parent="ItemBar", position=[0, -301.5], size=[400, 150],
              image=image(scene.picture("hud/item_board")))
    for k in range(1, SLOTS + 1):
        x, y = SLOT_X[(k - 1) % 5], SLOT_Y[(k - 1) // 5]
        scene.obj(f"Btn_Hud_Slot{k}", parent="ItemBar", position=[x, y], size=[64, 64],
                  button=[f"{IM}.PushItem{k}sentaku"])
        scene.obj(f"Item{k}_Icon", parent=f"Btn_Hud_Slot{k}", position=[0, 0], size=[60, 60],
                  image=image(empty))
        im[f"Item{k}_Icon"] = f"Item{k}_Icon"
    # Marks lie above the slot buttons and catch taps, so a used-up item cannot be selected.
    mark = scene.picture("hud/used_up")
    im["Item_Kesi"] = []
    for k in range(1, SLOTS + 1):
        x, y = SLOT_X[(k - 1) % 5], SLOT_Y[(k - 1) // 5]
        name = f"Item_Kesi_{k - 1}"
        scene.obj(name, parent="ItemBar", position=[x, y], size=[64, 64], active=False,
                  image=image(mark, color=(1, 1, 1, 0.6), blocks_taps=True))
        im["Item_Kesi"].append(name)
    scene.obj("Item_Flame", parent="ItemBar", position=list(FRAME_PARKED), size=[72, 72],
              image=image(scene.picture("hud/selection_ring")))
    im["Item_Flame"] = "Item_Flame"


def build_panel(scene, im):
    scene.obj("Btn_Hud_Inspect", position=[-210, -122], size=[100, 90],
              image=image(scene.picture("hud/inspect")), button=[f"{IM}.Push_About_Item"])
    scene.obj("InspectLayer", position=[0, 155], scale=2)
    # Closed off screen at the left; open over the view, leaving the band and the bar free for
    # combining.
    scene.obj("Item_Panel", parent="InspectLayer", position=list(PANEL_CLOSED), size=[300, 280],
              image=image(scene.picture("hud/panel"), blocks_taps=True))
    # Below the top margin, which holds the item's description in two lines.
    scene.obj("About_Item", parent="Item_Panel", position=[0, 0], size=[226, 170],
              image=image(scene.picture("items/about_none")))
    scene.obj("About_Item_Modori", parent="Item_Panel", position=[125, 115], size=[40, 40],
              active=False, image=image(scene.picture("hud/panel_close")),
              button=[f"{IM}.Push_About_Item_End"])
    scene.obj("Btn_Panel_Change", parent="Item_Panel", position=[0, -110], size=[130, 40],
              image=image(scene.picture("hud/panel_change")),
              button=[f"{IM}.Push_About_Item_Change"])
    for name in ("Item_Panel", "About_Item", "About_Item_Modori"):
        im[name] = name

    unused = scene.picture("items/about_unused")
    about = [unused] * 40
    for n in range(1, ITEMS + 1):
        about[n] = item_picture(scene, "about", n) or unused
    about[37] = scene.picture("items/about_11_lens")
    about[38] = scene.picture("items/about_07_note")
    about[39] = scene.picture("items/about_12_assembled")
    im["about_Item"] = about


def build(scene):
    im = scene.component(IM, IM)
    build_use_buttons(scene)
    build_world_objects(scene, im)
    build_pickups(scene, im)
    build_bar(scene, im)
    build_panel(scene, im)
    for field, asset in SOUNDS.items():
        im[field] = scene.sound(asset)
