#!/usr/bin/env python3
"""Draws the program icon (corvald.png, 64 x 64 RGBA): a dark remote-control
body with four round buttons and a red LED on a rounded blue tile. Run it
from this folder to regenerate the committed PNG; it needs only the standard
library."""
import math
import struct
import zlib

SIZE = 64


def coverage(d):
    """Anti-aliased coverage of a pixel whose centre lies d inside an edge."""
    return max(0.0, min(1.0, d + 0.5))


def rounded_rect(x, y, left, top, right, bottom, r):
    cx = min(max(x, left + r), right - r)
    cy = min(max(y, top + r), bottom - r)
    return r - math.hypot(x - cx, y - cy)


def circle(x, y, cx, cy, r):
    return r - math.hypot(x - cx, y - cy)


def pixel(x, y):
    px, py = x + 0.5, y + 0.5
    colour = [0.0, 0.0, 0.0]
    alpha = 0.0
    layers = [
        (rounded_rect(px, py, 2, 2, 62, 62, 12), (33, 102, 172)),
        (rounded_rect(px, py, 20, 6, 44, 58, 10), (40, 44, 52)),
        (circle(px, py, 32, 15, 2.5), (230, 40, 40)),
        (circle(px, py, 32, 25, 4.5), (235, 235, 235)),
        (circle(px, py, 25, 34, 4.5), (235, 235, 235)),
        (circle(px, py, 39, 34, 4.5), (235, 235, 235)),
        (circle(px, py, 32, 43, 4.5), (235, 235, 235)),
    ]
    for d, rgb in layers:
        a = coverage(d)
        if a <= 0:
            continue
        colour = [colour[i] * (1 - a) + rgb[i] * a for i in range(3)]
        alpha = alpha + a * (1 - alpha)
    return [int(round(c)) for c in colour] + [int(round(alpha * 255))]


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open("corvald.png", "wb") as f:
        f.write(png(SIZE, SIZE, rows))
