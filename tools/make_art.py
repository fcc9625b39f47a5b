#!/usr/bin/env python3
"""Draws the puzzle game's generated art: the settings icons of the sprite atlas
"NewSetting", each with its sprite sidecar, and a sound at the ResPath of every row
of the audio table (Data/Config/AudioConfig.json).

    python3 tools/make_art.py [--out ROOT]

ROOT is the game's asset folder (content/puzzle/assets by default); the audio table
is always read from there in this repository. The files are the same bytes on every
run: fixed sizes, colours and notes, integer-only drawing, sounds from exact IEEE
arithmetic (no library sine), and PNG image data in stored (uncompressed) deflate
blocks, so no compressor version changes a byte.
"""
import argparse
import json
import os
import struct
import sys
import wave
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


# ----- Sounds -----
# Mono, 16-bit, 22050 Hz. Tones use a polynomial sine of a phase in turns.

RATE = 22050
TAU = 6.283185307179586
HALF_PI = 1.5707963267948966


def sine(turns):
    """sin(2 pi turns) from + - * / only (Taylor to x^9 on [-pi/2, pi/2])."""
    turns -= int(turns)
    if turns < 0:
        turns += 1.0
    if turns >= 0.5:
        turns -= 1.0          # now in [-0.5, 0.5)
    x = turns * TAU
    if x > HALF_PI:
        x = TAU / 2 - x
    elif x < -HALF_PI:
        x = -TAU / 2 - x
    x2 = x * x
    return x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72))))


def tone(n, freq):
    """A whole-number frequency at sample n, its phase exact."""
    return sine((n * freq % RATE) / RATE)


def envelope(i, length, attack, power):
    """A linear rise over attack samples, then (1 - t) ** power down to 0 at length."""
    if i < attack:
        return i / attack
    t = (i - attack) / (length - attack)
    return (1.0 - t) ** power


class Noise:
    """A fixed linear congruential sequence in [-1, 1)."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x40000000 - 1.0


def samples(seconds):
    return int(RATE * seconds)


def click():
    n = samples(0.08)
    noise = Noise(1001)
    out = []
    for i in range(n):
        e = envelope(i, n, 22, 4)
        burst = noise.next() * envelope(i, 110, 2, 2) if i < 110 else 0.0
        out.append(0.6 * e * tone(i, 1800) + 0.3 * burst)
    return out


def pop():
    n = samples(0.15)
    out = []
    phase = 0.0
    for i in range(n):
        freq = 1200.0 - 800.0 * i / n
        phase += freq / RATE
        phase -= int(phase)
        out.append(0.7 * envelope(i, n, 44, 2) * sine(phase))
    return out


def place():
    n = samples(0.12)
    noise = Noise(1003)
    out = []
    for i in range(n):
        e = envelope(i, n, 44, 3)
        thump = 0.6 * tone(i, 180) + 0.25 * tone(i, 360)
        tap = noise.next() * envelope(i, 220, 4, 2) if i < 220 else 0.0
        out.append(e * thump + 0.2 * tap)
    return out


def win():
    note = samples(0.2)
    out = []
    for freq in (523, 659, 784, 1047):
        for i in range(note):
            e = envelope(i, note, 110, 2)
            out.append(0.55 * e * (tone(i, freq) + 0.3 * tone(i, 2 * freq)) / 1.3)
    return out


def bgm():
    """Two seconds in four beats, each silent at both ends: it loops without a click."""
    beat = samples(0.5)
    chords = ((131, 262, 330, 392), (110, 220, 262, 330), (87, 175, 220, 262), (98, 196, 247, 294))
    out = []
    for b, (bass, *chord) in enumerate(chords):
        for i in range(beat):
            n = b * beat + i
            e = envelope(i, beat, 220, 2)
            pad = sum(tone(n, f) for f in chord) / len(chord)
            out.append(0.3 * e * (0.6 * tone(n, bass) + 0.4 * pad))
    return out


SOUNDS = {"Click.wav": click, "Pop.wav": pop, "Place.wav": place, "Win.wav": win, "Bgm.wav": bgm}


def wav_bytes(values):
    frames = bytearray()
    for v in values:
        s = int(round(v * 32767))
        frames += struct.pack("<h", max(-32768, min(32767, s)))
    return bytes(frames)


def sound_paths(config):
    """The ResPath of every row of the audio table, each once, in row order."""
    with open(config, encoding="utf-8") as f:
        rows = json.load(f)
    paths = []
    for row in rows:
        path = row.get("ResPath") if isinstance(row, dict) else None
        parts = path.split("/") if isinstance(path, str) else []
        if not parts or any(p in ("", ".", "..") for p in parts) or "\\" in path:
            raise SystemExit("make_art: %s: a row without a plain relative ResPath: %r" % (config, row))
        if parts[-1] not in SOUNDS:
            raise SystemExit("make_art: %s: no sound is drawn for %s" % (config, path))
        if path not in paths:
            paths.append(path)
    return paths


def make_sounds(root, config):
    written = []
    for path in sound_paths(config):
        full = os.path.join(root, *path.split("/"))
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with wave.open(full, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(wav_bytes(SOUNDS[path.split("/")[-1]]()))
        written.append(os.path.join(*path.split("/")))
    return written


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
    written += make_sounds(args.out, os.path.join(DEFAULT_ROOT, "Data", "Config", "AudioConfig.json"))
    for rel in written:
        print(rel.replace(os.sep, "/"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
