#!/usr/bin/env python3
"""Draws the program's pictures as PNG files (RGBA, anti-aliased) from a few
geometric shapes: the program icon (corvald.png, 64 x 64, and the desktop's
sizes in ../desktop/icons/<n>x<n>/corvald.png; ../desktop/corvald.svg draws
the same shapes) and the button and menu pictures (20 x 20). Run it from this
folder to regenerate the committed PNGs; it needs only the standard library."""
import math
import os
import struct
import zlib


# --- shapes: each gives the signed distance inside its edge (positive inside)

def rect(l, t, r, b, radius=0.0):
    def d(x, y):
        cx = min(max(x, l + radius), r - radius)
        cy = min(max(y, t + radius), b - radius)
        if radius > 0 and (x < l + radius or x > r - radius) and (y < t + radius or y > b - radius):
            return radius - math.hypot(x - cx, y - cy)
        return min(x - l, r - x, y - t, b - y)
    return d


def circle(cx, cy, r):
    return lambda x, y: r - math.hypot(x - cx, y - cy)


def ring(cx, cy, r, width):
    return lambda x, y: width / 2 - abs(math.hypot(x - cx, y - cy) - r)


def segment(x1, y1, x2, y2, width):
    def d(x, y):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        return width / 2 - math.hypot(x - (x1 + t * dx), y - (y1 + t * dy))
    return d


def polygon(*points):
    """A convex polygon, points in clockwise order (y downwards)."""
    def d(x, y):
        best = float("inf")
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            length = math.hypot(ex, ey)
            best = min(best, ((x - ax) * ey - (y - ay) * ex) / -length)
        return best
    return d


def arc(cx, cy, r, width, start, end):
    """A ring between two angles (degrees, counter-clockwise from +x, y up)."""
    def d(x, y):
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
        lo, hi = start % 360, end % 360
        inside = lo <= angle <= hi if lo <= hi else angle >= lo or angle <= hi
        if inside:
            return width / 2 - abs(math.hypot(x - cx, y - cy) - r)
        return -10
    return d


# --- rendering

def render(size, layers, scale=1.0):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = (x + 0.5) / scale, (y + 0.5) / scale
            colour, alpha = [0.0, 0.0, 0.0], 0.0
            for shape, rgb in layers:
                a = max(0.0, min(1.0, shape(px, py) * scale + 0.5))
                if a <= 0:
                    continue
                colour = [colour[i] * (1 - a) + rgb[i] * a for i in range(3)] if alpha > 0 else list(rgb)
                alpha = alpha + a * (1 - alpha)
            row.append([int(round(c)) for c in colour] + [int(round(alpha * 255))])
        rows.append(row)
    return rows


