#!/usr/bin/env python3
"""Draws the puzzle game's level pictures and cuts each into a level: its object
template with the pieces, their slots and bubbles, the meshes and materials they
use and the picture itself, one folder per level that packs as one bundle; the
rows of the level table; the level bundles of the build description.

    python3 tools/make_levels.py [--out ROOT] [--check] [--levels N] [--seed S]

--out ROOT   the game's folder (content/puzzle by default): writes
             ROOT/assets/Prefabs/Level<n>.prefab/ for n = 1..N,
             ROOT/assets/Data/Config/LevelConfig.json and the level lines of
             ROOT/build.json (read from ROOT, else from this repository). Level
             folders above N and files in a level folder that the script does not
             write are removed.
--check      writes nothing: generates the files in memory and compares each
             byte for byte with ROOT's (stale level files count too); exit
             status 1 with one line per difference when they differ (the build
             runs this before it packs the committed files).
--levels N   how many levels (default 4; 1 to 99). Piece counts cycle 3, 4, 5,
             6, 7, 8; from the third level on one piece has two parts.
--seed S     a whole number that varies the pictures' details, the cuts, the
             bubbles and the start positions (default 1103).

A level folder "Prefabs/Level<n>.prefab" holds (asset paths
"assets/prefabs/level<n>.prefab/<file>", as the template and materials name them):
  Level<n>.prefab        the template (the first file by name: the bundle's main object)
  picture.png            256 x 256 RGBA picture of the board
  picture.mat            the pieces' material (the picture as "_MainTex")
  slot.mat               the slots' material, white "_Color"
  bubble.mat, bubble.mesh  the bubbles' material and their shared dome
  krev_pt<k>.mesh, krev_pt<k>_<j>.mesh  each part's shape, also its slot's
World units: the camera looks along +z from z -10 at a 10.8 x 23.4 view centred
at 0; the board (the picture) spans x -3.6..3.6, y 2.2..9.4 at z 0. A part's mesh
covers its slot (the same mesh) when the piece is at (0, 0, 0); the piece's local
position is its start, below the board, apart from the other pieces. Slots lie
behind at z 0.5. A piece with a mesh collider is its own only part; otherwise its
children are its parts, each with one. Every child of a part is a bubble: the dome
(radius 0.3, its cap toward local +z as the dent expects, turned half round y so
that the cap faces the camera) with a disabled sphere collider and a disabled
MeshAnima, or for a few (plain bubbles) with neither.

The files are the same bytes on every run: integer and IEEE + - * / sqrt
arithmetic only (no library sine), exact rational cuts, a fixed linear
congruential sequence, and PNG data in stored deflate blocks (make_art.py's writer).
"""
import argparse
import json
import math
import os
import re
import shutil
import sys
from fractions import Fraction

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import png_rgba  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_ROOT = os.path.join(REPO, "content", "puzzle")
DEFAULT_LEVELS = 4
DEFAULT_SEED = 1103

PIECE = "krev_pt"
SLOT = "krev_bj"
BUBBLE = "krev_pp"

# ----- World layout -----

BOARD_X0, BOARD_Y0, BOARD_SIZE = Fraction(-18, 5), Fraction(11, 5), Fraction(36, 5)   # -3.6, 2.2, 7.2
SCATTER = (-5.1, -11.3, 5.1, 1.6)   # x0, y0, x1, y1 where pieces start
SLOT_Z = 0.5
BUBBLE_RADIUS = 0.3
BUBBLE_SPACING = 0.9
BUBBLE_MARGIN = 0.05
PLAIN_EVERY = 9
PIECE_COUNTS = (3, 4, 5, 6, 7, 8)

# ----- Numbers -----


