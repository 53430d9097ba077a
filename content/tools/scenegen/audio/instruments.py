"""Tuned voices shared by the music and the jingles: music box, felt keys, soft bass, pad, bell, horn."""
import math
import re

from . import dsp

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def hz(name):
    """'A4' -> 440.0; accepts sharps ('F#5') and flats ('Bb3')."""
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not m:
        raise ValueError(f"bad note name {name!r}")
    semis = NAMES[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)] + 12 * (int(m.group(3)) + 1)
    return 440.0 * 2 ** ((semis - 69) / 12)


_cache = {}


def _cached(kind, f, seconds, make):
    key = (kind, round(f, 3), round(seconds, 4))
    if key not in _cache:
        _cache[key] = make()
    return _cache[key]


def music_box(f, seconds=1.6):
    """Plucked comb tine: bright strike that settles to a round tone."""
    return _cached("box", f, seconds, lambda: dsp.partials(f, seconds, [
        (1.0, 1.0, 0.55), (2.0, 0.28, 0.22), (3.0, 0.07, 0.12), (5.93, 0.05, 0.04), (8.1, 0.02, 0.02),
    ], attack=0.0015, release=0.25))


def felt_keys(f, seconds=0.6):
    """Soft felted piano-ish chord tone for the off-beats."""
    return _cached("keys", f, seconds, lambda: dsp.partials(f, seconds, [
        (1.0, 1.0, 0.35), (2.0, 0.22, 0.18), (3.0, 0.06, 0.1), (4.0, 0.02, 0.06),
    ], attack=0.006, release=0.15))


def soft_bass(f, seconds=1.4):
    return _cached("bass", f, seconds, lambda: dsp.partials(f, seconds, [
        (1.0, 1.0, 0.7), (2.0, 0.3, 0.3), (3.0, 0.08, 0.15),
    ], attack=0.008, release=0.3))


def pad(f, seconds):
    """Slow, breathy sustained tone: two slightly detuned sines under a swell."""
    def make():
        env = dsp.envelope([(0, 0), (seconds * 0.35, 1.0), (seconds * 0.7, 0.8), (seconds, 0.0)], seconds)
        a = dsp.partials(f, seconds, [(1.0, 1.0, 1e6), (2.0, 0.12, 1e6)], 0.0, 0.0)
        b = dsp.partials(f * 1.004, seconds, [(1.0, 0.8, 1e6)], 0.0, 0.0)
        return dsp.mul([x + y for x, y in zip(a, b)], env)
    return _cached("pad", f, seconds, make)


def bell(f, seconds=1.2, bright=1.0):
    """Small hand-bell: slightly stretched partials, long shimmering decay."""
    return _cached(f"bell{bright}", f, seconds, lambda: dsp.partials(f, seconds, [
        (1.0, 1.0, seconds * 0.45), (2.01, 0.45 * bright, seconds * 0.22), (3.02, 0.2 * bright, seconds * 0.12),
        (4.23, 0.12 * bright, seconds * 0.08), (6.1, 0.05 * bright, 0.05),
    ], attack=0.001, release=min(0.2, seconds * 0.3)))


def horn(f, seconds, vib=0.0):
    """Warm brass: harmonics that open up after the attack, a breath of vibrato."""
    n = dsp.n_of(seconds)
    env = dsp.envelope([(0, 0), (0.025, 1.0), (0.12, 0.8), (seconds - 0.12, 0.7), (seconds, 0.0)], seconds)
    bright = dsp.envelope([(0, 0.2), (0.05, 1.0), (seconds, 0.6)], seconds)
    out = [0.0] * n
    phase = 0.0
    amps = (1.0, 0.55, 0.35, 0.2, 0.1, 0.05)
    for i in range(n):
        t = i / dsp.RATE
        phase += 2 * math.pi * f * (1 + vib * math.sin(2 * math.pi * 5.5 * t) * min(1.0, t * 4)) / dsp.RATE
        b = bright[i]
        s = math.sin(phase)
        for k in range(1, len(amps)):
            s += amps[k] * (b ** k) * math.sin((k + 1) * phase)
        out[i] = s * env[i]
    return out
