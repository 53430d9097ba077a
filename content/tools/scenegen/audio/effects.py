"""One synthesis function per sound effect; each returns raw samples that the caller levels."""
import math
import random

from . import dsp
from .instruments import bell, felt_keys, horn, hz, music_box, pad
from .music import THEME_OPENING


def _rng(name):
    # A fixed seed per clip, so every clip is reproducible on its own.
    return random.Random(f"tobira-{name}")


def _knock(modes, seconds, rng, noise_ms=3.0, noise_gain=0.6, noise_band=2500.0):
    """A struck solid: damped modes plus a very short band-limited noise strike."""
    body = dsp.partials(1.0, seconds, modes, attack=0.0005, release=0.01)
    strike = dsp.mul(dsp.noise(noise_ms / 1000, rng), dsp.decay(noise_ms / 1000, noise_ms / 3000))
    strike = dsp.bandpass(strike, noise_band, 1.2)
    return dsp.mix_into(body, strike, 0.0, noise_gain * 4)


def wood_click():
    """Soft wooden button: a small hollow tock."""
    rng = _rng("push1")
    return _knock([(820, 1.0, 0.018), (2180, 0.35, 0.008), (260, 0.35, 0.02)], 0.09, rng)


def wood_tick():
    """Lighter, higher tick, with a faint second detent as a dial settles."""
    rng = _rng("push2")
    x = _knock([(1320, 1.0, 0.012), (3450, 0.3, 0.005), (430, 0.25, 0.015)], 0.1, rng, noise_band=3500)
    return dsp.mix_into(x, _knock([(1500, 1.0, 0.008)], 0.03, rng, noise_band=4000), 0.034, 0.3)


def menu_pop():
    """Title buttons: a round little marimba tap."""
    f = hz("A5")
    x = dsp.partials(f, 0.22, [(1.0, 1.0, 0.06), (3.93, 0.25, 0.012), (0.5, 0.2, 0.03)], 0.001, 0.04)
    return dsp.mix_into(x, wood_click(), 0.0, 0.25)


def _metal_clack(rng, f=2300.0, seconds=0.12, gain=1.0):
    return [gain * v for v in _knock([(f, 1.0, 0.03), (f * 1.47, 0.6, 0.02), (f * 2.23, 0.35, 0.012),
                                      (f * 0.31, 0.4, 0.025)], seconds, rng, noise_ms=4, noise_band=5000)]


def _slide(rng, seconds, centre, q, gain, end=None):
    x = dsp.bandpass(dsp.noise(seconds, rng), centre, q, end)
    env = dsp.envelope([(0, 0.0), (seconds * 0.3, 1.0), (seconds, 0.0)], seconds)
    return [gain * v for v in dsp.mul(x, env)]


def brass_unlock():
    """A brass latch snaps back, then a little two-note chime."""
    rng = _rng("unlock")
    x = _metal_clack(rng, 2100, 0.1, 0.8)
    dsp.mix_into(x, _slide(rng, 0.05, 4200, 2.0, 0.5), 0.008)
    dsp.mix_into(x, _metal_clack(rng, 1650, 0.14, 1.0), 0.06)
    dsp.mix_into(x, bell(hz("E6"), 0.7), 0.13, 0.45)
    dsp.mix_into(x, bell(hz("A6"), 0.8), 0.23, 0.4)
    return dsp.shape_edges(x, 0.0005, 0.1)


def cabinet_open():
    """A wooden cabinet latch gives, the little door swings on its hinge, a soft rising pluck."""
    rng = _rng("ake")
    x = _knock([(610, 1.0, 0.025), (1540, 0.4, 0.01), (190, 0.5, 0.03)], 0.1, rng)
    dsp.mix_into(x, _creak(rng, 0.22, 260, 420, 900, 0.5), 0.05)
    dsp.mix_into(x, music_box(hz("C6"), 0.5), 0.12, 0.35)
    dsp.mix_into(x, music_box(hz("G6"), 0.7), 0.2, 0.3)
    return dsp.shape_edges(x, 0.0005, 0.1)


def gear_turn():
    """A brass gear turns a notch at a time over a low grind, then seats."""
    rng = _rng("hineru")
    x = dsp.silence(0.42)
    grind = dsp.bandpass(dsp.noise(0.34, rng), 380, 1.5)
    dsp.mix_into(x, dsp.mul(grind, dsp.envelope([(0, 0.0), (0.04, 0.3), (0.3, 0.25), (0.34, 0.0)], 0.34)))
    t = 0.0
    for k in range(6):
        dsp.mix_into(x, _metal_clack(rng, 2600 + 90 * k, 0.05, 0.55), t)
        t += 0.05 + 0.006 * k
    dsp.mix_into(x, _knock([(900, 1.0, 0.03), (240, 0.7, 0.04)], 0.1, rng), t + 0.01, 0.8)
    return dsp.shape_edges(x, 0.0005, 0.03)


