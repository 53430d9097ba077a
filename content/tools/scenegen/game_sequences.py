"""The game scene's timed events: the clock's lever, hand and cuckoo door, the book's pages, the
water for the ice, the light-switch buttons, the exit door's button, the fading start wall and
the ending's walls and screens. Runs after game_navigation, whose view cells it fills."""
from scenegen import release
from scenegen.lib import image, text

STORE_PAGE = release.store_page()  # the identifier is set in release.json
FULL = (800, 1800)
WARM_WHITE = "#FFF3D6"
WARM_BLACK = "#120D0A"
INK = (0.231, 0.165, 0.125, 1)
CLOCK_HANDS = 12   # entries 10 and 11 copy the resting hand; the sweeps use 0 ... 9
BOOK_PAGES = 10    # the notebook's spreads, page 0 its title
DOOR_FRAMES = 6    # the cuckoo door: shut, four steps of its swing, open with the bird out


def rect_obj(scene, name, parent, rect, **props):
    x, y, w, h = rect
    return scene.obj(name, parent=parent, position=[x, y], size=[w, h], **props)


def place_before(scene, name, sibling):
    """Moves `name` just below `sibling` in their parent's draw order."""
    parent = next(o for o in scene.by_name.values() if any(c is scene.get(sibling) for c in o.get("children", [])))
    children = parent["children"]
    moved = scene.get(name)
    children.remove(moved)
    children.insert(children.index(scene.get(sibling)), moved)


def wall_svg(colour, w=800, h=1800):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<rect width="{w}" height="{h}" fill="{colour}"/></svg>\n')


def build_clock(scene, mm):
    rect_obj(scene, "Btn_CLOCK_Cuckoo", "CLOCK", (0, 230, 110, 90), button=["MoveManager.AButton_Move"])
    hands = [scene.picture(f"world/clock_hand_{k:02d}") for k in range(CLOCK_HANDS)]
    rect_obj(scene, "ClockHari_Go", "CLOCK", (0, 60, 240, 240), image=image(hands[0]))
    doors = [scene.picture(f"world/cuckoo_door_{k}") for k in range(DOOR_FRAMES)]
    rect_obj(scene, "DoorMove_Go", "CLOCK", (0, 230, 110, 90), image=image(doors[0]))
    # The lever starts the clock; the lever pulled covers its button for the rest of the scene.
    rect_obj(scene, "Btn_RENTIOPEN_Lever", "RENTIOPEN", (140, -60, 120, 200),
             button=["MoveManager.AAAClockSwich"])
    rect_obj(scene, "ClockSwich_Go", "RENTIOPEN", (140, -60, 130, 210), active=False,
             image=image(scene.picture("world/ClockSwich_Go"), blocks_taps=True))
    mm.update({"ClockHari_Go": "ClockHari_Go", "ClockHari_Sp": hands, "ClockSwich_Go": "ClockSwich_Go",
               "DoorMove_Go": "DoorMove_Go", "DoorMove_Sp": doors})


def build_book(scene, mm):
    pages = [scene.picture(f"world/book_page_{k}") for k in range(BOOK_PAGES)]
    rect_obj(scene, "Book1_Go", "BOOKOPEN", (0, 20, 600, 420), image=image(pages[0]))
    rect_obj(scene, "Btn_BOOKOPEN_Next", "BOOKOPEN", (270, -235, 130, 90),
             image=image(scene.picture("world/book_corner_next")),
             button=["MoveManager.AAPush_Book1_1"])
    rect_obj(scene, "Btn_BOOKOPEN_Prev", "BOOKOPEN", (-270, -235, 130, 90),
             image=image(scene.picture("world/book_corner_prev")),
             button=["MoveManager.AAPush_Book1_2"])
    mm.update({"Book1_Go": "Book1_Go", "Book1_Sp": pages})