class Lcg:
    """A fixed linear congruential sequence."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state

    def below(self, n):
        return (self.next() >> 8) % n

    def unit(self):
        """In [0, 1)."""
        return (self.next() >> 7) / float(1 << 24)

    def between(self, a, b):
        return a + (b - a) * self.unit()


def num(x, places=4):
    """A plain JSON number: rounded, whole values without a fraction, no -0."""
    v = round(float(x), places) + 0.0
    return int(v) if v == int(v) else v


def jnum(x, places=4):
    return json.dumps(num(x, places))


def vec(values, places=4):
    return "[" + ",".join(jnum(v, places) for v in values) + "]"


# cos of 0, 15, ..., 90 degrees from square roots only.
_S2, _S3, _S6 = 2 ** 0.5, 3 ** 0.5, 6 ** 0.5
COS15 = (1.0, (_S6 + _S2) / 4, _S3 / 2, _S2 / 2, 0.5, (_S6 - _S2) / 4, 0.0)


def cos_deg(d):
    """cos of a multiple of 15 degrees."""
    d %= 360
    if d <= 90:
        return COS15[d // 15]
    if d <= 180:
        return -COS15[(180 - d) // 15]
    if d <= 270:
        return -COS15[(d - 180) // 15]
    return COS15[(360 - d) // 15]


def sin_deg(d):
    return cos_deg(90 - d)


# ----- Pictures -----
# A picture is a list of layers (shape, colour), painted in order on a 256 x 256
# image, pixel coordinates with y down; each pixel averages 2 x 2 samples.

SIZE = 256
SS = 2


def rect(x0, y0, x1, y1):
    return ("rect", x0, y0, x1, y1)


def circle(cx, cy, r):
    return ("circle", cx, cy, r)


def poly(*points):
    return ("poly", points)


def _span(shape, y):
    """The covered x interval [a, b] of a shape on the sample row at height y, or None."""
    kind = shape[0]
    if kind == "rect":
        _, x0, y0, x1, y1 = shape
        return (x0, x1) if y0 <= y < y1 else None
    if kind == "circle":
        _, cx, cy, r = shape
        d2 = r * r - (y - cy) * (y - cy)
        if d2 < 0:
            return None
        half = d2 ** 0.5
        return (cx - half, cx + half)
    xs = []
    pts = shape[1]
    for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
        if ay == by:
            continue
        lo, hi = (ay, by) if ay < by else (by, ay)
        if lo <= y < hi:
            xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
    return (min(xs), max(xs)) if xs else None


def render(layers):
    n = SIZE * SS
    rows = []
    for j in range(n):
        y = (j + 0.5) / SS
        row = [(0, 0, 0)] * n
        for shape, colour in layers:
            span = _span(shape, y)
            if span is None:
                continue
            # samples i with a <= (i + 0.5) / SS <= b
            i0 = max(0, math.ceil(span[0] * SS - 0.5))
            i1 = min(n - 1, math.floor(span[1] * SS - 0.5))
            if i1 >= i0:
                row[i0:i1 + 1] = [colour] * (i1 - i0 + 1)
        rows.append(row)
    pixels = []
    for py in range(SIZE):
        top, bottom = rows[py * SS], rows[py * SS + 1]
        out = []
        for px in range(SIZE):
            a, b, c, d = top[px * SS], top[px * SS + 1], bottom[px * SS], bottom[px * SS + 1]
            out.append(((a[0] + b[0] + c[0] + d[0] + 2) // 4, (a[1] + b[1] + c[1] + d[1] + 2) // 4,
                        (a[2] + b[2] + c[2] + d[2] + 2) // 4, 255))
        pixels.append(out)
    return png_rgba(SIZE, SIZE, pixels)


def bands(top, bottom, y0, y1, count):
    """Horizontal bands from one colour to another between two heights."""
    out = []
    for k in range(count):
        t = k / (count - 1)
        colour = tuple(int(round(top[c] + (bottom[c] - top[c]) * t)) for c in range(3))
        out.append((rect(0, y0 + (y1 - y0) * k / count, SIZE, y0 + (y1 - y0) * (k + 1) / count), colour))
    return out


def hills(rnd):
    sun_x = rnd.between(150, 210)
    layers = [(rect(0, 0, SIZE, SIZE), (124, 179, 66))]
    layers += bands((255, 183, 94), (255, 236, 179), 0, 170, 8)
    layers += [(circle(sun_x, 70, 30), (255, 245, 157)),
               (circle(40, 260, 120), (104, 159, 56)),
               (circle(220, 280, 130), (85, 139, 47)),
               (rect(0, 215, SIZE, SIZE), (51, 105, 30)),
               (rect(86, 120, 98, 200), (121, 85, 72)),
               (circle(92, 110, 30), (46, 125, 50)),
               (circle(74, 128, 20), (56, 142, 60)),
               (circle(112, 126, 22), (56, 142, 60))]
    return layers


def house(rnd):
    cloud_x = rnd.between(40, 90)
    layers = bands((129, 212, 250), (225, 245, 254), 0, 180, 6)
    layers += [(circle(cloud_x, 50, 18), (255, 255, 255)), (circle(cloud_x + 22, 42, 22), (255, 255, 255)),
               (circle(cloud_x + 46, 52, 16), (255, 255, 255)),
               (rect(0, 180, SIZE, SIZE), (124, 179, 66)),
               (rect(176, 70, 196, 120), (93, 64, 55)),
               (rect(64, 120, 192, 210), (255, 204, 128)),
               (poly((52, 124), (128, 62), (204, 124)), (198, 40, 40)),
               (rect(112, 150, 144, 210), (121, 85, 72)),
               (rect(76, 136, 102, 160), (179, 229, 252)),
               (rect(154, 136, 180, 160), (179, 229, 252)),
               (rect(0, 205, SIZE, 214), (220, 200, 160))]
    return layers


def boat(rnd):
    sun_x = rnd.between(30, 80)
    layers = bands((255, 224, 178), (255, 171, 145), 0, 150, 6)
    layers += [(circle(sun_x, 60, 24), (255, 238, 88))]
    layers += bands((41, 182, 246), (1, 87, 155), 150, SIZE, 6)
    layers += [(poly((60, 176), (196, 176), (172, 206), (84, 206)), (109, 76, 65)),
               (rect(124, 40, 130, 178), (78, 52, 46)),
               (poly((134, 44), (134, 168), (196, 168)), (250, 250, 250)),
               (poly((120, 60), (120, 168), (72, 168)), (255, 241, 118)),
               (rect(60, 176, 196, 182), (215, 204, 200))]
    return layers


def flower(rnd):
    petal = (236, 64, 122) if rnd.below(2) else (171, 71, 188)
    layers = [(rect(0, 0, SIZE, SIZE), (232, 245, 233)),
              (rect(0, 200, SIZE, SIZE), (200, 230, 201)),
              (poly((92, 196), (164, 196), (154, 246), (102, 246)), (191, 54, 12)),
              (rect(124, 100, 132, 198), (56, 142, 60)),
              (poly((128, 170), (84, 140), (100, 176)), (67, 160, 71)),
              (poly((128, 150), (176, 122), (158, 160)), (67, 160, 71))]
    cx, cy = 128, 84
    for k in range(6):
        d = 60 * k
        layers.append((circle(cx + 34 * cos_deg(d), cy + 34 * sin_deg(d), 24), petal))
    layers.append((circle(cx, cy, 20), (255, 213, 79)))
    return layers


def rocket(rnd):
    layers = [(rect(0, 0, SIZE, SIZE), (26, 35, 126))]
    for _ in range(14):
        layers.append((circle(rnd.between(8, 248), rnd.between(8, 248), 2.5), (255, 255, 224)))
    layers += [(circle(206, 54, 26), (255, 249, 196)), (circle(218, 46, 22), (26, 35, 126)),
               (rect(104, 80, 152, 190), (236, 239, 241)),
               (poly((104, 80), (128, 30), (152, 80)), (229, 57, 53)),
               (poly((104, 150), (80, 206), (104, 190)), (229, 57, 53)),
               (poly((152, 150), (152, 190), (176, 206)), (229, 57, 53)),
               (circle(128, 116, 14), (79, 195, 247)),
               (poly((112, 190), (144, 190), (128, 230)), (255, 152, 0))]
    return layers


def fish(rnd):
    layers = bands((128, 222, 234), (0, 96, 100), 0, SIZE, 8)
    for _ in range(6):
        layers.append((circle(rnd.between(20, 236), rnd.between(20, 120), rnd.between(5, 10)), (224, 247, 250)))
    layers += [(rect(0, 226, SIZE, SIZE), (255, 224, 130)),
               (poly((40, 140), (120, 90), (200, 140), (120, 190)), (255, 112, 67)),
               (poly((196, 140), (236, 104), (236, 176)), (255, 138, 101)),
               (poly((96, 112), (120, 90), (144, 112)), (255, 167, 38)),
               (circle(82, 132, 9), (255, 255, 255)), (circle(80, 132, 4), (33, 33, 33))]
    return layers


THEMES = (hills, house, boat, flower, rocket, fish)


def picture(level, rnd):
    layers = THEMES[(level - 1) % len(THEMES)](rnd)
    turns = (level - 1) // len(THEMES) % 3
    if turns:
        layers = [(s, c[turns:] + c[:turns]) for s, c in layers]
    return render(layers)


# ----- Cutting -----
# Polygons are lists of exact points, clockwise with y up (as the camera sees them).

DIRECTIONS = ((1, 0), (0, 1), (1, 1), (1, -1), (2, 1), (1, 2), (2, -1), (1, -2), (3, 1), (1, -3))


def area(p):
    s = 0
    for (ax, ay), (bx, by) in zip(p, p[1:] + p[:1]):
        s += ax * by - bx * ay
    return -s / 2   # clockwise polygons have a negative signed area


def centroid(p):
    cx = cy = s = 0
    for (ax, ay), (bx, by) in zip(p, p[1:] + p[:1]):
        w = ax * by - bx * ay
        s += w
        cx += (ax + bx) * w
        cy += (ay + by) * w
    return (cx / (3 * s), cy / (3 * s))


def bbox(points):
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    return min(xs), min(ys), max(xs), max(ys)


def clip(p, n, c):
    """The part of convex p where n . (q - c) >= 0."""
    out = []
    for a, b in zip(p, p[1:] + p[:1]):
        da = n[0] * (a[0] - c[0]) + n[1] * (a[1] - c[1])
        db = n[0] * (b[0] - c[0]) + n[1] * (b[1] - c[1])
        if da >= 0:
            out.append(a)
        if (da > 0 > db) or (da < 0 < db):
            t = da / (da - db)
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    # no repeated points
    clean = []
    for q in out:
        if not clean or clean[-1] != q:
            clean.append(q)
    if len(clean) > 1 and clean[0] == clean[-1]:
        clean.pop()
    return clean


def compactness(p):
    x0, y0, x1, y1 = bbox(p)
    return area(p) / ((x1 - x0) ** 2 + (y1 - y0) ** 2)


def split(p, rnd):
    """Two halves of p by the best of the directions through its (jittered) centre."""
    mx, my = centroid(p)
    centres = [(Fraction(round(mx * 8 + rnd.between(-2, 2)), 8), Fraction(round(my * 8 + rnd.between(-2, 2)), 8)),
               (mx, my)]
    for c in centres:
        found = []
        for dx, dy in DIRECTIONS:
            a = clip(p, (-dy, dx), c)
            b = clip(p, (dy, -dx), c)
            if len(a) < 3 or len(b) < 3:
                continue
            aa, ab = area(a), area(b)
            found.append((float(min(compactness(a), compactness(b)) * min(aa, ab) / max(aa, ab)), a, b))
        if found:
            # any cut nearly as good as the best one
            top = max(f[0] for f in found)
            good = [f for f in found if f[0] >= 0.6 * top]
            _, a, b = good[rnd.below(len(good))]
            return a, b
    raise SystemExit("make_levels: a region cannot be cut: %r" % (p,))


def cut_board(regions_wanted, rnd):
    x0, y0, s = BOARD_X0, BOARD_Y0, BOARD_SIZE
    regions = [[(x0, y0), (x0, y0 + s), (x0 + s, y0 + s), (x0 + s, y0)]]
    while len(regions) < regions_wanted:
        k = max(range(len(regions)), key=lambda i: (area(regions[i]), -i))
        a, b = split(regions.pop(k), rnd)
        regions[k:k] = [a, b]
    # reading order: top rows first, then left to right
    regions.sort(key=lambda p: (-round(centroid(p)[1]), centroid(p)[0]))
    return regions


def adjacent(p, q):
    """Whether two polygons share a piece of an edge."""
    for a, b in zip(p, p[1:] + p[:1]):
        for c, d in zip(q, q[1:] + q[:1]):
            ex, ey = b[0] - a[0], b[1] - a[1]
            cross_c = ex * (c[1] - a[1]) - ey * (c[0] - a[0])
            cross_d = ex * (d[1] - a[1]) - ey * (d[0] - a[0])
            if cross_c != 0 or cross_d != 0:
                continue
            length2 = ex * ex + ey * ey
            tc = (ex * (c[0] - a[0]) + ey * (c[1] - a[1])) / length2
            td = (ex * (d[0] - a[0]) + ey * (d[1] - a[1])) / length2
            if min(max(tc, td), 1) - max(min(tc, td), 0) > 0:
                return True
    return False


def group_pieces(regions, multi):
    """Each piece a list of regions: `multi` pieces of two adjacent regions (the
    pair whose joint box is smallest), the others of one."""
    pieces = [[r] for r in regions]
    for _ in range(multi):
        best = None
        for i in range(len(pieces)):
            for j in range(i + 1, len(pieces)):
                if len(pieces[i]) > 1 or len(pieces[j]) > 1 or not adjacent(pieces[i][0], pieces[j][0]):
                    continue
                x0, y0, x1, y1 = bbox(pieces[i][0] + pieces[j][0])
                size = (x1 - x0) * (y1 - y0)
                if best is None or size < best[0]:
                    best = (size, i, j)
        _, i, j = best
        pieces[i] = pieces[i] + pieces[j]
        del pieces[j]
    return pieces


# ----- Bubbles -----


def inside_by(p, x, y):
    """The least distance from (x, y) to p's edges, negative outside."""
    least = None
    for (ax, ay), (bx, by) in zip(p, p[1:] + p[:1]):
        ax, ay, bx, by = float(ax), float(ay), float(bx), float(by)
        ex, ey = bx - ax, by - ay
        # clockwise: the inside is to the right of each edge
        d = (ey * (x - ax) - ex * (y - ay)) / (ex * ex + ey * ey) ** 0.5
        least = d if least is None else min(least, d)
    return least