def png(rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


# --- pictures (20 x 20 units)

DARK = (50, 54, 62)
GREY = (120, 124, 130)
WHITE = (245, 245, 245)
BLUE = (40, 100, 180)
GREEN = (40, 150, 60)
RED = (200, 50, 45)
YELLOW = (230, 180, 50)
BROWN = (150, 105, 60)


def chip(arrow_up):
    pins = [(segment(x, 3, x, 17, 1.2), GREY) for x in (6, 9, 12)]
    body = [(rect(4, 5, 14, 15, 1), DARK), (circle(6.5, 7.5, 0.8), GREY)]
    if arrow_up:
        arrow = [(segment(17, 17, 17, 9, 2.2), RED), (polygon((17, 4.5), (20, 9.5), (14, 9.5)), RED)]
    else:
        arrow = [(segment(17, 3, 17, 11, 2.2), GREEN), (polygon((14, 10.5), (20, 10.5), (17, 15.5)), GREEN)]
    return pins + body + arrow


def pencil():
    return [(polygon((13, 3), (17, 7), (8, 16), (4, 12)), YELLOW), (polygon((4, 12), (8, 16), (2.5, 17.5)), DARK),
            (polygon((13, 3), (15, 1.5), (18.5, 5), (17, 7)), RED)]


PICTURES = {
    "load-file": [(rect(2, 4, 9, 8, 1), BROWN), (rect(2, 6, 18, 16, 1.5), YELLOW), (rect(2, 8, 18, 16, 1.5), (240, 200, 80))],
    "save-file": [(rect(3, 3, 17, 17, 1.5), BLUE), (rect(6, 3, 14, 8), WHITE), (rect(11, 4, 13, 7), DARK),
                  (rect(6, 11, 14, 17), WHITE)],
    "load-chip": chip(False),
    "save-chip": chip(True),
    "autosave": chip(True)[:5] + [(arc(16, 11, 3.2, 1.6, -60, 200), GREEN), (polygon((12, 9), (15, 10.5), (12, 13)), GREEN)],
    "scan": [(ring(8.5, 8.5, 5, 2.2), DARK), (circle(8.5, 8.5, 3.9), (200, 225, 250)), (segment(12.5, 12.5, 17, 17, 3), DARK)],
    "compact": [(rect(3, 3, 15, 6), BLUE), (rect(3, 8, 12, 11), BLUE), (rect(3, 13, 9, 16), (150, 180, 220)),
                (segment(17, 17, 17, 7, 2), GREEN), (polygon((17, 3), (19.8, 8), (14.2, 8)), GREEN)],
    "erase": [(rect(5, 6, 15, 18, 1.2), GREY), (rect(3, 3.5, 17, 5.5, 0.8), DARK), (rect(8, 2, 12, 4), DARK),
              (segment(8, 9, 8, 15, 1.2), WHITE), (segment(12, 9, 12, 15, 1.2), WHITE)],
    "cut": [(segment(6, 3, 13, 13, 1.6), GREY), (segment(14, 3, 7, 13, 1.6), GREY), (ring(6, 15, 2.6, 1.6), RED),
            (ring(14, 15, 2.6, 1.6), RED)],
    "copy": [(rect(3, 2, 12, 13, 1), GREY), (rect(4, 3, 11, 12), WHITE), (rect(8, 7, 17, 18, 1), BLUE),
             (rect(9, 8, 16, 17), WHITE)],
    "paste": [(rect(3, 3, 16, 18, 1.5), BROWN), (rect(7, 1.5, 12, 5, 1), GREY), (rect(8, 7, 18, 19, 1), GREY),
              (rect(9, 8, 17, 18), WHITE)],
    "undo": [(arc(11, 11.5, 5.5, 2.4, -90, 150), BLUE), (polygon((1.5, 9), (8.5, 5), (8.5, 12.5)), BLUE)],
    "redo": [(arc(9, 11.5, 5.5, 2.4, 30, 270), BLUE), (polygon((11.5, 5), (18.5, 9), (11.5, 12.5)), BLUE)],
    # a plug and a socket: joined to connect, drawn apart to disconnect
    "connect": [(rect(2, 7, 8, 13, 1), GREY), (segment(8, 8.5, 10.5, 8.5, 1.4), DARK), (segment(8, 11.5, 10.5, 11.5, 1.4), DARK),
                (rect(10, 6, 17, 14, 1.5), GREEN)],
    "disconnect": [(rect(1, 7, 6, 13, 1), GREY), (segment(6, 8.5, 8.5, 8.5, 1.4), DARK), (segment(6, 11.5, 8.5, 11.5, 1.4), DARK),
                   (rect(12, 6, 19, 14, 1.5), RED), (segment(10, 3, 10, 17, 1.2), RED)],
    "add": [(segment(10, 3, 10, 17, 3.2), GREEN), (segment(3, 10, 17, 10, 3.2), GREEN)],
    "edit": pencil(),
    "delete": [(segment(4, 4, 16, 16, 3), RED), (segment(16, 4, 4, 16, 3), RED)],
    # a key-fob remote: dark body, red lamp, four buttons
    "remote": [(rect(5.5, 1.5, 14.5, 18.5, 3), DARK), (circle(10, 4.5, 1.2), RED),
               (circle(8, 9, 1.5), WHITE), (circle(12, 9, 1.5), WHITE),
               (circle(8, 13.5, 1.5), WHITE), (circle(12, 13.5, 1.5), WHITE)],
}


def program_icon(size=64):
    layers = [
        (rect(2, 2, 62, 62, 12), (33, 102, 172)),
        (rect(20, 6, 44, 58, 10), (40, 44, 52)),
        (circle(32, 15, 2.5), (230, 40, 40)),
        (circle(32, 25, 4.5), (235, 235, 235)),
        (circle(25, 34, 4.5), (235, 235, 235)),
        (circle(39, 34, 4.5), (235, 235, 235)),
        (circle(32, 43, 4.5), (235, 235, 235)),
    ]
    return render(size, layers, size / 64)


if __name__ == "__main__":
    with open("corvald.png", "wb") as f:
        f.write(png(program_icon()))
    for size in (16, 22, 24, 32, 48, 64, 128, 256):
        folder = "../desktop/icons/%dx%d" % (size, size)
        os.makedirs(folder, exist_ok=True)
        with open(folder + "/corvald.png", "wb") as f:
            f.write(png(program_icon(size)))
    for name, layers in PICTURES.items():
        with open(name + ".png", "wb") as f:
            f.write(png(render(20, layers)))