def item_get():
    """A bright rising sparkle: three quick bells and a shimmer."""
    rng = _rng("itemget")
    x = dsp.silence(0.75)
    for k, name in enumerate(("G5", "C6", "E6", "G6")):
        dsp.mix_into(x, bell(hz(name), 0.6 if k < 3 else 0.7), 0.055 * k, 0.55 if k < 3 else 0.7)
    for _ in range(10):
        dsp.mix_into(x, bell(rng.uniform(2800, 4200), 0.12, 0.3), rng.uniform(0.18, 0.45), 0.08)
    return dsp.shape_edges(x, 0.0005, 0.1)


def _rustle(rng, seconds, centre, q, grains, gain=1.0, end=None):
    """Paper or cloth: filtered noise gated by many short random grains."""
    n = dsp.n_of(seconds)
    gate = [0.0] * n
    for _ in range(grains):
        at = rng.randrange(n)
        length = rng.randrange(60, 400)
        level = rng.uniform(0.3, 1.0)
        for i in range(at, min(n, at + length)):
            gate[i] = max(gate[i], level * (1 - (i - at) / length))
    x = dsp.bandpass(dsp.noise(seconds, rng), centre, q, end)
    body = dsp.mul(x, dsp.envelope([(0, 0.25), (seconds * 0.2, 1.0), (seconds * 0.8, 0.7), (seconds, 0.0)], seconds))
    return [gain * (0.35 * b + v * g) for b, v, g in zip(body, x, gate)]


def paper_unfold():
    """A folded note opens: two crisp rustles."""
    rng = _rng("kami")
    x = _rustle(rng, 0.18, 3800, 1.0, 26)
    dsp.mix_into(x, _rustle(rng, 0.22, 3200, 1.0, 30, 0.9), 0.16)
    return dsp.shape_edges(x, 0.0005, 0.05)


def page_turn():
    """A page lifts and flaps over: a rising swish that ends in a soft slap."""
    rng = _rng("book")
    x = _rustle(rng, 0.38, 1400, 0.9, 30, 1.0, end=3600)
    swoosh = dsp.mul(dsp.bandpass(dsp.noise(0.38, rng), 900, 0.7, 2200),
                     dsp.envelope([(0, 0.4), (0.25, 1.0), (0.38, 0.0)], 0.38))
    dsp.mix_into(x, swoosh, 0.0, 0.8)
    flap = dsp.mul(dsp.lowpass(dsp.noise(0.06, rng), 1800), dsp.decay(0.06, 0.012))
    dsp.mix_into(x, flap, 0.33, 1.6)
    return dsp.shape_edges(x, 0.0005, 0.04)


def match_strike():
    """A match scrapes the box, flares, and settles to a quiet flame."""
    rng = _rng("fire")
    seconds = 0.95
    x = dsp.silence(seconds)
    scrape = dsp.highpass(dsp.noise(0.14, rng), 1800)
    grit = [rng.random() ** 3 for _ in scrape]
    grit = dsp.lowpass(grit, 900)
    scrape = dsp.mul(scrape, [g * 3 * e for g, e in zip(grit, dsp.envelope([(0, 1), (0.1, 1), (0.14, 0.2)], 0.14))])
    dsp.mix_into(x, scrape)
    flare = dsp.lowpass(dsp.bandpass(dsp.noise(0.8, rng), 700, 0.6), 2500)
    flare = dsp.mul(flare, dsp.envelope([(0, 0), (0.04, 1.0), (0.2, 0.55), (0.8, 0.0)], 0.8))
    dsp.mix_into(x, flare, 0.11, 1.3)
    for _ in range(14):  # crackles
        t = rng.uniform(0.16, 0.85)
        dsp.mix_into(x, _knock([(rng.uniform(2500, 5000), 1.0, 0.002)], 0.01, rng, 1.0, 0.3), t,
                     rng.uniform(0.06, 0.18))
    return dsp.shape_edges(x, 0.0005, 0.08)


