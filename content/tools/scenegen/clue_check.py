"""The clue check: a scene script that, lock by lock, puts a new game just before the lock, enters
on the lock's device exactly what the clue table says its clue shows, by taps on the device's
buttons, and expects the lock to open on the last of them and not before. The clock's hand is
watched too, since it is the clue of the gear. Written by build.py to tests/scenarios/clues.tscript."""
from scenegen import clues
from scenegen.game_devices import LETTERS, SHAPES, CAKE, MOONS, SUITS, CLOCK_HOURS, PLATES

PATH = "tests/scenarios/clues.tscript"
PAUSE = 0.3   # sequences drop a press that follows the last within 0.2 s; the gear turns 0.25 s

BP, IM = "ButtonPassManager", "ItemManager"


def dial(set_n, faces, shown):
    """Presses that turn each dial of a set from face 0 to the face the clue shows."""
    return [(f"{BP}.APush_{set_n}_{k + 1}", 0) for k, face in enumerate(shown)
            for _ in range(faces.index(face))]


def plate(stem, shown):
    """Presses of the push-button plate `stem` on the buttons whose labels the clue names."""
    buttons = next(b for _, s, _, _, b, _ in PLATES if s == stem)
    by_label = {label: handler for _, handler, _, label in buttons}
    return [(f"{BP}.{by_label[label]}", PAUSE) for label in shown]


def chest(holes):
    """A free coin into each filled hole of the tablet: select the coin's slot, tap the hole."""
    out = []
    for slot, hole in zip((4, 6, 8), holes):
        out += [(f"{IM}.PushItem{slot}sentaku", 0), (f"{IM}.ALast_{hole}", 0)]
    return out


def cards_on_tiles():
    by_tile = sorted((clues.card_rank(rank), suit) for rank, suit in clues.CARDS)
    if [t for t, _ in by_tile] != [1, 2, 3, 4]:
        raise ValueError("clues.CARDS: the cards' ranks must be 1 ... 4, one each")
    return dial("Iroiro1", SUITS, [suit for _, suit in by_tile])


def clock_tiles():
    out = []
    for k, rim in enumerate(("red", "blue")):
        out += [(f"{BP}.APush_Iroiro2_{k + 1}", 0)] * CLOCK_HOURS.index(clues.CLOCK_DOTS[rim])
    return out


# (lock, what the clue shows, device view, fields set before, presses (handler, pause after))
def locks():
    return [
        (1, f"wall stones {clues.STONES_OUT} stick out", "DEKOBOKOPASS", [],
         [(f"{BP}.APush_Tentou1_{s}", 0) for s in clues.STONES_OUT]),
        (2, f"the floorboards read {clues.FLOOR_WORD}", "ALFPASSUP",
         ["MoveManager.t1open 1", f"{IM}.haveItem11 1"], dial("Change1", LETTERS, clues.FLOOR_WORD)),
        (3, f"the clock's hand turns {' '.join(clues.CLOCK_TURNS)}", "YUKAPASSUP",
         [f"{IM}.nezi2_In 1", f"{IM}.tama_In 1"],
         [(f"{BP}.APushGia_{1 if t == 'cw' else 2}", PAUSE) for t in clues.CLOCK_TURNS]),
        (4, f"the notebook's walk {clues.BOOK_PATH}", "YOSUMIPASSUP", [f"{IM}.key_In 1"],
         [(f"{BP}.APush_Tika1_{s}", PAUSE) for s in clues.BOOK_PATH]),
        (5, f"the flowerbed {' '.join(clues.FLOWERS)}", "KADANPASSUP", [],
         plate("Button1", clues.FLOWERS)),
        (6, f"the birds {' '.join(clues.BIRDS)}", "SANDANPASS1", [],
         plate("Button2", [f"{b} bird" for b in clues.BIRDS])),
        (7, f"the fanlight {' '.join(clues.FANLIGHT)}", "SUMIPASSUP", [],
         dial("Change2", SHAPES, clues.FANLIGHT)),
        (8, f"the cake's layers {' '.join(clues.CAKE_LAYERS)}", "SANDANPASS2", [f"{IM}.cake_In 1"],
         dial("Change3", CAKE, clues.CAKE_LAYERS)),
        (9, f"the shadows {' '.join(clues.SHADOWS)}", "CANDLEPASSOPEN", [f"{IM}.fire_In 1"],
         plate("Button3", clues.SHADOWS)),
        (10, f"the wine labels' moons {', '.join(clues.WINE_MOONS)}", "SANDANPASS3",
         ["MoveManager.t9open 1"], dial("Change4", MOONS, clues.WINE_MOONS)),
        (11, f"the cards {' '.join(r + s for r, s in clues.CARDS)}", "CARDPASSUP", [], cards_on_tiles()),
        (12, f"the clock face's dots red {clues.CLOCK_DOTS['red']}, blue {clues.CLOCK_DOTS['blue']}",
         "CLOCKPASSUP", [f"{IM}.yogore_In 1"], clock_tiles()),
        (13, f"the tablet's filled holes {clues.TABLET_HOLES}", "LASTPASS",
         [f"{IM}.haveItem4 1", f"{IM}.haveItem6 1", f"{IM}.haveItem8 1"], chest(clues.TABLET_HOLES)),
    ]


