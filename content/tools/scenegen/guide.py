"""Tobira's own aids beside the game's rules, in the game scene: the message strip, the hint and
settings buttons in the band under the item bar, the hint panel with its table (guide_hints.json),
the settings panel, the outlines of the tappable spots and the stats on the ending's card.

Runs after every game module: its handlers go after the game's own on the buttons it watches, so
the game's behaviour on every tap stays as it was, and its objects are drawn above the view and
the inspection panel but below the input blocker, the start wall and the ending."""
import json
import os
import re

from scenegen import lock_hints, locks
from scenegen.lib import image, text

HERE = os.path.dirname(os.path.abspath(__file__))
INK = (0.231, 0.165, 0.125, 1)
CREAM = (0.965, 0.906, 0.784, 1)
# The band under the item bar: the strip on top, room for three lines of 16 CSS px text (30 units)
# on a phone, and the two buttons below it, clear of each other.
STRIP = ((0, -462), (680, 110))
HINT_BUTTON = ((-150, -575), (220, 100))
SETTINGS_BUTTON = ((150, -575), (220, 100))
PANEL = ((0, 235), (660, 560))  # over the view window, as the inspection panel is
HINT_PANEL = ((0, 235), (700, 600))  # the whole view window: three steps of up to five lines
READ = 30  # lines a player reads: 16 CSS px on a 390 px wide phone
SPOTS = 12

# Every item's short name and the line the inspection panel shows under its picture; 31 is the
# assembled key.
ITEMS = {
    1: ("matchbox", "A few dry matches rattle inside."),
    2: ("emerald", "A green gem, cut to sit in a socket."),
    3: ("cake knife", "A broad silver blade for cake."),
    4: ("copper coin", "An old copper coin."),
    5: ("rag", "A soft cleaning rag."),
    6: ("silver coin", "A bright silver coin."),
    7: ("letter opener", "A folded note is clipped to it."),
    8: ("gold coin", "A heavy gold coin."),
    9: ("big coin", "A big brass coin with a tiny door on it."),
    10: ("ruby", "A red gem, shaped like a flame."),
    11: ("magnifying glass", "Makes small things readable."),
    12: ("key blade", "The toothed half of a key."),
    13: ("key bow", "The ornate handle end of a key."),
    15: ("brass gear", "Twelve teeth, made for an axle."),
    17: ("wrench", "Fits a big hex bolt."),
    20: ("flask", "Stoppered and full of cold water."),
    21: ("ice coin", "Water frozen into the shape of a coin."),
    22: ("front-door key", "The big iron key of the front door."),
    31: ("assembled key", "Blade and bow joined into one key."),
}
LOCK_LINES = locks.lines()  # the front door, then lock by lock
TIP = "Tip: tap a slot to select an item, then tap where to use it. The eye shows it up close; the turn button combines."

LOCKED_BUTTONS = ["Btn_DOOR1_Lock", "Btn_DOOR2_Doorway", "Btn_BOOKKEY_Keyhole"]
STUCK_BUTTONS = ["Btn_NAKAYUKA_Board"]
USE_BUTTONS = [
    "Btn_YUKAPASS_Bolt", "Btn_YUKAPASSUP_Axle", "Btn_EUP_Socket", "Btn_CLOCK_Face", "Btn_CANDLEPASS_Socket",
    "Btn_CANDLE_Wick", "Btn_COINSET_Slot1", "Btn_COINSET_Slot2", "Btn_COINSET_Slot3", "Btn_CAKE_Cake",
    "Btn_NAKAYUKA_Screw", "Btn_KABECOIN_Slot", "Btn_COINSET3_Return", "Btn_KORI_Mould", "Btn_YUKAMOZI_Boards",
] + [f"Btn_LASTPASS_Hole{k}" for k in range(1, 7)]


def hint_table():
    with open(os.path.join(HERE, "guide_hints.json"), encoding="utf-8") as f:
        rows = json.load(f)
    keys = ("goal", "nudge", "clue", "answer", "done", "available")
    for i, row in enumerate(rows):
        # A lock's goal takes its answer line from the lock table, never one written here.
        lock = re.fullmatch(r"t(\d+)open", row.get("done", ""))
        if lock:
            if "answer" in row:
                raise ValueError(f"guide_hints.json: entry {i}: a lock's answer comes from the lock table "
                                 "(scenegen/lock_hints.py); give none here")
            row["answer"] = lock_hints.answer(int(lock.group(1)))
        missing = [k for k in keys if k not in row]
        if missing:
            raise ValueError(f"guide_hints.json: entry {i}: missing {', '.join(missing)}")
    return {column: [row[key] for row in rows] for column, key in
            (("goals", "goal"), ("nudges", "nudge"), ("clues", "clue"), ("answers", "answer"),
             ("doneWhen", "done"), ("availableWhen", "available"))}