def bubble_sites():
    """A hexagonal grid over the board."""
    sites = []
    row_step = BUBBLE_SPACING * _S3 / 2
    j = 0
    while True:
        y = BOARD_Y0 + 0.45 + j * row_step
        if y > BOARD_Y0 + BOARD_SIZE:
            break
        x = BOARD_X0 + 0.45 + (BUBBLE_SPACING / 2 if j % 2 else 0)
        while x < BOARD_X0 + BOARD_SIZE:
            sites.append((x, y))
            x += BUBBLE_SPACING
        j += 1
    return sites


def bubbles_of(region, sites):
    found = [s for s in sites if inside_by(region, s[0], s[1]) >= BUBBLE_RADIUS + BUBBLE_MARGIN]
    if not found:
        c = centroid(region)
        found = [(float(c[0]), float(c[1]))]
    return found


# ----- Meshes -----


def mesh_json(vertices, triangles, uv, normals):
    return ('{"vertices":[' + ",".join(vec(v) for v in vertices) + '],"triangles":[' +
            ",".join(str(i) for i in triangles) + '],"uv":[' + ",".join(vec(t, 5) for t in uv) +
            '],"normals":[' + ",".join(vec(n) for n in normals) + "]}\n")


def piece_mesh(region):
    """The region as a fan of triangles facing the camera (-z), UVs into the picture."""
    vertices = [(float(x), float(y), 0.0) for x, y in region]
    triangles = []
    for k in range(1, len(region) - 1):
        triangles += [0, k, k + 1]
    uv = [(float((x - BOARD_X0) / BOARD_SIZE), float((y - BOARD_Y0) / BOARD_SIZE)) for x, y in region]
    return mesh_json(vertices, triangles, uv, [(0, 0, -1)] * len(vertices))


