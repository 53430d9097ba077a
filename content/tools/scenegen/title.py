"""TitleScene: the title picture, new game / continue / privacy, the confirmation panel and the two
covering walls, with the interstitial advert's handlers on the start buttons."""
from scenegen import release
from scenegen.lib import image, text

FULL = (800, 1800)  # full-screen artboard, larger than the canvas so that no edge shows
WARM_BLACK = "#120D0A"
PRIVACY_ADDRESS = release.privacy_address()  # set in release.json
INTERSTITIAL_UNIT = "ca-app-pub-3940256099942544/1033173712"


def wall_svg(colour, w=800, h=1800):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<rect width="{w}" height="{h}" fill="{colour}"/></svg>\n')


def button(scene, name, position, size, label, picture, parent=None, text_size=40):
    scene.obj(name, parent=parent, position=position, size=size,
              image=image(scene.picture(picture)),
              text=text(label, text_size, (0.231, 0.165, 0.125, 1)))


def build(scene):
    scene.obj("TitleManager")
    scene.obj("Ads")

    scene.obj("Title_Background", size=FULL,
              image=image(scene.picture("title/background")))
    scene.obj("Btn_Title_Logo", position=(0, 300), size=(560, 220),
              image=image(scene.picture("title/logo")),
              text=text("Tobira", 96, (0.231, 0.165, 0.125, 1)))
    button(scene, "Btn_Title_NewGame", (0, -120), (380, 110), "New game", "title/button")
    button(scene, "Btn_Title_Continue", (0, -260), (380, 110), "Continue", "title/button")
    button(scene, "Btn_Title_Privacy", (0, -520), (300, 60), "Privacy policy", "title/button_small",
           text_size=30)

    # The confirmation of a new game over a saved one; its dimmer catches every tap.
    scene.obj("NewGameCheck", size=FULL, active=False,
              image=image(scene.svg("title/dimmer", wall_svg("#000000")), (1, 1, 1, 0.55), blocks_taps=True))
    scene.obj("NewGameCheck_Card", parent="NewGameCheck", size=(560, 400),
              image=image(scene.picture("title/card")),
              text=text("Start a new game?\nYour saved progress will be lost.", 30,
                        (0.231, 0.165, 0.125, 1)))
    button(scene, "Btn_Check_Yes", (-130, -100), (220, 100), "Yes", "title/button", parent="NewGameCheck_Card")
    button(scene, "Btn_Check_No", (130, -100), (220, 100), "No", "title/button", parent="NewGameCheck_Card")

    # Walls: shown over the title when a game starts, and over it at scene start.
    wall = scene.svg("title/wall", wall_svg(WARM_BLACK))
    scene.obj("Fadewall", size=FULL, active=False, image=image(wall, blocks_taps=True))
    scene.component("Fadewall", "fadeout")["fadetime"] = 3.5
    scene.obj("Fadeinwall", size=FULL, image=image(wall, blocks_taps=True))
    scene.component("Fadeinwall", "fadein")["fadetime"] = 2.0

    tm = scene.component("TitleManager", "TitleManager")
    tm.update({
        "GAME": scene.sound("title/game"),
        "push2": scene.sound("title/push2"),
        "song1": scene.sound("title/song1"),
        "Date2": 0,
        "Fadewall": "Fadewall",
        "NewGameCheck": "NewGameCheck",
        "Fadeinwall": "Fadeinwall",
        "privacyAddress": PRIVACY_ADDRESS,
    })
    scene.component("Ads", "AdMobinterstitial")["Android_Interstitial"] = INTERSTITIAL_UNIT

    # Continue is drawn dimmed until a saved game exists.
    scene.obj("ContinueLook")
    scene.component("ContinueLook", "SavedGameLook").update({
        "Button_Go": "Btn_Title_Continue", "savedKey": "KEY_DATE2", "dimmed": 0.4})

    scene.bind("Btn_Title_Logo", "TitleManager.Song1")
    # Push_Interstitial must see Date2 before PushNewGame changes it.
    scene.bind("Btn_Title_NewGame", "AdMobinterstitial.Push_Interstitial", "TitleManager.PushNewGame")
    scene.bind("Btn_Title_Continue", "TitleManager.PushLoadGame", "AdMobinterstitial.Push_Interstitial_2")
    scene.bind("Btn_Title_Privacy", "TitleManager.AAPush_Puraibasi")
    scene.bind("Btn_Check_Yes", "TitleManager.NewGameCheck_Yes", "AdMobinterstitial.Push_Interstitial_2")
    scene.bind("Btn_Check_No", "TitleManager.NewGameCheck_No")
