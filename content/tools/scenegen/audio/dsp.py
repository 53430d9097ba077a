"""Small sample-list toolkit for the generated sounds: oscillators, noise, filters, envelopes, WAV."""
import array
import cmath
import io
import math
import wave

RATE = 22050


def n_of(seconds):
    return max(0, int(round(seconds * RATE)))


def silence(seconds):
    return [0.0] * n_of(seconds)


def mix_into(buf, src, at=0.0, gain=1.0, wrap=False):
    """Adds src to buf starting at `at` seconds; grows buf, or wraps round it for loops."""
    start = n_of(at)
    if wrap:
        size = len(buf)
        pos = start % size
        i = 0
        while i < len(src):
            take = min(len(src) - i, size - pos)
            buf[pos:pos + take] = [a + gain * b for a, b in zip(buf[pos:pos + take], src[i:i + take])]
            i += take
            pos = 0
        return buf
    end = start + len(src)
    if end > len(buf):
        buf.extend([0.0] * (end - len(buf)))
    buf[start:end] = [a + gain * b for a, b in zip(buf[start:end], src)]
    return buf


def partials(freq, seconds, parts, attack=0.002, release=0.02):
    """Sum of decaying sines: parts are (ratio, amplitude, decay seconds); a rotating phasor per
    partial keeps this to one complex multiply a sample."""
    n = n_of(seconds)
    out = [0.0] * n
    for ratio, amp, tau in parts:
        f = freq * ratio
        if f >= RATE / 2 or amp == 0:
            continue
        step = cmath.exp(complex(-1.0 / (tau * RATE), 2 * math.pi * f / RATE))
        z = complex(amp, 0.0)
        col = []
        append = col.append
        for _ in range(n):
            append(z.imag)
            z *= step
        out = [a + b for a, b in zip(out, col)]
    return shape_edges(out, attack, release)


def shape_edges(x, attack=0.002, release=0.02):
    """Linear fade in and out so no clip starts or ends on a step."""
    n = len(x)
    a = min(n, n_of(attack))
    r = min(n, n_of(release))
    for i in range(a):
        x[i] *= i / a
    for i in range(r):
        x[n - 1 - i] *= i / r
    return x


def glide(f0, f1, seconds, amp_env, harmonics=((1, 1.0),), curve=1.0):
    """Sine voice whose pitch moves from f0 to f1 (exponentially) under amp_env (list)."""
    n = n_of(seconds)
    out = [0.0] * n
    phase = 0.0
    ratio = f1 / f0
    for i in range(n):
        t = (i / n) ** curve
        f = f0 * ratio ** t
        phase += 2 * math.pi * f / RATE
        s = 0.0
        for h, a in harmonics:
            s += a * math.sin(h * phase)
        out[i] = s * amp_env[i] if i < len(amp_env) else 0.0
    return out


def noise(seconds, rng):
    u = rng.uniform
    return [u(-1.0, 1.0) for _ in range(n_of(seconds))]


def envelope(points, seconds):
    """Piecewise-linear envelope through (time, level) points."""
    n = n_of(seconds)
    out = [0.0] * n
    pts = sorted(points)
    for (t0, v0), (t1, v1) in zip(pts, pts[1:]):
        i0, i1 = n_of(t0), min(n, n_of(t1))
        span = max(1, i1 - i0)
        for i in range(i0, i1):
            out[i] = v0 + (v1 - v0) * (i - i0) / span
    last_t, last_v = pts[-1]
    for i in range(min(n, n_of(last_t)), n):
        out[i] = last_v
    return out


def decay(seconds, tau, attack=0.001):
    n = n_of(seconds)
    k = math.exp(-1.0 / (tau * RATE))
    a = max(1, n_of(attack))
    out = [0.0] * n
    v = 1.0
    for i in range(n):
        out[i] = v * min(1.0, (i + 1) / a)
        v *= k
    return out


def mul(x, env):
    return [a * b for a, b in zip(x, env)]


def lowpass(x, cutoff):
    k = 1.0 - math.exp(-2 * math.pi * cutoff / RATE)
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += k * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def bandpass(x, centre, q, centre_end=None):
    """Resonant band-pass (RBJ biquad, constant peak gain); the centre may sweep linearly."""
    n = len(x)
    out = [0.0] * n
    x1 = x2 = y1 = y2 = 0.0
    block = 32
    for b0i in range(0, n, block):
        c = centre if centre_end is None else centre + (centre_end - centre) * b0i / max(1, n)
        w = 2 * math.pi * min(c, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2 * q)
        a0 = 1 + alpha
        b0, b2 = alpha / a0, -alpha / a0
        a1, a2 = -2 * math.cos(w) / a0, (1 - alpha) / a0
        for i in range(b0i, min(n, b0i + block)):
            v = x[i]
            y = b0 * v + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1 = x1, v
            y2, y1 = y1, y
            out[i] = y
    return out


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def normalize(x, peak_db):
    p = peak(x)
    if p == 0:
        return x
    g = 10 ** (peak_db / 20) / p
    return [v * g for v in x]


def to_wav(x):
    full = 32767
    pcm = array.array("h", (int(round(max(-1.0, min(1.0, v)) * full)) for v in x))
    if pcm.itemsize != 2:
        raise RuntimeError("16-bit samples need a 2-byte array type")
    if array.array("h", [1]).tobytes()[0] != 1:
        pcm.byteswap()
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    return buf.getvalue()