def dome_mesh(radius):
    """A half sphere on the plane z = 0 with its cap toward +z: the top vertex, then
    rings every 15 degrees down to the base, 24 points each; outward faces."""
    vertices = [(0.0, 0.0, radius)]
    normals = [(0.0, 0.0, 1.0)]
    for ring in range(1, 7):
        rho, z = sin_deg(15 * ring), cos_deg(15 * ring)
        for k in range(24):
            nx, ny = rho * cos_deg(15 * k), rho * sin_deg(15 * k)
            vertices.append((radius * nx, radius * ny, radius * z))
            normals.append((nx, ny, z))
    triangles = []
    for k in range(24):
        triangles += [0, 1 + k, 1 + (k + 1) % 24]
    for ring in range(1, 6):
        inner, outer = 1 + (ring - 1) * 24, 1 + ring * 24
        for k in range(24):
            k1 = (k + 1) % 24
            triangles += [inner + k, outer + k, outer + k1, inner + k, outer + k1, inner + k1]
    uv = [(0.5 + x / (2 * radius), 0.5 + y / (2 * radius)) for x, y, _ in vertices]
    return mesh_json(vertices, triangles, uv, normals)


# ----- Templates -----


def asset(folder, name):
    return {"asset": "assets/prefabs/" + folder.lower() + "/" + name.lower()}


