#!/usr/bin/env python3
"""Draws the game's desktop icon at the usual freedesktop sizes (16 to 512 pixels) into
dist/icons/hicolor/<N>x<N>/apps/<app id>.png.

The picture is a few flat shapes in the menus' palette: a night-blue tile, a city skyline, a
road with its centre line and an amber car seen from the side. Each size is drawn from the
same shapes with up to 5x5 samples a pixel, so edges stay smooth at 16 pixels, and the files are
written with the standard library alone (zlib), byte for byte the same on every run.
Run it from anywhere: python3 tools/icon/icongen.py
"""
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
APP_ID = "io.github.citydrive.citydrive"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def samples(size):
    """Samples a pixel and axis: enough for smooth edges, fewer where pixels are small."""
    return 5 if size <= 128 else 3 if size <= 256 else 2

# The menus' palette (tools/scenes/menus.py), in 0-255 RGB.
NIGHT = (15, 26, 43)
NIGHT_TOP = (28, 52, 86)
SKYLINE = (42, 72, 118)
SKYLINE_FAR = (31, 55, 90)
WINDOW_LIT = (255, 210, 110)
ROAD = (52, 58, 68)
ROAD_LINE = (235, 235, 235)
AMBER = (255, 180, 0)
AMBER_DARK = (201, 138, 0)
GLASS = (150, 205, 245)
TYRE = (24, 24, 28)
HUB = (170, 176, 186)
HEADLIGHT = (255, 248, 200)
TAILLIGHT = (217, 68, 63)


# Shapes in the unit square, y down. Each is a function (x, y) -> bool.
def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def polygon(points):
    """Convex polygon, points clockwise on screen (y down)."""
    edges = list(zip(points, points[1:] + points[:1]))

    def inside(x, y):
        for (ax, ay), (bx, by) in edges:
            if (bx - ax) * (y - ay) - (by - ay) * (x - ax) < 0:
                return False
        return True
    return inside


TILE = rounded_rect(0.04, 0.04, 0.96, 0.96, 0.19)
ROAD_TOP, ROAD_BOTTOM = 0.70, 0.90
WHEEL_Y, WHEEL_R = 0.69, 0.085


def sky(x, y):
    t = min(1.0, max(0.0, (y - 0.04) / 0.66))
    return tuple(round(a + (b - a) * t) for a, b in zip(NIGHT_TOP, NIGHT))


# Painted back to front: the last shape that holds a point gives its colour.
LAYERS = [
    # Skyline: far row, then near row, with a few lit windows.
    (rect(0.08, 0.40, 0.20, 0.70), SKYLINE_FAR),
    (rect(0.30, 0.30, 0.42, 0.70), SKYLINE_FAR),
    (rect(0.60, 0.36, 0.70, 0.70), SKYLINE_FAR),
    (rect(0.80, 0.26, 0.92, 0.70), SKYLINE_FAR),
    (rect(0.16, 0.22, 0.30, 0.70), SKYLINE),
    (rect(0.44, 0.14, 0.58, 0.70), SKYLINE),
    (rect(0.70, 0.30, 0.82, 0.70), SKYLINE),
    (rect(0.19, 0.27, 0.22, 0.30), WINDOW_LIT),
    (rect(0.24, 0.33, 0.27, 0.36), WINDOW_LIT),
    (rect(0.47, 0.19, 0.50, 0.22), WINDOW_LIT),
    (rect(0.52, 0.26, 0.55, 0.29), WINDOW_LIT),
    (rect(0.73, 0.35, 0.76, 0.38), WINDOW_LIT),
    # The road across the foot of the tile, its centre line dashed.
    (rect(0.0, ROAD_TOP, 1.0, ROAD_BOTTOM + 0.1), ROAD),
    (rect(0.06, 0.835, 0.22, 0.855), ROAD_LINE),
    (rect(0.34, 0.835, 0.50, 0.855), ROAD_LINE),
    (rect(0.62, 0.835, 0.78, 0.855), ROAD_LINE),
    (rect(0.90, 0.835, 1.00, 0.855), ROAD_LINE),
    # The car, facing right: cabin, body, windows, lights, wheels.
    (polygon([(0.31, 0.53), (0.39, 0.385), (0.62, 0.385), (0.74, 0.53)]), AMBER),
    (rounded_rect(0.12, 0.51, 0.88, 0.69, 0.06), AMBER),
    (rect(0.14, 0.625, 0.86, 0.665), AMBER_DARK),
    (polygon([(0.355, 0.525), (0.41, 0.42), (0.495, 0.42), (0.495, 0.525)]), GLASS),
    (polygon([(0.525, 0.525), (0.525, 0.42), (0.605, 0.42), (0.685, 0.525)]), GLASS),
    (rect(0.835, 0.545, 0.88, 0.585), HEADLIGHT),
    (rect(0.12, 0.545, 0.15, 0.585), TAILLIGHT),
    (circle(0.30, WHEEL_Y, WHEEL_R), TYRE),
    (circle(0.70, WHEEL_Y, WHEEL_R), TYRE),
    (circle(0.30, WHEEL_Y, 0.038), HUB),
    (circle(0.70, WHEEL_Y, 0.038), HUB),
]


def colour_at(x, y):
    if not TILE(x, y):
        return None
    c = sky(x, y)
    for shape, colour in LAYERS:
        if shape(x, y):
            c = colour
    return c


def render(size):
    n = samples(size)
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = covered = 0
            for sy in range(n):
                for sx in range(n):
                    c = colour_at((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c is not None:
                        r, g, b, covered = r + c[0], g + c[1], b + c[2], covered + 1
            if covered:
                row += bytes((round(r / covered), round(g / covered), round(b / covered),
                              round(255 * covered / (n * n))))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    for size in SIZES:
        folder = os.path.join(ROOT, "dist", "icons", "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, APP_ID + ".png")
        with open(path, "wb") as f:
            f.write(png(size, render(size)))
        print(os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