def _buttons(scene):
    """handler -> the name of the button that calls it (each device handler has one)."""
    out = {}

    def walk(o):
        for h in o.get("button", []):
            out.setdefault(h, o["name"])
        for ch in o.get("children", []):
            walk(ch)
    for root in scene.roots:
        walk(root)
    return out


# The clock starts from its lever; its sweeps begin 2 s after the tap and every 1.5 s after, each
# showing its first picture (entry 1 forward, entry 9 back) for a few frames.
CLOCK_FIRST, CLOCK_EVERY, CLOCK_LOOK = 2.0, 1.5, 0.02


def clock_lines():
    out = ["", f"# ---- Lock 3's clue: the clock's hand turns {' '.join(clues.CLOCK_TURNS)}",
           "store clear", "launch GameScene", "frames 1", 'set MoveManager.wallNo "RENTIOPEN"',
           "call MoveManager.Display", "frames 1", "tap Btn_RENTIOPEN_Lever",
           f"wait {CLOCK_FIRST + CLOCK_LOOK:.2f}"]
    for i, turn in enumerate(clues.CLOCK_TURNS):
        if i:
            out.append(f"wait {CLOCK_EVERY:.2f}")
        out.append(f"expect picture ClockHari_Go MoveManager.ClockHari_Sp[{1 if turn == 'cw' else 9}]")
    return out


def script(built):
    game = next(s for s in built if s.name == "GameScene")
    buttons = _buttons(game)
    out = ["# Generated by content/tools/build.py from the clue table, content/tools/scenegen/clues.py;",
           "# edit the table and regenerate, never this file. Each lock: a new game just before the lock,",
           "# its clue's values entered by taps on its device, the lock open on the last tap, not before.",
           "fps 100"]
    for lock, shows, view, fields, presses in locks():
        if not presses:
            raise ValueError(f"lock {lock}: its clue asks for no press at all")
        out += ["", f"# ---- Lock {lock}: {shows}", "store clear", "launch GameScene", "frames 1"]
        out += [f"set {f}" for f in fields]
        out += [f'set MoveManager.wallNo "{view}"', "call MoveManager.Display", "frames 1"]
        for i, (handler, pause) in enumerate(presses):
            if handler not in buttons:
                raise ValueError(f"lock {lock}: no button calls {handler}")
            if i == len(presses) - 1:
                out.append(f"expect MoveManager.t{lock}open 0")
            out.append(f"tap {buttons[handler]}")
            if pause and i < len(presses) - 1:
                out.append(f"wait {pause}")
        out.append(f"expect MoveManager.t{lock}open 1")
    out += clock_lines()
    return "\n".join(out) + "\n"