def mesh_components(folder, mesh, material, collider):
    out = [{"type": "Engine.MeshFilter", "fields": {"sharedMesh": asset(folder, mesh)}},
           {"type": "Engine.MeshRenderer",
            "fields": {"sharedMaterial": asset(folder, material), "sortingLayerName": "Default", "sortingOrder": 0}}]
    if collider:
        out.append({"type": "Engine.MeshCollider", "fields": {"sharedMesh": asset(folder, mesh)}})
    return out


def node(name, position=None, rotation=None, components=None, children=None):
    n = {"name": name}
    if position is not None or rotation is not None:
        t = {}
        if position is not None:
            t["position"] = [num(v) for v in position]
        if rotation is not None:
            t["rotation"] = rotation
        n["transform"] = t
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def emit(n, depth=0):
    """One node a line, children indented below it."""
    head = {k: v for k, v in n.items() if k != "children"}
    text = json.dumps(head, ensure_ascii=False, separators=(",", ":"))
    children = n.get("children")
    if not children:
        return " " * depth + text
    inner = ",\n".join(emit(c, depth + 1) for c in children)
    return " " * depth + text[:-1] + ',"children":[\n' + inner + "]}"


def bubble_node(folder, index, x, y, plain):
    components = mesh_components(folder, "bubble.mesh", "bubble.mat", False)
    if not plain:
        components.append({"type": "Engine.SphereCollider", "enabled": False,
                           "fields": {"center": [0, 0, 0], "radius": BUBBLE_RADIUS}})
        components.append({"type": "GameFramework.MineGame.MeshAnima", "enabled": False})
    # half a turn round y: the dome's cap (+z) toward the camera
    return node(BUBBLE + str(index), (x, y, 0), [0, 1, 0, 0], components)


