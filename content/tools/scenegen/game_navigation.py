"""The game scene's spine: the three controller objects, the view window with the view panel
`move` and its view cells (the locks' from the lock table), every view's navigation buttons, the
button band, the music button, the overlays and garden backdrops, the two fades, the darkness
veils and the input blocker `No_Back`.

Each view's cell is the object named exactly as the view ("MAE", "KORI"), a child of `move`;
later modules place their objects in it (`parent="KORI"`), in cell coordinates: origin at the
centre, x right, y up, 700 x 600. Buttons that call a navigation handler are made here and bound
with MoveManager's handlers only; where another component's handler must run first on the same
tap, its module adds it with `scene.bind(name, handler, first=True)`.
"""
from scenegen import locks
from scenegen.lib import image

CELL_W, CELL_H = 700, 600

# The view catalogue: the views no lock owns, as (view, panel row, column); the locks' own views
# and their cells are in the lock table (locks.json). ROW_Y: the panel's y of each row.
ROW_Y = (0, 716, 1316, 1916)
ROOM_VIEWS = [
    ("NIWA", 0, 1), ("HIDARI", 0, 2), ("MIGI", 0, 3), ("KADAN", 0, 4), ("TOU", 0, 5), ("DESK", 0, 6),
    ("DEKOBOKO", 0, 7), ("YUKA", 0, 13), ("BOOK", 1, 2), ("BOOKKEY", 1, 3), ("BOOKOPEN", 1, 4),
    ("HANDLE", 1, 5), ("KORI", 1, 9), ("MAE", 1, 13), ("USIRO", 1, 14), ("SANDAN", 1, 15),
    ("NAKADESK", 1, 18), ("WINE", 1, 19), ("CAKE", 1, 20), ("SUMI", 2, 1), ("E", 2, 5), ("EUP", 2, 6),
    ("EOPEN", 2, 7), ("CANDLE", 2, 10), ("CARD", 2, 15), ("CLOCK", 3, 1), ("COINSET", 3, 5),
    ("COINSET3", 3, 7), ("NAKAYUKA", 3, 8), ("NAKAYUKA2", 3, 9), ("NAKAYUKA3", 3, 10), ("DOOR1", 3, 11),
    ("DOOR2", 3, 12), ("KABECOIN", 3, 13), ("URA", 3, 14), ("RENTI", 3, 17), ("RENTIOPEN", 3, 18),
    ("YUKAMOZI", 3, 19), ("YUKAMOZIUP", 3, 20),
]


def catalogue():
    """(view, x, y): the panel position that puts each view's cell on screen, row by row."""
    cells = sorted(ROOM_VIEWS + locks.views(), key=lambda v: (v[1], v[2]))
    for a, b in zip(cells, cells[1:]):
        if a[1:] == b[1:]:
            raise ValueError(f"views {a[0]} and {b[0]} share the cell {a[1:]}")
    return [(view, -700 * column, ROW_Y[row]) for view, row, column in cells]