def build_ice(scene, mm):
    # Below the frost, so that the ice coin inside Kori_Go takes the tap over the mould.
    rect_obj(scene, "Btn_KORI_Mould", "KORI", (0, -40, 220, 170), button=["MoveManager.AKoriSeisei"])
    rect_obj(scene, "Mizu_Go", "KORI", (0, -40, 140, 140), active=False,
             image=image(scene.picture("world/Mizu_Go")))
    place_before(scene, "Btn_KORI_Mould", "Kori_Go")
    place_before(scene, "Mizu_Go", "Kori_Go")
    mm.update({"Mizu_Go": "Mizu_Go", "Mizu_Oto": scene.sound("mizu")})


def build_light_switch(scene):
    # The plate's "off" button (the second fade) was made with the plate; it also darkens.
    scene.bind("Btn_DOOR1_LightOff", "MoveManager.Kura_1")
    rect_obj(scene, "Btn_DOOR1_LightOn", "T9OPEN_Go", (0, 41, 90, 60), button=["MoveManager.Kura_2"])


def build_exit_door(scene, mm):
    rect_obj(scene, "Btn_DOOR1_Lock", "DOOR1", (-60, 0, 300, 480), button=["MoveManager.AApushButton_Door"])
    mm["lastunlock"] = scene.sound("lastunlock")


def build_start_wall(scene):
    # The game fades up from the title's black; it never takes a tap.
    scene.obj("GameStartWall", size=FULL, image=image(scene.svg("game/start_wall", wall_svg(WARM_BLACK))))
    scene.component("GameStartWall", "fadein")["fadetime"] = 0.8
    scene.keep_on_top("GameStartWall")


def build_ending(scene, mm):
    # Local (500, 0) of the layer is the screen centre; the clear title waits off screen.
    scene.obj("EndingLayer", position=(-500, 0))
    white = scene.svg("ending/wall", wall_svg(WARM_WHITE))

    def screen(name, picture, fade, fadetime, active=False, position=(500, 0), label=None):
        # A step shows a screen after that frame's fades ran, so it is drawn once before its fade
        # starts: a fading-in screen waits clear rather than flashing opaque for that frame.
        colour = (1, 1, 1, 0) if fade == "fadeout" else (1, 1, 1, 1)
        scene.obj(name, parent="EndingLayer", position=position, size=FULL, active=active,
                  image=image(picture, colour, blocks_taps=True), text=text(label, 72, INK) if label else None)
        if fade:
            scene.component(name, fade)["fadetime"] = fadetime
        mm[name] = name

    # Drawn below the clear title, so that the title dawns out of the white when Clear_fadein fades.
    screen("Clear_fadeout", white, "fadeout", 4.0)
    screen("Title_Clear", scene.picture("ending/title_clear"), None, 0,
           active=True, position=(2500, 0), label="You escaped!")
    screen("Clear_fadein", white, "fadein", 2.0)
    # A ribbon across the upper third over the clear title, which shows around it.
    screen("Congratulation", scene.picture("ending/congratulation"), "fadeout", 1.0)
    scene.obj("Congratulation_Text", parent="Congratulation", position=(0, 300), size=(700, 160),
              text=text("Congratulations!", 72, (0.965, 0.906, 0.784, 1)))
    screen("OPENURL_Gamen", scene.picture("ending/last_screen"), "fadeout", 1.0)
    scene.obj("OPENURL_Card", parent="OPENURL_Gamen", size=(600, 460),
              image=image(scene.picture("ending/parchment")),
              text=text("Thank you for playing", 40, INK))
    for name, x, label, handler in (("Btn_End_Review", -140, "Review", "AAPush_Review"),
                                    ("Btn_End_Title", 140, "Title", "AAPush_Another")):
        scene.obj(name, parent="OPENURL_Card", position=(x, -120), size=(240, 100),
                  image=image(scene.picture("ending/button")), text=text(label, 36, INK),
                  button=["MoveManager." + handler])
    scene.keep_on_top("EndingLayer")
    mm["storePageAddress"] = STORE_PAGE


def build(scene):
    mm = scene.component("MoveManager", "MoveManager")
    build_clock(scene, mm)
    build_book(scene, mm)
    build_ice(scene, mm)
    build_light_switch(scene)
    build_exit_door(scene, mm)
    build_start_wall(scene)
    build_ending(scene, mm)