def gap(p, q):
    """The widest gap between two convex polygons along their edges' normals
    (negative: they overlap)."""
    best = None
    for poly_ in (p, q):
        for (ax, ay), (bx, by) in zip(poly_, poly_[1:] + poly_[:1]):
            nx, ny = by - ay, ax - bx
            length = (nx * nx + ny * ny) ** 0.5
            pa = [(x * nx + y * ny) / length for x, y in p]
            pb = [(x * nx + y * ny) / length for x, y in q]
            g = max(min(pb) - max(pa), min(pa) - max(pb))
            best = g if best is None else max(best, g)
    return best


def scatter(pieces, rnd):
    """A start offset for each piece (lists of float polygons): inside SCATTER, not
    over the pieces placed before it (the largest first), at a position drawn
    among those that keep the widest margin possible."""
    sx0, sy0, sx1, sy1 = SCATTER
    step = 0.25
    placed = []   # polygons at their start
    offsets = [None] * len(pieces)
    order = sorted(range(len(pieces)), key=lambda i: (-sum(float(area(r)) for r in pieces[i]), i))
    for i in order:
        x0, y0, x1, y1 = bbox([q for r in pieces[i] for q in r])
        candidates = []
        nx = int((sx1 - sx0 - (x1 - x0)) / step)
        ny = int((sy1 - sy0 - (y1 - y0)) / step)
        for a in range(nx + 1):
            for b in range(ny + 1):
                candidates.append((sx0 + a * step - x0, sy0 + b * step - y0))
        chosen = None
        for margin in (0.35, 0.15, 0.0):
            fits = []
            for dx, dy in candidates:
                moved = [[(x + dx, y + dy) for x, y in r] for r in pieces[i]]
                if all(gap(m, o) >= margin for m in moved for o in placed):
                    fits.append((dx, dy))
            if fits:
                chosen = fits[rnd.below(len(fits))]
                break
        if chosen is None:
            # no room: the position that overlaps the fewest pieces
            def overlaps(c):
                moved = [[(x + c[0], y + c[1]) for x, y in r] for r in pieces[i]]
                return sum(1 for m in moved for o in placed if gap(m, o) < 0)
            chosen = min(candidates, key=overlaps)
        offsets[i] = chosen
        placed += [[(x + chosen[0], y + chosen[1]) for x, y in r] for r in pieces[i]]
    return offsets