def at(place):
    (x, y), (w, h) = place
    return {"position": [x, y], "size": [w, h]}


def place_after(scene, anchor, names):
    """Moves the roots `names` to just after the root `anchor`, in this order."""
    objs = [scene.get(n) for n in names]
    for o in objs:
        scene.roots.remove(o)
    i = scene.roots.index(scene.get(anchor)) + 1
    scene.roots[i:i] = objs


def build_strip(scene):
    scene.obj("MessageStrip")
    scene.obj("Guide_Strip", parent="MessageStrip", **at(STRIP), text=text("", READ, CREAM))
    names = [""] * 32
    lines = [""] * 32
    for n, (name, line) in ITEMS.items():
        names[n], lines[n] = name, line
    # The description line sits in the inspection panel's top margin, left of its close button;
    # the panel is drawn at twice the size, and so is its text.
    scene.obj("Guide_About", parent="Item_Panel", position=[-15, 112], size=[220, 40],
              text=text("", READ / 2, INK))
    ms = scene.component("MessageStrip", "MessageStrip")
    ms.update({"itemNames": names, "itemLines": lines, "lockLines": LOCK_LINES, "tipLine": TIP,
               "rattle": scene.sound("guide/rattle"), "Strip_Go": "Guide_Strip",
               "About_Text": "Guide_About"})
    for name in LOCKED_BUTTONS:
        scene.bind(name, "MessageStrip.TapLocked")
    for name in STUCK_BUTTONS:
        scene.bind(name, "MessageStrip.TapStuck")
    for name in USE_BUTTONS:
        scene.bind(name, "MessageStrip.TapUse")


def panel(scene, name, parent, close, place=PANEL):
    scene.obj(name, parent=parent, **at(place), image=image(scene.picture("guide/panel"),
                                                             blocks_taps=True))
    # Its hit margin (touch.py) grows it to a thumb's 82 units, reaching the panel's corner and no
    # further: past the panel lie the view's own buttons.
    (w, h) = place[1]
    scene.obj(name + "_Close", parent=name, position=[w / 2 - 42, h / 2 - 42], size=[60, 60],
              image=image(scene.picture("hud/panel_close")), button=[close])


def row_button(scene, name, parent, y, label, handlers, size=(600, 110), text_size=READ):
    scene.obj(name, parent=parent, position=[0, y], size=list(size),
              image=image(scene.picture("guide/row")), text=text(label, text_size, INK),
              button=handlers)


def build_hints(scene):
    scene.obj("HintPanel")
    panel(scene, "Hint_Panel", "HintPanel", "HintPanel.Close", HINT_PANEL)
    # Inside the panel's inner frame (18 units in), top to bottom: the goal (two lines, left of the
    # close button), the locks count and the hints used side by side, the nudge (three lines), the
    # clue and the answer (four lines each, the longest in the table), each with room to spare.
    scene.obj("Hint_Goal", parent="Hint_Panel", position=[0, 244], size=[520, 70], text=text("", READ, INK))
    scene.obj("Hint_Progress", parent="Hint_Panel", position=[-150, 190], size=[350, 36],
              text=text("", READ, INK))
    scene.obj("Hint_Used", parent="Hint_Panel", position=[180, 190], size=[270, 36], text=text("", READ, INK))
    for k, (y, h) in enumerate(((110, 120), (-37, 156), (-202, 156)), start=1):
        row_button(scene, f"Hint_Step{k}", "Hint_Panel", y, "", [f"HintPanel.Reveal{k}"], size=(660, h))
    hp = scene.component("HintPanel", "HintPanel")
    hp.update(hint_table())
    hp.update({"prompts": ["Tap for a nudge", "Tap for the clue", "Tap for the answer"],
               "noGoalLine": "Nothing left to find: enjoy the way out!",
               "Panel_Go": "Hint_Panel", "Goal_Text": "Hint_Goal", "Progress_Text": "Hint_Progress",
               "Used_Text": "Hint_Used", "Step_Go": ["Hint_Step1", "Hint_Step2", "Hint_Step3"]})