# Navigation buttons, view by view: (name, handler, (x, y, w, h)).
BUTTONS = {
    "NIWA": [("Btn_NIWA_Left", "AHidari", (-280, 0, 140, 440)),
             ("Btn_NIWA_Right", "AMigi", (280, 0, 140, 440)),
             ("Btn_NIWA_Shed", "ATou", (0, 110, 280, 300)),
             ("Btn_NIWA_Flowerbed", "AKadan", (0, -200, 380, 150))],
    "HIDARI": [("Btn_HIDARI_Stones", "ADeko", (-110, 110, 420, 150)),
               ("Btn_HIDARI_Chest", "AAALastpass", (170, -170, 240, 180))],
    "MIGI": [("Btn_MIGI_LampPanel", "ADekopass", (-150, 60, 280, 260)),
             ("Btn_MIGI_Slab", "AYosumipass", (150, -200, 300, 150))],
    "DEKOBOKOPASSOPEN": [("Btn_DEKOBOKOPASSOPEN_Passage", "AAAUra", (0, -40, 280, 380))],
    "YOSUMIPASS": [("Btn_YOSUMIPASS_Slab", "AYosumipassup", (0, -30, 440, 330))],
    "KADAN": [("Btn_KADAN_IceHouse", "AKori", (-255, -90, 170, 220)),
              ("Btn_KADAN_SoilMound", "AHandle", (250, -215, 150, 90))],
    "TOU": [("Btn_TOU_Desk", "ADesk", (-220, -30, 240, 240)),
            ("Btn_TOU_Floor", "AYuka", (-10, -215, 280, 130)),
            ("Btn_TOU_SeedCabinet", "AKadanpass", (235, 90, 170, 220)),
            ("Btn_TOU_FloorCorner", "AAAYukamoyou", (250, -190, 170, 100))],
    "DESK": [("Btn_DESK_Book", "ABook", (-130, 90, 260, 170)),
             ("Btn_DESK_Alfpass", "AAlfpass", (60, -150, 300, 150))],
    "ALFPASS": [("Btn_ALFPASS_Lock", "AAlfpassup", (0, 0, 320, 180))],
    "BOOK": [("Btn_BOOK_Book", "ABookopen", (0, 0, 380, 320))],
    # ItemManager.AKey_ari runs first on this tap.
    "BOOKKEY": [("Btn_BOOKKEY_Keyhole", "ABookopen", (0, 0, 180, 220))],
    "YUKA": [("Btn_YUKA_Slab", "AYukaopen", (0, -40, 440, 320))],
    "KADANPASS": [("Btn_KADANPASS_Plate", "AKadanpassup", (0, -40, 300, 160))],
    "YUKAMOZI": [("Btn_YUKAMOZI_Boards", "AAAYukamoyouup", (0, -40, 480, 320))],
    "MAE": [("Btn_MAE_Shelf", "ASandan", (-255, -60, 170, 420)),
            ("Btn_MAE_Painting", "AE", (-70, 160, 220, 160)),
            ("Btn_MAE_Clock", "AAClock", (70, -70, 120, 260)),
            ("Btn_MAE_Door", "AAdoor1", (245, -30, 190, 460))],
    "SANDAN": [("Btn_SANDAN_Tier1", "ASandanpass1", (0, 190, 440, 160)),
               ("Btn_SANDAN_Tier2", "AASandanpass2", (0, 0, 440, 180)),
               ("Btn_SANDAN_Tier3", "AASandanpass3", (0, -190, 440, 160))],
    "SANDANPASS3OPEN": [("Btn_SANDANPASS3OPEN_CardBox", "AACardpass", (120, 30, 280, 220))],
    "CARDPASS": [("Btn_CARDPASS_Windows", "AACardpassup", (0, 0, 380, 160))],
    "E": [("Btn_E_Painting", "AEup", (0, 0, 480, 400))],
    "EOPEN": [("Btn_EOPEN_Safe", "AAClockpass", (60, -20, 260, 260))],
    "CLOCKPASS": [("Btn_CLOCKPASS_Dials", "AAClockpassup", (0, 0, 320, 240))],
    "CLOCK": [("Btn_CLOCK_Case", "AAARenti", (0, -200, 220, 190))],
    "RENTI": [("Btn_RENTI_Latch", "AAARentiopen", (0, 0, 260, 380))],
    "DOOR1": [("Btn_DOOR1_Panel", "AACandlepass", (215, 90, 140, 200))],
    "USIRO": [("Btn_USIRO_Corner", "ASumi", (-260, -20, 170, 420)),
              ("Btn_USIRO_Desk", "AANakadesk", (-20, 20, 240, 200)),
              ("Btn_USIRO_Floor", "AANakayuka", (-20, -220, 260, 100)),
              ("Btn_USIRO_Door", "AAdoor2", (215, -20, 170, 440))],
    "SUMI": [("Btn_SUMI_Cabinet", "ASumipass", (-170, -60, 240, 220)),
             ("Btn_SUMI_Lantern", "AACandle", (160, 150, 150, 220)),
             ("Btn_SUMI_CoinMachine", "AACoinset", (160, -170, 240, 200))],
    "SUMIPASS": [("Btn_SUMIPASS_Lock", "ASumipassup", (0, 0, 340, 200))],
    "COINSET": [("Btn_COINSET_Push", "AACoinset2", (0, -110, 200, 130))],
    # ItemManager.ACoinmodosi_ari runs first on this tap.
    "COINSET3": [("Btn_COINSET3_Return", "AACoinset4", (0, 150, 220, 90))],
    "NAKADESK": [("Btn_NAKADESK_Cake", "AACake", (-190, 50, 220, 220)),
                 ("Btn_NAKADESK_Cards", "AACard", (10, -150, 240, 110)),
                 ("Btn_NAKADESK_Wine", "AAWine", (220, 60, 180, 250))],
    "NAKAYUKA": [("Btn_NAKAYUKA_Board", "AANakayuka2", (-140, 10, 340, 120))],
    "DOOR2": [("Btn_DOOR2_Doorway", "AANiwa", (-40, -30, 300, 440)),
              ("Btn_DOOR2_CoinSlot", "AAKabecoin", (255, 10, 110, 170))],
    # ItemManager.AKabecoin_ari runs first on this tap: it raises the blocker this one waits for.
    "KABECOIN": [("Btn_KABECOIN_Slot", "AAKabecoin_set", (0, 0, 240, 280))],
}

