"""Synthesised sounds of the game, by asset path; a sound the scenes name but nothing here makes is
an error of the build."""
from . import dsp, effects, music

# path: (synthesis function, peak level in dBFS). Music sits well under the effects.
CLIPS = {
    "sounds/push1.wav": (effects.wood_click, -6.0),
    "sounds/inventory/push1.wav": (effects.wood_click, -6.0),
    "sounds/devices/push1.wav": (effects.wood_click, -6.0),
    "sounds/devices/push2.wav": (effects.wood_tick, -7.0),
    "sounds/title/push2.wav": (effects.menu_pop, -6.0),
    "sounds/unlock.wav": (effects.brass_unlock, -3.0),
    "sounds/inventory/unlock.wav": (effects.brass_unlock, -3.0),
    "sounds/ake.wav": (effects.cabinet_open, -3.5),
    "sounds/devices/hineru.wav": (effects.gear_turn, -4.0),
    "sounds/inventory/itemget.wav": (effects.item_get, -4.0),
    "sounds/inventory/kami.wav": (effects.paper_unfold, -6.0),
    "sounds/book.wav": (effects.page_turn, -5.0),
    "sounds/inventory/fire.wav": (effects.match_strike, -4.0),
    "sounds/inventory/yogore.wav": (effects.rag_wipe, -7.0),
    "sounds/mizu.wav": (effects.water_pour, -5.0),
    "sounds/isi.wav": (effects.stone_slide, -3.5),
    "sounds/gi.wav": (effects.door_creak, -4.0),
    "sounds/ki.wav": (effects.hatch_creak, -5.0),
    "sounds/open.wav": (effects.swing_open, -5.0),
    "sounds/lastunlock.wav": (effects.last_unlock, -2.0),
    "sounds/guide/rattle.wav": (effects.locked_rattle, -6.0),
    "sounds/title/game.wav": (effects.game_start, -3.0),
    "sounds/title/song1.wav": (effects.logo_jingle, -3.0),
    "sounds/bgm.wav": (music.bgm, -12.0),
}

LOOPS = {"sounds/bgm.wav"}
CEILING_DB = -1.0
ONSET_SECONDS = 0.005

_made = {}


def samples(path):
    """Levelled samples of a clip, or None when the path has no synthesis of its own."""
    entry = CLIPS.get(path)
    if entry is None:
        return None
    make, level = entry
    if make not in _made:
        _made[make] = make()
    x = dsp.normalize(_made[make], min(level, CEILING_DB))
    if path not in LOOPS:
        # Taps must feel instant: the clip has to be audible within its first few milliseconds.
        head = x[:dsp.n_of(ONSET_SECONDS)]
        if dsp.peak(head) < 10 ** (-40 / 20):
            raise ValueError(f"{path}: silent for its first {ONSET_SECONDS * 1000:.0f} ms")
    return x


def make(path):
    """WAV bytes for a sound asset path, or None when no synthesis makes it."""
    x = samples(path)
    return None if x is None else dsp.to_wav(x)