def level_template(level, folder, pieces, sites, rnd):
    """The template's text and the parts' meshes by file name."""
    slots, piece_nodes, meshes = [], [], {}
    count = 0
    bubble_plan = [bubbles_of(region, sites) for regions in pieces for region in regions]
    # every ninth bubble, from a drawn one on, is plain (at least one)
    total = sum(len(b) for b in bubble_plan)
    plain = set(range(rnd.below(PLAIN_EVERY), total, PLAIN_EVERY)) or {0}

    offsets = scatter([[[(float(x), float(y)) for x, y in r] for r in regions] for regions in pieces], rnd)

    plan = iter(bubble_plan)
    for k, regions in enumerate(pieces, 1):
        name = PIECE + str(k)
        start = (offsets[k - 1][0], offsets[k - 1][1], 0)
        part_nodes = []
        for j, region in enumerate(regions, 1):
            part = name if len(regions) == 1 else name + "_" + str(j)
            mesh = part + ".mesh"
            meshes[mesh] = piece_mesh(region)
            bubbles = []
            for x, y in next(plan):
                count += 1
                bubbles.append(bubble_node(folder, count, x, y, count - 1 in plain))
            part_nodes.append((part, mesh, bubbles))
            slots.append(node(part.replace(PIECE, SLOT), (0, 0, SLOT_Z), None,
                              mesh_components(folder, mesh, "slot.mat", False)))
        if len(regions) == 1:
            part, mesh, bubbles = part_nodes[0]
            piece_nodes.append(node(name, start, None, mesh_components(folder, mesh, "picture.mat", True), bubbles))
        else:
            children = [node(part, (0, 0, 0), None, mesh_components(folder, mesh, "picture.mat", True), bubbles)
                        for part, mesh, bubbles in part_nodes]
            piece_nodes.append(node(name, start, None, None, children))
    root = node("Level%d" % level, (0, 0, 0), None, None, slots + piece_nodes)
    return emit(root) + "\n", meshes


def material(colour, texture=None):
    m = {"shader": "Standard", "color": colour}
    if texture:
        m["textures"] = {"_MainTex": texture}
    return json.dumps(m, separators=(",", ":")) + "\n"


def make_level(level, seed):
    rnd = Lcg(seed * 1000003 + level * 7919)
    folder = "Level%d.prefab" % level
    pieces_wanted = PIECE_COUNTS[(level - 1) % len(PIECE_COUNTS)]
    multi = 1 if level >= 3 else 0
    regions = cut_board(pieces_wanted + multi, rnd)
    pieces = group_pieces(regions, multi)
    files = {}
    files["picture.png"] = picture(level, rnd)
    template, meshes = level_template(level, folder, pieces, bubble_sites(), rnd)
    files["Level%d.prefab" % level] = template.encode("utf-8")
    for name, text in meshes.items():
        files[name] = text.encode("ascii")
    files["bubble.mesh"] = dome_mesh(BUBBLE_RADIUS).encode("ascii")
    files["picture.mat"] = material([1, 1, 1, 1], asset(folder, "picture.png")).encode("ascii")
    files["slot.mat"] = material([1, 1, 1, 1]).encode("ascii")
    files["bubble.mat"] = material([1, 1, 1, 0.45]).encode("ascii")
    return {os.path.join("assets", "Prefabs", folder, name): data for name, data in files.items()}


# ----- Tables and build description -----


def level_table(levels):
    rows = ",\n".join('  {"levelId": %d, "levelName": "Level%d"}' % (n, n) for n in range(1, levels + 1))
    return ("[\n" + rows + "\n]\n").encode("ascii")


LEVEL_LINE = re.compile(r'^\s*\{"path": "Prefabs/Level\d+\.prefab"[^\n]*\}\s*,?\s*$')