# Buttons that only work once an item state shows their parent world object: (view, parent,
# parent rect, button, handler, button rect), rects in cell coordinates. The parents are
# ItemManager's world objects, made here bare so that their buttons have somewhere to live; the
# inventory module gives them their pictures.
GATED_BUTTONS = [
    ("YUKAPASS", "Nezi2_Go", (60, 0, 460, 300),
     "Btn_YUKAPASS_Window", "AYukaopenup", (-20, -30, 220, 220)),
    ("EUP", "Tama3_Go", (0, 40, 600, 520), "Btn_EUP_Swing", "AEupopen", (0, -40, 540, 360)),
    ("CANDLEPASS", "Tama2_Go", (0, 40, 360, 460),
     "Btn_CANDLEPASS_Cover", "AACandlepassopen", (0, -80, 320, 240)),
    ("NAKAYUKA", "Nezi_Go", (190, -20, 240, 240),
     "Btn_NAKAYUKA_Hatch", "AANakayuka3", (190, -30, 200, 200)),
]

# The darkness veils, one per view that darkens, in Kura_Go order.
KURA_VIEWS = ["MAE", "USIRO", "NAKADESK", "WINE"]
SUNBEAM_VIEWS = ["USIRO", "DOOR2"]

SOUNDS = {  # field: asset
    "Isi_Oto": "isi", "book_Oto": "book", "Ake_Oto": "ake", "open": "open", "push1": "push1",
    "unlock": "unlock", "Gi_Oto": "gi", "Ki_Oto": "ki",
}

FADE_PICTURES = 14
PARKED = [2000, 312, 0]


def fade_svg(colour, opacity):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{CELL_W}" height="{CELL_H}" '
            f'viewBox="0 0 {CELL_W} {CELL_H}"><rect width="{CELL_W}" height="{CELL_H}" '
            f'fill="{colour}" fill-opacity="{opacity:.4f}"/></svg>\n')


def rect_obj(scene, name, parent, rect, **props):
    x, y, w, h = rect
    return scene.obj(name, parent=parent, position=[x, y], size=[w, h], **props)


def button(scene, name, parent, rect, handler):
    rect_obj(scene, name, parent, rect, button=["MoveManager." + handler])