def build_settings(scene):
    scene.obj("GuideSettings")
    panel(scene, "Settings_Panel", "GuideSettings", "GuideSettings.Close")
    # Inside the panel's inner frame (18 units in): the title, the version under it, four rows.
    scene.obj("Settings_Title", parent="Settings_Panel", position=[0, 226], size=[500, 50],
              text=text("Settings", 36, INK))
    row = (600, 96)
    row_button(scene, "Btn_Settings_Sound", "Settings_Panel", 102, "", ["GuideSettings.ToggleSound"], size=row)
    row_button(scene, "Btn_Settings_Spots", "Settings_Panel", -2, "Show tappable spots",
               ["GuideSettings.ShowSpots"], size=row)
    row_button(scene, "Btn_Settings_Reset", "Settings_Panel", -106, "Reset the game…", ["GuideSettings.AskReset"],
               size=row)
    # Shown only where the front end can put the game on the home screen (a browser).
    scene.obj("InstallRow", parent="GuideSettings")
    row_button(scene, "Btn_Settings_Install", "Settings_Panel", -210, "", ["InstallRow.Tap"], size=row)
    scene.component("InstallRow", "InstallRow").update({
        "Row_Go": "Btn_Settings_Install", "installLine": "Install the game",
        "homeScreenLine": "Share, then Add to Home Screen"})
    # The game's version, filled in by the game itself, under the title.
    scene.obj("Settings_Version", parent="Settings_Panel", position=[0, 180], size=[500, 36],
              text=text("", READ, INK))
    # The confirmation covers the panel and catches every tap but its two answers.
    scene.obj("Settings_Confirm", parent="Settings_Panel", size=list(PANEL[1]), active=False,
              image=image(None, (0, 0, 0, 0.45), blocks_taps=True))
    scene.obj("Settings_Confirm_Card", parent="Settings_Confirm", size=[560, 320],
              image=image(scene.picture("guide/panel")))
    scene.obj("Settings_Confirm_Text", parent="Settings_Confirm_Card", position=[0, 60], size=[500, 120],
              text=text("Reset the game?\nAll progress will be lost.", READ, INK))
    # Wide enough that "Keep playing" has room either side inside its box.
    row_button(scene, "Btn_Reset_Yes", "Settings_Confirm_Card", -80, "Reset", ["GuideSettings.ResetYes"],
               size=(240, 100))
    scene.get("Btn_Reset_Yes")["position"] = [-130, -80]
    row_button(scene, "Btn_Reset_No", "Settings_Confirm_Card", -80, "Keep playing", ["GuideSettings.ResetNo"],
               size=(240, 100))
    scene.get("Btn_Reset_No")["position"] = [130, -80]

    # Outlines of the tappable spots: four bars each, placed and sized by the game.
    scene.obj("Guide_Spots")
    bars = []
    for s in range(SPOTS):
        for side in ("Top", "Bottom", "Left", "Right"):
            name = f"Guide_Spot{s + 1}_{side}"
            scene.obj(name, parent="Guide_Spots", size=[1, 1], active=False,
                      image=image(None, (1.0, 0.84, 0.29, 0.95)))
            bars.append(name)
    gs = scene.component("GuideSettings", "GuideSettings")
    gs.update({"Panel_Go": "Settings_Panel", "Sound_Go": "Btn_Settings_Sound", "Confirm_Go": "Settings_Confirm",
               "Version_Go": "Settings_Version", "spotBars": bars})


def build_band(scene):
    scene.obj("Btn_Guide_Hint", **at(HINT_BUTTON), image=image(scene.picture("guide/hint_button")),
              button=["GuideSettings.Close", "HintPanel.Open"])
    scene.obj("Btn_Guide_Settings", **at(SETTINGS_BUTTON),
              image=image(scene.picture("guide/settings_button")),
              button=["HintPanel.Close", "GuideSettings.Open"])


def build_stats(scene):
    scene.obj("PlayStats")
    # The thank-you card's top half; the lines fade in with the card.
    for name, y in (("Stats_Time", 170), ("Stats_Hints", 115)):
        scene.obj(name, parent="OPENURL_Card", position=[0, y], size=[540, 50], text=text("", 32, INK[:3] + (0,)))
    scene.component("PlayStats", "PlayStats").update(
        {"Card_Go": "OPENURL_Gamen", "Time_Text": "Stats_Time", "Hints_Text": "Stats_Hints"})


def build(scene):
    build_strip(scene)
    build_hints(scene)
    build_settings(scene)
    build_band(scene)
    build_stats(scene)
    place_after(scene, "InspectLayer", ["Guide_Spots", "MessageStrip", "Btn_Guide_Hint", "Btn_Guide_Settings",
                                        "HintPanel", "GuideSettings", "PlayStats"])


def build_title(scene):
    # The sound-effects setting holds from the title on.
    scene.obj("EffectsSwitch")
    scene.component("EffectsSwitch", "EffectsSwitch")
