"""The shipped home-screen icons: every size is the largest one scaled down, row by row, so a row
drawn wrong (a stripe across the icon, a seam) fails here before a player installs it."""
import os
import struct
import unittest
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ICONS = os.path.join(ROOT, "content", "icons")

# (icon, the 512 px icon of the same shape)
PAIRS = [("icon-192.png", "icon-512.png"), ("apple-touch-icon.png", "icon-maskable-512.png")]
# Mean difference per channel over one row, out of 255: scaling blurs edges a little, a stripe
# repaints the whole row.
ROW_LIMIT = 6.0


def read_png(path):
    """(size, rows of RGBA bytes) of an 8-bit RGBA PNG, unfiltered."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if (depth, colour) != (8, 6):
                raise ValueError(f"{path}: expected 8-bit RGBA")
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride, rows, prev = 4 * width, [], bytearray(4 * width)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def weights(src, dst):
    """For each destination pixel, the source pixels it covers and how much of each."""
    scale = src / dst
    out = []
    for d in range(dst):
        lo, hi = d * scale, (d + 1) * scale
        out.append([(s, min(hi, s + 1) - max(lo, s)) for s in range(int(lo), min(src, int(hi) + 1))
                    if min(hi, s + 1) > max(lo, s)])
    return out


def scaled_down(size, rows, dst):
    """The picture averaged over boxes down to dst x dst, with colour weighted by opacity."""
    wx = weights(size, dst)
    horizontal = []
    for row in rows:
        line = []
        for taps in wx:
            acc = [0.0] * 4
            for s, w in taps:
                alpha = row[4 * s + 3] * w
                for k in range(3):
                    acc[k] += row[4 * s + k] * alpha
                acc[3] += alpha
            line.append(acc)
        horizontal.append(line)
    out = []
    for taps in wx:
        line = []
        for x in range(dst):
            acc = [0.0] * 4
            for s, w in taps:
                for k in range(4):
                    acc[k] += horizontal[s][x][k] * w
            area = sum(w for _, w in taps) * sum(w for _, w in wx[x])
            alpha = acc[3]
            line.append([acc[k] / alpha if alpha else 0.0 for k in range(3)] + [alpha / area])
        out.append(line)
    return out


def row_differences(icon, reference):
    """Mean difference per channel of each row of `icon` from `reference` scaled to its size."""
    width, height, rows = read_png(icon)
    rsize, _, rrows = read_png(reference)
    want = scaled_down(rsize, rrows, width)
    out = []
    for y in range(height):
        total = 0.0
        for x in range(width):
            px = rows[y][4 * x:4 * x + 4]
            total += sum(abs(px[k] - want[y][x][k]) for k in range(4))
        out.append(total / (4 * width))
    return out


class Icons(unittest.TestCase):
    def test_every_size_is_the_largest_scaled_down(self):
        for icon, reference in PAIRS:
            with self.subTest(icon):
                diffs = row_differences(os.path.join(ICONS, icon), os.path.join(ICONS, reference))
                bad = [(y, round(d, 1)) for y, d in enumerate(diffs) if d > ROW_LIMIT]
                self.assertEqual(bad, [], f"{icon}: rows (row, mean difference) unlike {reference}")

    def test_a_striped_row_is_caught(self):
        # The check itself: the same icon with one row painted over across its width fails it.
        import tempfile
        width, height, rows = read_png(os.path.join(ICONS, "icon-192.png"))
        rows[49] = bytearray(bytes((201, 139, 78, 255)) * width)
        raw = b"".join(b"\x00" + bytes(r) for r in rows)

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "striped.png")
            with open(path, "wb") as f:
                f.write(png)
            diffs = row_differences(path, os.path.join(ICONS, "icon-512.png"))
        self.assertEqual([y for y, v in enumerate(diffs) if v > ROW_LIMIT], [49])


if __name__ == "__main__":
    unittest.main()