def build_controllers(scene):
    scene.obj("MoveManager")
    scene.component("MoveManager", "MoveManager")
    scene.obj("ItemManager")
    scene.component("ItemManager", "ItemManager")
    scene.obj("ButtonPassManager")
    scene.component("ButtonPassManager", "ButtonPassManager")


def build_view_window(scene, mm):
    scene.obj("ViewWindow", position=[0, 235], size=[CELL_W, CELL_H], mask=True)
    for name, label in (("Haikei1_Go", "garden through the fanlight"),
                        ("Haikei2_Go", "garden through the door")):
        scene.obj(name, parent="ViewWindow", position=[0, 0], size=[CELL_W, CELL_H], active=False,
                  image=image(scene.picture(f"backdrops/{name}")))
        mm[name] = name

    mae = next((x, y) for v, x, y in catalogue() if v == "MAE")
    scene.obj("move", parent="ViewWindow", position=[mae[0], mae[1], 0])
    mm["move"] = "move"
    for view, x, y in catalogue():
        scene.obj(view, parent="move", position=[-x, -y], size=[CELL_W, CELL_H],
                  image=image(scene.picture(f"views/{view}")))
    # Placeholders of fields that nothing shows; hidden for good.
    scene.obj("Unused", parent="move", position=[0, 0], active=False)

    scene.obj("Pyuki_Go", parent="ViewWindow", position=PARKED, size=[CELL_W, CELL_H],
              image=image(scene.picture("overlays/Pyuki_Go"), color=(1, 1, 1, 0.3)))
    # The sunbeams of the back wall's two views are drawn in their cells, under the darkness
    # veil; the overlay the frame step moves there stays empty, since it would draw above it.
    scene.obj("Pyuki_Go2", parent="ViewWindow", position=PARKED, size=[CELL_W, CELL_H])
    for view in SUNBEAM_VIEWS:
        scene.obj(f"Sunbeams_{view}", parent=view, position=[0, 0], size=[CELL_W, CELL_H],
                  image=image(scene.picture(f"overlays/sunbeams_{view}")))
    mm["Pyuki_Go"], mm["Pyuki_Go2"] = "Pyuki_Go", "Pyuki_Go2"

    for go, sp, colour, stem in (("Fade_Go", "Fade_Sp", "#FFF3D6", "fade1"),
                                 ("Fade2_Go", "Fade2_Sp", "#120D0A", "fade2")):
        pictures = [scene.svg(f"fades/{stem}_{k:02d}", fade_svg(colour, k / 13))
                    for k in range(FADE_PICTURES)]
        scene.obj(go, parent="ViewWindow", position=[0, 0], size=[CELL_W, CELL_H],
                  image=image(pictures[0]))
        mm[go] = go
        mm[sp] = pictures


def build_view_buttons(scene, mm):
    for view, buttons in BUTTONS.items():
        for name, handler, rect in buttons:
            button(scene, name, view, rect, handler)
    for view, parent, prect, name, handler, brect in GATED_BUTTONS:
        rect_obj(scene, parent, view, prect, active=False)
        # The button's rect is given in cell coordinates; the parent's origin is its centre.
        x, y, w, h = brect
        button(scene, name, parent, (x - prect[0], y - prect[1], w, h), handler)