def rag_wipe():
    """A cloth rubs the clock face back and forth, and the glass glints clean."""
    rng = _rng("yogore")
    x = dsp.silence(0.6)
    for k, (t, c) in enumerate(((0.0, 1500), (0.17, 1900), (0.33, 1600))):
        swish = dsp.mul(dsp.bandpass(dsp.noise(0.16, rng), c, 1.1, c * 1.4),
                        dsp.envelope([(0, 0.5), (0.06, 1.0), (0.16, 0.0)], 0.16))
        dsp.mix_into(x, swish, t, 1.0 - 0.15 * k)
    dsp.mix_into(x, bell(hz("E7"), 0.25, 0.4), 0.44, 0.12)
    return dsp.shape_edges(x, 0.0005, 0.05)


def water_pour():
    """Water poured into a dish: a gurgling stream of small rising bubbles."""
    rng = _rng("mizu")
    seconds = 1.7
    x = dsp.silence(seconds)
    stream = dsp.lowpass(dsp.bandpass(dsp.noise(seconds - 0.1, rng), 1100, 0.8), 3000)
    body = dsp.envelope([(0, 0.3), (0.05, 1.0), (1.2, 0.85), (seconds - 0.1, 0.0)], seconds - 0.1)
    dsp.mix_into(x, dsp.mul(stream, body), 0.0, 0.35)
    for _ in range(150):
        t = rng.uniform(0.0, 1.45)
        f0 = rng.uniform(500, 1500) * (1.0 - 0.25 * t / 1.45)  # the dish fills, pitch falls
        life = rng.uniform(0.02, 0.06)
        env = dsp.decay(life, life / 3, attack=0.002)
        dsp.mix_into(x, dsp.glide(f0, f0 * rng.uniform(1.3, 1.8), life, env), t, rng.uniform(0.15, 0.45))
    # The first drops land right on the tap.
    dsp.mix_into(x, dsp.glide(900, 1500, 0.04, dsp.decay(0.04, 0.015, 0.001)), 0.0, 0.5)
    return dsp.shape_edges(x, 0.0005, 0.15)


def stone_slide():
    """A heavy stone slab grinds across the floor and settles with a thud."""
    rng = _rng("isi")
    seconds = 0.8
    x = dsp.silence(seconds)
    grind = dsp.lowpass(dsp.lowpass(dsp.noise(0.62, rng), 700), 900)
    grit = dsp.lowpass([rng.random() ** 4 for _ in grind], 60)
    env = dsp.envelope([(0, 0.6), (0.05, 1.0), (0.5, 0.9), (0.62, 0.0)], 0.62)
    dsp.mix_into(x, [g * (0.4 + 6 * r) * e for g, r, e in zip(grind, grit, env)])
    scratch = dsp.mul(dsp.bandpass(dsp.noise(0.62, rng), 2400, 2.0), [r * e for r, e in zip(grit, env)])
    dsp.mix_into(x, scratch, 0.0, 2.0)
    thud = dsp.partials(1.0, 0.2, [(72, 1.0, 0.06), (150, 0.4, 0.03)], 0.002, 0.03)
    dsp.mix_into(x, thud, 0.6, 0.9)
    return dsp.shape_edges(x, 0.0005, 0.05)


def _creak(rng, seconds, rate0, rate1, body, gain=1.0):
    """Stick-slip friction: an irregular pulse train rung through a wooden body."""
    n = dsp.n_of(seconds)
    pulses = [0.0] * n
    t = 0.0
    while True:
        i = int(t * dsp.RATE)
        if i >= n:
            break
        pulses[i] = rng.uniform(0.6, 1.0)
        frac = i / n
        rate = rate0 + (rate1 - rate0) * math.sin(math.pi * frac * 0.9)
        t += (1.0 / rate) * rng.uniform(0.9, 1.1)
    a = dsp.bandpass(pulses, body, 6.0)
    b = dsp.bandpass(pulses, body * 2.3, 8.0)
    c = dsp.bandpass(pulses, body * 0.55, 5.0)
    env = dsp.envelope([(0, 0.5), (seconds * 0.15, 1.0), (seconds * 0.75, 0.8), (seconds, 0.0)], seconds)
    out = [(x + 0.6 * y + 0.5 * z) * e for x, y, z, e in zip(a, b, c, env)]
    # Rung single-sample pulses come out faint; level the creak so gain means its peak.
    return [gain * v for v in dsp.normalize(out, 0.0)]


