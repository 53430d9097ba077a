"""The clue of every lock, as the pictures show it. The drawing modules draw each clue from here,
and the clue check (clue_check.py) enters exactly these values on each lock's device, so a clue
changed here without its lock's answer, or an answer changed without its clue, fails the tests."""

# Lock 1, the lamp hatch: the wall stones that stick out, counted from the left (1 ... 7).
STONES_OUT = (3, 5, 7)

# Lock 2, the drawer's letter wheels: the word carved in the shed's corner floorboards.
FLOOR_WORD = "SNOWY"

# Lock 3, the gear under the shed slab: the turns of the cuckoo clock's hand, "cw" forward and
# "ccw" back, in the order the clock shows them.
CLOCK_TURNS = ("cw", "cw", "ccw", "ccw", "cw", "ccw")

# Lock 4, the four-corner stone: the notebook's morning walk, corner stones in walking order
# (1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right).
BOOK_PATH = (4, 2, 3, 1, 2, 4)

# Lock 5, the seed cabinet's flower buttons: the flowerbed's plants from left to right.
FLOWERS = ("tulip", "bluebell", "daisy", "tulip", "daisy", "bluebell")

# Lock 6, the top cabinet's bird buttons: the birds on the painting's wire from left to right.
BIRDS = ("white", "black", "black", "white", "white", "black", "white")

# Lock 7, the side cabinet's shape dials: the garden door's fanlight panes from left to right.
FANLIGHT = ("square", "triangle", "square", "triangle")

# Lock 8, the middle cabinet's knobs (top to bottom): the cut cake's layers from the top.
CAKE_LAYERS = ("pink", "cream", "cream", "pink", "cream")

# Lock 9, the animal buttons by the front door: the candle's shadows on the wall, left to right.
SHADOWS = ("mouse", "cat", "fish", "rabbit")

# Lock 10, the bottom cabinet's moon dials: the glow-paint moons on the wine labels, left to right.
WINE_MOONS = ("waxing gibbous", "waxing crescent", "first quarter")

# Lock 11, the card box's suit tiles: the cards on the desk, left to right, as (rank, suit); a
# card's rank is the number of the tile that shows its suit (ace 1).
CARDS = (("3", "diamond"), ("A", "heart"), ("4", "club"), ("2", "spade"))

# Lock 12, the safe's two clock dials: the dots on the wiped clock face, as the hour each
# points to.
CLOCK_DOTS = {"red": 10, "blue": 6}

# Lock 13, the chest's six holes (1 2 3 above, 4 5 6 below): the filled holes of the tablet
# under the shed slab.
TABLET_HOLES = (1, 2, 5)


def card_rank(rank):
    return 1 if rank == "A" else int(rank)
