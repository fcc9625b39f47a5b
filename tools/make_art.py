#!/usr/bin/env python3
"""Draws the puzzle game's generated art: the settings icons of the sprite atlas
"NewSetting", each with its sprite sidecar.

    python3 tools/make_art.py [--out ROOT]

ROOT is the game's asset folder (content/puzzle/assets by default). The files are
the same bytes on every run: fixed sizes and colours, integer-only drawing, and
PNG image data in stored (uncompressed) deflate blocks, so no compressor version
changes a byte.
"""
import argparse
import os
import struct
import sys
import zlib

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_ROOT = os.path.join(REPO, "content", "puzzle", "assets")

# ----- PNG -----


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _stored_zlib(data):
    """A zlib stream of stored deflate blocks (at most 65535 bytes each)."""
    out = bytearray(b"\x78\x01")
    pos = 0
    while True:
        block = data[pos:pos + 65535]
        pos += len(block)
        final = 1 if pos >= len(data) else 0
        out += struct.pack("<BHH", final, len(block), len(block) ^ 0xFFFF) + block
        if final:
            break
    out += struct.pack(">I", zlib.adler32(data) & 0xFFFFFFFF)
    return bytes(out)


def png_rgba(width, height, pixels):
    """pixels: rows from the top, each a list of (r, g, b, a)."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr) + _chunk(b"IDAT", _stored_zlib(bytes(raw))) +
            _chunk(b"IEND", b""))


# ----- Icons -----
# Shapes are tests on a point in 1/256 pixel units (integers, y down); every pixel
# is sampled 4 x 4 times and the topmost shape of each sample gives its colour.

SIZE = 64
UNIT = 256
SAMPLES = 4

ON = (76, 175, 80)       # green
OFF = (144, 144, 144)    # grey
SLASH = (229, 57, 53)    # red
SCREEN = (255, 255, 255)


def px(v):
    return int(v * UNIT)


def rounded_rect(x0, y0, x1, y1, radius):
    x0, y0, x1, y1, r = px(x0), px(y0), px(x1), px(y1), px(radius)

    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def ring_arc(cx, cy, inner, outer, side, spread):
    """The part of a ring on one side (+1 right, -1 left) within |dy| <= spread * |dx|."""
    cx, cy, inner, outer = px(cx), px(cy), px(inner), px(outer)
    num, den = spread

    def inside(x, y):
        dx, dy = (x - cx) * side, y - cy
        d2 = dx * dx + dy * dy
        return dx > 0 and inner * inner <= d2 <= outer * outer and abs(dy) * den <= dx * num
    return inside


def polygon(points):
    """A convex polygon, points clockwise on screen (y down)."""
    pts = [(px(x), px(y)) for x, y in points]

    def inside(x, y):
        for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
            if (bx - ax) * (y - ay) - (by - ay) * (x - ax) < 0:
                return False
        return True
    return inside


def thick_line(x0, y0, x1, y1, half_width):
    """A segment of that half width with round ends."""
    ax, ay, bx, by, w = px(x0), px(y0), px(x1), px(y1), px(half_width)
    vx, vy = bx - ax, by - ay
    length2 = vx * vx + vy * vy

    def inside(x, y):
        t_num = (x - ax) * vx + (y - ay) * vy
        t_num = min(max(t_num, 0), length2)
        # nearest point a + v * t_num / length2, compared in length2 units
        dx = (x - ax) * length2 - vx * t_num
        dy = (y - ay) * length2 - vy * t_num
        return dx * dx + dy * dy <= (w * length2) ** 2
    return inside


def render(layers):
    rows = []
    step = UNIT // SAMPLES
    for py in range(SIZE):
        row = []
        for pxl in range(SIZE):
            sr = sg = sb = sa = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = pxl * UNIT + sx * step + step // 2
                    y = py * UNIT + sy * step + step // 2
                    for test, colour in reversed(layers):
                        if test(x, y):
                            sr += colour[0]
                            sg += colour[1]
                            sb += colour[2]
                            sa += 1
                            break
            if sa == 0:
                row.append((0, 0, 0, 0))
            else:
                n = SAMPLES * SAMPLES
                row.append(((sr + sa // 2) // sa, (sg + sa // 2) // sa, (sb + sa // 2) // sa, (sa * 255 + n // 2) // n))
        rows.append(row)
    return png_rgba(SIZE, SIZE, rows)


def phone(colour, waves):
    layers = [(rounded_rect(22, 10, 42, 54, 4), colour), (rounded_rect(25, 15, 39, 45, 1), SCREEN),
              (rounded_rect(30, 47, 34, 51, 2), SCREEN)]
    if waves:
        for side in (1, -1):
            layers.append((ring_arc(32, 32, 13, 16, side, (1, 1)), colour))
            layers.append((ring_arc(32, 32, 19, 22, side, (1, 1)), colour))
    return layers


def speaker(colour, waves):
    layers = [(rounded_rect(10, 24, 22, 40, 2), colour),
              (polygon([(18, 24), (32, 12), (32, 52), (18, 40)]), colour)]
    if waves:
        layers.append((ring_arc(30, 32, 8, 12, 1, (1, 1)), colour))
        layers.append((ring_arc(30, 32, 16, 20, 1, (1, 1)), colour))
    return layers


def crossed(layers):
    return layers + [(thick_line(12, 12, 52, 52, 3), SLASH)]


ICONS = {
    "icon_zhendongkai": phone(ON, True),
    "icon_zhendongguan": crossed(phone(OFF, False)),
    "icon_shengyinkai": speaker(ON, True),
    "icon_shengyinguan": crossed(speaker(OFF, False)),
}

ATLAS = os.path.join("UIAtlas", "NewSetting.spriteatlas")
SIDECAR = '{"rect": [0, 0, %d, %d], "pivot": [0.5, 0.5], "pixelsPerUnit": 100}\n' % (SIZE, SIZE)


# ----- Output -----


def write(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return rel


def make_icons(root):
    written = []
    for name in sorted(ICONS):
        written.append(write(root, os.path.join(ATLAS, name + ".png"), render(ICONS[name])))
        written.append(write(root, os.path.join(ATLAS, name + ".png.meta"), SIDECAR.encode("ascii")))
    return written


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the puzzle game's generated art.")
    parser.add_argument("--out", default=DEFAULT_ROOT, help="the game's asset folder (default: %(default)s)")
    args = parser.parse_args(argv)
    written = make_icons(args.out)
    for rel in written:
        print(rel.replace(os.sep, "/"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
