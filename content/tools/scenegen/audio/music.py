"""The background waltz: a music-box tune over felt-key chords, rendered as a seamless loop."""
from . import dsp
from .instruments import felt_keys, hz, music_box, pad, soft_bass

BEAT = 0.5  # seconds; 3/4 at 120 beats a minute
BAR = 3 * BEAT

# (root for the bass, chord tones for the off-beats) for each of the 16 bars.
CHORDS = [
    ("F2", "A3 C4 F4"), ("A2", "A3 C4 E4"), ("Bb2", "Bb3 D4 F4"), ("C3", "G3 C4 E4"),
    ("F2", "A3 C4 F4"), ("D3", "A3 D4 F4"), ("G2", "Bb3 D4 G4"), ("C3", "G3 C4 E4"),
    ("Bb2", "Bb3 D4 F4"), ("C3", "G3 C4 E4"), ("A2", "A3 C4 E4"), ("D3", "A3 D4 F4"),
    ("G2", "Bb3 D4 G4"), ("C3", "G3 Bb3 E4"), ("F2", "A3 C4 F4"), ("C3", "G3 Bb3 E4"),
]

# The tune, bar by bar, as (note, beats); each bar holds three beats.
TUNE = [
    [("C6", 1.5), ("A5", 0.5), ("F5", 1)], [("E5", 2), ("A5", 1)],
    [("D6", 1.5), ("C6", 0.5), ("Bb5", 1)], [("A5", 1), ("G5", 2)],
    [("C6", 1.5), ("A5", 0.5), ("F5", 1)], [("F5", 1), ("A5", 1), ("D6", 1)],
    [("D6", 1), ("C6", 1), ("Bb5", 1)], [("G5", 3)],
    [("F5", 1), ("Bb5", 1), ("D6", 1)], [("E6", 2), ("C6", 1)],
    [("C6", 1), ("A5", 1), ("E5", 1)], [("F5", 2), ("A5", 1)],
    [("Bb5", 1.5), ("A5", 0.5), ("G5", 1)], [("E5", 1), ("G5", 1), ("Bb5", 1)],
    [("A5", 3)], [("G5", 1.5), ("A5", 0.5), ("Bb5", 1)],
]


def _notes(bars):
    out, beat = [], 0.0
    for bar in bars:
        if abs(sum(l for _, l in bar) - 3) > 1e-9:
            raise ValueError(f"tune bar {bar} does not fill three beats")
        for name, length in bar:
            out.append((name, beat, length))
            beat += length
    return out


THEME_OPENING = _notes(TUNE[:2])


def _room(dry, taps=((0.037, 0.32), (0.053, 0.27), (0.079, 0.22), (0.113, 0.17), (0.149, 0.13),
                     (0.197, 0.1), (0.263, 0.07), (0.331, 0.05))):
    """A soft room: delayed copies read round the loop, so the tail of the end lands on the start."""
    size = len(dry)
    wet = [0.0] * size
    for delay, gain in taps:
        d = dsp.n_of(delay)
        shifted = dry[-d:] + dry[:-d]
        wet = [w + gain * s for w, s in zip(wet, shifted)]
    # Filter the loop twice and keep the second pass, so the filter state at the start is the
    # state the end leaves behind.
    darker = dsp.lowpass(wet + wet, 2500)[size:]
    return [a + 0.6 * b for a, b in zip(dry, darker)]


def bgm():
    size = dsp.n_of(len(CHORDS) * BAR)
    buf = [0.0] * size
    for i, (root, chord) in enumerate(CHORDS):
        t = i * BAR
        dsp.mix_into(buf, soft_bass(hz(root), BAR), t, 0.55, wrap=True)
        for name in chord.split():
            f = hz(name)
            for beat in (1, 2):
                dsp.mix_into(buf, felt_keys(f, 0.55), t + beat * BEAT, 0.16 if beat == 1 else 0.12, wrap=True)
            dsp.mix_into(buf, pad(f, BAR + 0.9), t - 0.3, 0.05, wrap=True)
    for name, start, length in _notes(TUNE):
        dsp.mix_into(buf, music_box(hz(name), max(0.9, length * BEAT + 0.9)), start * BEAT, 0.42, wrap=True)
    return _room(buf)
