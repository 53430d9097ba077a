"""The hint panel's answer line of each lock, written from the lock's answer in the lock table
(locks.json, through clues.py), so that the hints cannot tell another answer than the lock takes.
guide_hints.json leaves "answer" out of a lock's goal (its "done" is the lock's flag)."""
from scenegen import clues, locks

TIMES = {1: "once", 2: "twice", 3: "three times"}
CORNERS = {1: "top left", 2: "top right", 3: "bottom left", 4: "bottom right"}
TURNS = {"cw": "right", "ccw": "left"}


def and_list(items):
    items = [str(i) for i in items]
    return items[0] if len(items) == 1 else ", ".join(items[:-1]) + " and " + items[-1]


def times(n):
    return TIMES.get(n, f"{n} times")


def _dial_taps(noun, faces):
    parts = [f"{noun} {k} {times(f)}" for k, f in enumerate(faces, start=1)]
    return "tap " + ", ".join(parts)


def _window_taps(faces):
    parts = []
    for k, f in enumerate(faces, start=1):
        parts.append(f"leave window {k}" if f == 0 else
                     f"{'tap ' if not parts or parts[-1].startswith('leave') else ''}window {k} {times(f)}")
    return ", ".join(parts[:-1]) + " and " + parts[-1]


def _clock_dials():
    taps = dict(zip(("red", "blue"), locks.answer(12)))
    return (f"Set the red dial to {clues.CLOCK_DOTS['red']} o'clock ({taps['red']} taps) and the blue dial to "
            f"{clues.CLOCK_DOTS['blue']} o'clock ({taps['blue']} taps).")


def _suits_by_tile():
    by_tile = sorted((clues.card_rank(rank), suit) for rank, suit in clues.CARDS)
    return [suit for _, suit in by_tile]


ANSWERS = {
    1: lambda: f"Light lamps {and_list(clues.STONES_OUT)}.",
    2: lambda: f"Set the wheels to {' '.join(clues.FLOOR_WORD)}: tap them {and_list(locks.answer(2))} times.",
    3: lambda: f"Turn {', '.join(TURNS[t] for t in clues.CLOCK_TURNS)}, waiting for the gear to stop each time.",
    4: lambda: f"Step on the corners: {', '.join(CORNERS[s] for s in clues.BOOK_PATH)}.",
    5: lambda: f"Press {', '.join(clues.FLOWERS)}, at a steady pace.",
    6: lambda: f"Press {', '.join(clues.BIRDS)}, at a steady pace.",
    7: lambda: (f"Set the dials to {', '.join(clues.FANLIGHT)}: "
                f"{_dial_taps('dial', locks.answer(7))}."),
    8: lambda: (f"Set the knobs, top to bottom, to {', '.join(clues.CAKE_LAYERS)}: "
                f"tap them {and_list(locks.answer(8))} times."),
    9: lambda: f"Press {', '.join(clues.SHADOWS)}, at a steady pace.",
    10: lambda: (f"Set the dials to {', '.join(clues.WINE_MOONS)} ({and_list(locks.answer(10))} taps). "
                 "If the room is lit, switch the light off beside the front door."),
    11: lambda: f"{', '.join(_suits_by_tile()).capitalize()}: {_window_taps(locks.answer(11))}.",
    12: _clock_dials,
    13: lambda: ("Take the ice coin and swap it for the big coin in the wall slot; put the big coin in RETURN "
                 f"and take the three coins; put them in holes {and_list(clues.TABLET_HOLES)}."),
}


def answer(lock):
    """The answer line of lock `lock`'s hint."""
    if lock not in ANSWERS:
        raise ValueError(f"guide_hints.json: lock {lock}'s goal gives no answer and lock_hints.py "
                         "writes none for it")
    return ANSWERS[lock]()