def build_description(text, levels):
    """The description with one plain line per level bundle, where the first level
    line was (else after the last "Data/" bundle)."""
    lines = text.split("\n")
    at = None
    kept = []
    for line in lines:
        if LEVEL_LINE.match(line):
            if at is None:
                at = len(kept)
            continue
        kept.append(line)
    if at is None:
        data = [i for i, line in enumerate(kept) if '{"path": "Data/' in line]
        if not data:
            raise SystemExit("make_levels: the build description lists no \"Data/\" bundle to put the levels after")
        at = data[-1] + 1
    new = ['    {"path": "Prefabs/Level%d.prefab"},' % n for n in range(1, levels + 1)]
    if at >= len(kept) or kept[at].strip().startswith("]"):
        new[-1] = new[-1][:-1]
    kept[at:at] = new
    text = "\n".join(kept)
    try:
        json.loads(text)
    except ValueError as e:
        raise SystemExit("make_levels: the build description with the level lines is no JSON: %s" % e)
    return text.encode("utf-8")


def generate(seed, levels, description):
    files = {}
    for level in range(1, levels + 1):
        files.update(make_level(level, seed))
    files[os.path.join("assets", "Data", "Config", "LevelConfig.json")] = level_table(levels)
    files["build.json"] = build_description(description, levels)
    return files


LEVEL_FOLDER = re.compile(r"^Level\d+\.prefab$")


def stale(root, files):
    """Level entries under ROOT/assets/Prefabs that the script does not write."""
    prefabs = os.path.join(root, "assets", "Prefabs")
    out = []
    if not os.path.isdir(prefabs):
        return out
    for entry in sorted(os.listdir(prefabs)):
        if not LEVEL_FOLDER.match(entry):
            continue
        path = os.path.join(prefabs, entry)
        rel = os.path.join("assets", "Prefabs", entry)
        if not os.path.isdir(path):
            out.append(rel)
            continue
        for dirpath, _, names in os.walk(path):
            for name in sorted(names):
                f = os.path.relpath(os.path.join(dirpath, name), root)
                if f not in files:
                    out.append(f)
    return out


def write(root, files):
    for rel in stale(root, files):
        path = os.path.join(root, rel)
        if os.path.isdir(path):
            shutil.rmtree(path)
        else:
            os.remove(path)
    prefabs = os.path.join(root, "assets", "Prefabs")
    if os.path.isdir(prefabs):
        for entry in os.listdir(prefabs):
            path = os.path.join(prefabs, entry)
            if LEVEL_FOLDER.match(entry) and os.path.isdir(path) and not os.listdir(path):
                os.rmdir(path)
    for rel in sorted(files):
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(files[rel])


def check(root, files):
    """One line per difference between ROOT and what the script writes."""
    problems = []
    for rel in sorted(files):
        mine = os.path.join(root, rel)
        if not os.path.isfile(mine):
            problems.append("%s is written by the script but missing" % rel)
            continue
        with open(mine, "rb") as f:
            if f.read() != files[rel]:
                problems.append("%s differs from what the script writes" % rel)
    for rel in stale(root, files):
        problems.append("%s is not written by the script" % rel)
    return [p.replace(os.sep, "/") for p in problems]


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the puzzle game's levels.")
    parser.add_argument("--out", default=DEFAULT_ROOT, help="the game's folder (default: %(default)s)")
    parser.add_argument("--check", action="store_true", help="compare ROOT with what the script writes")
    parser.add_argument("--levels", type=int, default=DEFAULT_LEVELS, help="how many levels (default: %(default)s)")
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED, help="variation seed (default: %(default)s)")
    args = parser.parse_args(argv)
    if not 1 <= args.levels <= 99:
        parser.error("--levels must be 1 to 99")
    source = os.path.join(args.out, "build.json")
    if not os.path.isfile(source):
        source = os.path.join(DEFAULT_ROOT, "build.json")
    with open(source, encoding="utf-8") as f:
        description = f.read()
    files = generate(args.seed, args.levels, description)
    if args.check:
        problems = check(args.out, files)
        for p in problems:
            print("make_levels: %s" % p, file=sys.stderr)
        if problems:
            options = ""
            if os.path.abspath(args.out) != DEFAULT_ROOT:
                options += " --out " + args.out
            if (args.levels, args.seed) != (DEFAULT_LEVELS, DEFAULT_SEED):
                options += " --levels %d --seed %d" % (args.levels, args.seed)
            print("make_levels: the level content in %s is not what tools/make_levels.py writes; run "
                  "python3 tools/make_levels.py%s and commit the result" % (args.out, options), file=sys.stderr)
            return 1
        print("make_levels: %d files match" % len(files))
        return 0
    write(args.out, files)
    for rel in sorted(files):
        print(rel.replace(os.sep, "/"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
