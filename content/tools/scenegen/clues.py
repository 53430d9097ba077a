"""The clue of every lock, as the pictures show it, read from each lock's answer in the lock table
(locks.json): the drawing modules draw each clue from here, so a clue and its lock's answer have
one source. The clue check (clue_check.py) enters these values on each lock's device by taps and
expects the lock to open, which catches a device or a picture that reads the answer wrongly."""
from scenegen import locks
from scenegen.game_devices import LETTERS, SHAPES, CAKE, MOONS, SUITS, CLOCK_HOURS, PLATES


def _plate_labels(stem):
    """Button number (from 1) -> the label its picture shows, on the push-button plate `stem`."""
    buttons = next(b for _, s, _, _, b, _ in PLATES if s == stem)
    return {k: label for k, (*_, label) in enumerate(buttons, start=1)}


def _faces(names, lock):
    return tuple(names[f] for f in locks.answer(lock))


# Lock 1, the lamp hatch: the wall stones that stick out, counted from the left (1 ... 7).
STONES_OUT = locks.answer(1)

# Lock 2, the drawer's letter wheels: the word carved in the shed's corner floorboards.
FLOOR_WORD = "".join(_faces(LETTERS, 2))

# Lock 3, the gear under the shed slab: the turns of the cuckoo clock's hand, "cw" forward and
# "ccw" back, in the order the clock shows them.
CLOCK_TURNS = tuple({1: "cw", 2: "ccw"}[p] for p in locks.answer(3))

# Lock 4, the four-corner stone: the notebook's morning walk, corner stones in walking order
# (1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right).
BOOK_PATH = locks.answer(4)

# Lock 5, the seed cabinet's flower buttons: the flowerbed's plants from left to right.
FLOWERS = tuple(_plate_labels("Button1")[p] for p in locks.answer(5))

# Lock 6, the top cabinet's bird buttons: the birds on the painting's wire from left to right.
BIRDS = tuple(_plate_labels("Button2")[p].removesuffix(" bird") for p in locks.answer(6))

# Lock 7, the side cabinet's shape dials: the garden door's fanlight panes from left to right.
FANLIGHT = _faces(SHAPES, 7)

# Lock 8, the middle cabinet's knobs (top to bottom): the cut cake's layers from the top.
CAKE_LAYERS = _faces(CAKE, 8)

# Lock 9, the animal buttons by the front door: the candle's shadows on the wall, left to right.
SHADOWS = tuple(_plate_labels("Button3")[p] for p in locks.answer(9))

# Lock 10, the bottom cabinet's moon dials: the glow-paint moons on the wine labels, left to right.
WINE_MOONS = _faces(MOONS, 10)


def _rank(tile):
    return "A" if tile == 1 else str(tile)


# Lock 11, the card box's suit tiles: the cards on the desk, left to right, as (rank, suit); a
# card's rank is the number of the tile that shows its suit (ace 1).
CARDS = tuple((_rank(t), SUITS[locks.answer(11)[t - 1]]) for t in locks.row(11)["clueOrder"])

# Lock 12, the safe's two clock dials: the dots on the wiped clock face, as the hour each
# points to.
CLOCK_DOTS = dict(zip(("red", "blue"), (CLOCK_HOURS[f] for f in locks.answer(12))))

# Lock 13, the chest's six holes (1 2 3 above, 4 5 6 below): the filled holes of the tablet
# under the shed slab.
TABLET_HOLES = locks.answer(13)


def card_rank(rank):
    return 1 if rank == "A" else int(rank)