def build_world_objects(scene, mm):
    rect_obj(scene, "KoriHiki_Go", "KADAN", (-255, -20, 160, 60), active=False,
             image=image(scene.picture("world/KoriHiki_Go")))
    rect_obj(scene, "Kori_Go", "KORI", (0, -40, 240, 200), active=False,
             image=image(scene.picture("world/Kori_Go")))
    rect_obj(scene, "Coinpush_Go", "COINSET", (0, -110, 200, 130), active=False,
             image=image(scene.picture("world/Coinpush_Go")))
    # The light-switch plate, shown once lock 9 is open; the switch-off button dims the room.
    rect_obj(scene, "T9OPEN_Go", "DOOR1", (215, -110, 100, 150), active=False,
             image=image(scene.picture("world/T9OPEN_Go")))
    # The switches sit apart enough for each hit area to reach a thumb's size without meeting.
    button(scene, "Btn_DOOR1_LightOff", "T9OPEN_Go", (0, -41, 90, 60), "AAAFADE2_0")
    for name in ("Kori_Go", "KoriHiki_Go", "Coinpush_Go", "T9OPEN_Go"):
        mm[name] = name

    kura = []
    for i, view in enumerate(KURA_VIEWS):
        name = f"Kura_Go_{i}"
        # One veil per view: each leaves its own glow-paint details showing.
        veil = scene.picture(f"world/kura_veil_{i}")
        scene.obj(name, parent=view, position=[0, 0], size=[CELL_W, CELL_H], active=False,
                  image=image(veil))
        kura.append(name)
    mm["Kura_Go"] = kura
    # Bottles seen glowing across the dark room.
    # On the desk's button: as tall as a thumb needs, so that no margin reaches into the desk.
    button(scene, "Btn_USIRO_GlowWine", kura[1], (40, 70, 90, 82), "AAWine")


def build_hud(scene, mm):
    scene.obj("ButtonHolder", position=[0, 0], scale=0.72)
    scene.obj("LeftRightBack", parent="ButtonHolder", position=[-500, -170, 0], size=[1000, 150],
              pivot=[0, 0.5])
    mm["LeftRightBack"] = "LeftRightBack"
    # Left and right only redraw: invisible strips at the band's ends, wide enough for a thumb
    # (a margin past the canvas's edge would be out of reach).
    scene.obj("Btn_Hud_Left", parent="LeftRightBack", position=[57, 0], size=[114, 150],
              button=["MoveManager.PushButtonLeft"])
    scene.obj("Btn_Hud_Back", parent="LeftRightBack", position=[500, 0], size=[240, 130],
              image=image(scene.picture("hud/back")),
              button=["MoveManager.PushButtonBack"], backKey=True)
    scene.obj("Btn_Hud_Right", parent="LeftRightBack", position=[943, 0], size=[114, 150],
              button=["MoveManager.PushButtonRight"])

    scene.obj("Btn_Hud_Music", position=[210, -122], size=[100, 90],
              button=["MoveManager.AABgmOnOff"])
    # The music objects draw the music button's icon; exactly one is shown.
    scene.obj("BGM", position=[210, -122], size=[100, 90], music=scene.sound("bgm"),
              image=image(scene.picture("hud/music_on")))
    scene.obj("BGM2", position=[210, -122], size=[100, 90], active=False,
              image=image(scene.picture("hud/music_off")))
    mm["BGM"] = "BGM"
    mm["BGM2"] = "BGM2"


def build_blocker(scene, mm):
    scene.obj("No_Back", position=[0, 0], size=[800, 1800], active=False,
              image=image(None, color=(1, 1, 1, 0), blocks_taps=True))
    scene.keep_on_top("No_Back")
    mm["No_Back"] = "No_Back"


def finish(scene):
    """Runs after every module: the sunbeams fall in front of all a cell shows, and each darkness
    veil goes above even those, so that only the glow-paint details it draws itself show."""
    for view in SUNBEAM_VIEWS:
        scene.raise_last(f"Sunbeams_{view}")
    for i in range(len(KURA_VIEWS)):
        scene.raise_last(f"Kura_Go_{i}")


def build(scene):
    build_controllers(scene)
    mm = scene.component("MoveManager", "MoveManager")
    build_view_window(scene, mm)
    build_view_buttons(scene, mm)
    build_world_objects(scene, mm)
    build_hud(scene, mm)
    build_blocker(scene, mm)
    for field, asset in SOUNDS.items():
        mm[field] = scene.sound(asset)