def door_creak():
    """The heavy door swings: a long, low, wavering creak and a soft settle."""
    rng = _rng("gi")
    x = _creak(rng, 0.75, 55, 140, 520)
    # The latch lets go first, so the tap is heard at once.
    dsp.mix_into(x, _knock([(480, 1.0, 0.02), (170, 0.6, 0.03)], 0.07, rng), 0.0, 0.5)
    dsp.mix_into(x, dsp.partials(1.0, 0.2, [(85, 1.0, 0.05), (190, 0.4, 0.03)], 0.002, 0.03), 0.68, 0.25)
    return dsp.shape_edges(x, 0.0005, 0.05)


def hatch_creak():
    """A small wooden hatch: a short, higher creak."""
    rng = _rng("ki")
    x = _creak(rng, 0.38, 150, 280, 880)
    return dsp.shape_edges(x, 0.0005, 0.04)


def swing_open():
    """Something on a hinge unlatches and swings open: a click and a soft whoosh of air."""
    rng = _rng("open")
    x = _knock([(700, 1.0, 0.02), (1900, 0.35, 0.008), (230, 0.4, 0.03)], 0.08, rng)
    whoosh = dsp.mul(dsp.bandpass(dsp.noise(0.4, rng), 500, 0.8, 1300),
                     dsp.envelope([(0, 0.0), (0.15, 1.0), (0.4, 0.0)], 0.4))
    dsp.mix_into(x, whoosh, 0.02, 0.9)
    return dsp.shape_edges(x, 0.0005, 0.05)


def last_unlock():
    """The front door's heavy lock turns, then a rising little fanfare rings out."""
    rng = _rng("lastunlock")
    x = _metal_clack(rng, 1400, 0.16, 1.0)
    dsp.mix_into(x, _metal_clack(rng, 1100, 0.2, 1.0), 0.09)
    notes = [("C5", 0.0, 0.22), ("E5", 0.16, 0.22), ("G5", 0.32, 0.22), ("C6", 0.48, 1.4)]
    base = 0.28
    for name, t, d in notes:
        dsp.mix_into(x, horn(hz(name), d, vib=0.004 if d > 1 else 0.0), base + t, 0.5)
    for name in ("E5", "G5"):
        dsp.mix_into(x, horn(hz(name), 1.4 - 0.2, 0.003), base + 0.64, 0.25)
    dsp.mix_into(x, horn(hz("C4"), 1.2, 0.003), base + 0.64, 0.3)
    for k, name in enumerate(("C7", "G6", "E7", "C7")):
        dsp.mix_into(x, bell(hz(name), 0.9, 0.7), base + 0.5 + 0.11 * k, 0.12)
    return dsp.shape_edges(x, 0.0005, 0.25)


def locked_rattle():
    """A locked door or lid tried: its latch knocks against the keeper a few times and holds."""
    rng = _rng("rattle")
    x = dsp.silence(0.2)
    for at, f, gain in ((0.0, 1900.0, 1.0), (0.05, 1700.0, 0.75), (0.1, 2000.0, 0.55)):
        dsp.mix_into(x, _metal_clack(rng, f, 0.08, gain), at)
    dsp.mix_into(x, _knock([(170, 1.0, 0.04), (410, 0.4, 0.02)], 0.12, rng), 0.0, 0.8)
    return x


def _phrase(notes, beat, voice=music_box, tail=1.0):
    """Notes are (name, start beat, length in beats)."""
    end = max(s + l for _, s, l in notes) * beat + tail
    x = dsp.silence(end)
    for name, s, l in notes:
        dsp.mix_into(x, voice(hz(name), max(0.5, l * beat + 0.6)), s * beat)
    return x


def game_start():
    """New game: the theme's opening rises and opens onto a warm held chord as the screen fades."""
    beat = 0.3
    x = _phrase([("C5", 0, 1), ("F5", 1, 1), ("A5", 2, 1), ("C6", 3, 1.5), ("A5", 4.5, 0.5),
                 ("F6", 5, 3)], beat, tail=1.2)
    for name in ("F3", "C4", "A4"):
        dsp.mix_into(x, felt_keys(hz(name), 2.2), 5 * beat, 0.35)
    for name in ("F4", "A4", "C5"):
        dsp.mix_into(x, pad(hz(name), 2.0), 4 * beat, 0.12)
    return dsp.shape_edges(x, 0.0005, 0.3)


def logo_jingle():
    """A tap on the logo: the first phrase of the theme on the music box."""
    x = _phrase(THEME_OPENING, 0.5 * 0.8, tail=0.5)
    dsp.mix_into(x, felt_keys(hz("F3"), 1.4), 0.0, 0.35)
    dsp.mix_into(x, felt_keys(hz("C4"), 1.2), 0.4, 0.25)
    return dsp.shape_edges(x, 0.0005, 0.3)
