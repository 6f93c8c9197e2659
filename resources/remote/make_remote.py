#!/usr/bin/env python3
"""Draws the virtual remote's sprite sheet pilot.png (147 x 146, RGBA) to fit
the sprite map pilot_dane.txt beside it: the remote's body on the left
(77 x 146, fully transparent at the four button holes, the LED window and the
key-ring hole), then the columns of buttons 1 to 4 pressed, highlighted (blue)
and normal, and the LED strips dark and lit.

Every picture is drawn in the coordinates of the window picture and placed
into the sheet through the map, so each sprite lines up with the holes of the
body whatever its place in the sheet. Pixels are 4 x 4 supersampled. The PNG
holds straight alpha; the program premultiplies when it loads the sheet.
Run it from this folder to regenerate the committed PNG; it needs only the
standard library and the PNG writer of ../icons/make_icons.py."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "icons"))
from make_icons import png  # noqa: E402

SHEET_W, SHEET_H = 147, 146
SAMPLES = 4

# --- the map, read from the committed text so the two cannot disagree

def read_map(path="pilot_dane.txt"):
    tokens = open(path).read().split()
    entries = []
    i = 0
    while i < len(tokens) and tokens[i] != "*":
        name = tokens[i]
        numbers = [int(t) for t in tokens[i + 1:i + 7]]
        entries.append((name, numbers))
        i += 7
    return entries


# --- shapes in window coordinates

def ellipse_d(cx, cy, rx, ry):
    """Approximate signed distance inside an ellipse (positive inside)."""
    def d(x, y):
        nx, ny = (x - cx) / rx, (y - cy) / ry
        k = math.hypot(nx, ny)
        return (1 - k) * min(rx, ry)
    return d


def rounded_rect_d(l, t, r, b, radius):
    def d(x, y):
        cx = min(max(x, l + radius), r - radius)
        cy = min(max(y, t + radius), b - radius)
        if (x < l + radius or x > r - radius) and (y < t + radius or y > b - radius):
            return radius - math.hypot(x - cx, y - cy)
        return min(x - l, r - x, y - t, b - y)
    return d


def fob_d(x, y):
    """The body's outline: a key fob, round at the top, narrower at the bottom."""
    top = rounded_rect_d(2, 1, 75, 145, 26)(x, y)
    if y > 80:
        # the lower part tapers by two pixels each side
        taper = (y - 80) / 65 * 2
        top = min(top, rounded_rect_d(2 + taper, 1, 75 - taper, 145, 18)(x, y))
    return top


# Buttons in the window picture: centre and radii. 1 left, 2 right, 3 top, 4 bottom.
BUTTONS = {
    1: (22.0, 63.0, 9.5, 12.5),
    2: (56.0, 63.0, 9.5, 12.5),
    3: (39.0, 47.5, 9.5, 9.5),
    4: (39.0, 78.5, 9.5, 9.5),
}
HOLE_INSET = 1.2  # the body's hole is smaller than the button, so no gap shows through
LED_WINDOW = (23.0, 27.5, 54.0, 31.5, 2.0)
LED_STRIP = (20.5, 26.2, 54.5, 32.8, 3.0)
RING = (38.5, 11.0, 4.0)  # key-ring hole: centre and radius


def segment_d(x1, y1, x2, y2, width):
    def d(x, y):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        return width / 2 - math.hypot(x - (x1 + t * dx), y - (y1 + t * dy))
    return d


def polyline(points, width):
    parts = [segment_d(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: max(p(x, y) for p in parts)


def digit(n, cx, cy):
    """A digit about 4.5 x 7 pixels, drawn as strokes."""
    l, r, t, b = cx - 2.2, cx + 2.2, cy - 3.5, cy + 3.5
    m = cy
    strokes = {
        1: [[(cx - 1.6, t + 1.4), (cx + 0.3, t), (cx + 0.3, b)]],
        2: [[(l, t + 1.3), (l + 1.0, t), (r - 1.0, t), (r, t + 1.3), (r, t + 2.4), (l, b), (r, b)]],
        3: [[(l, t), (r, t), (cx - 0.4, m - 0.4), (r - 0.9, m), (r, m + 1.2), (r, b - 1.1), (r - 1.0, b),
             (l + 0.8, b), (l, b - 0.9)]],
        4: [[(r - 1.0, b), (r - 1.0, t), (l, m + 1.4), (r + 0.4, m + 1.4)]],
    }[n]
    parts = [polyline(s, 1.35) for s in strokes]
    return lambda x, y: max(p(x, y) for p in parts)


def mix(a, b, t):
    return tuple(a[i] * (1 - t) + b[i] * t for i in range(3))


def clamp(v, lo=0.0, hi=255.0):
    return max(lo, min(hi, v))


# --- pictures: each returns (r, g, b, a) with a 0 or 1 for one sample point

def body(x, y):
    if fob_d(x, y) < 0:
        return None
    if math.hypot(x - RING[0], y - RING[1]) < RING[2]:
        return None
    l, t, r, b, radius = LED_WINDOW
    if rounded_rect_d(l, t, r, b, radius)(x, y) >= 0:
        return None
    for cx, cy, rx, ry in BUTTONS.values():
        if ellipse_d(cx, cy, rx - HOLE_INSET, ry - HOLE_INSET)(x, y) >= 0:
            return None
    # graphite, lighter at the top
    colour = mix((74, 79, 90), (36, 38, 45), y / 146)
    # a bevel: lit from the top left along the outline
    edge = fob_d(x, y)
    if edge < 2.5:
        slope = fob_d(x - 0.8, y - 0.8) - edge
        colour = mix(colour, (150, 156, 168) if slope < 0 else (14, 15, 18), min(1.0, abs(slope)) * (1 - edge / 2.5))
    # dark bezels round the holes and a metal rim round the key ring
    for cx, cy, rx, ry in BUTTONS.values():
        ring = -ellipse_d(cx, cy, rx - HOLE_INSET, ry - HOLE_INSET)(x, y)
        if ring < 1.8:
            colour = mix(colour, (18, 19, 23), 1 - ring / 1.8 * 0.6)
    ring = math.hypot(x - RING[0], y - RING[1]) - RING[2]
    if ring < 2.2:
        colour = mix(colour, (180, 184, 192) if y < RING[1] else (96, 100, 110), 1 - ring / 2.2)
    led = -rounded_rect_d(l, t, r, b, radius)(x, y)
    if led < 1.5:
        colour = mix(colour, (16, 16, 18), 1 - led / 1.5 * 0.5)
    # the maker's letters, engraved near the bottom
    if letters(x, y) >= 0:
        colour = mix(colour, (128, 134, 146), 0.85)
    return colour + (1,)


def letters_d():
    cy, h = 118.0, 7.0
    t, b = cy - h / 2, cy + h / 2
    q = lambda x, y: max(1.35 / 2 - abs(math.hypot((x - 30.5) / 2.6, (y - cy) / 3.5) * 3.0 - 3.0),
                         segment_d(31.3, cy + 1.6, 33.2, b + 0.2, 1.35)(x, y))
    e = polyline([(41.6, t), (37.8, t), (37.8, b), (41.6, b)], 1.35)
    e_mid = segment_d(37.8, cy, 41.0, cy, 1.35)
    el = polyline([(45.4, t), (45.4, b), (49.2, b)], 1.35)
    return lambda x, y: max(q(x, y), e(x, y), e_mid(x, y), el(x, y))


letters = letters_d()


def button(k, state):
    cx, cy, rx, ry = BUTTONS[k]
    shape = ellipse_d(cx, cy, rx, ry)
    press = 1.0 if state == "pressed" else 0.0
    glyph = digit(k, cx, cy + press)
    face = {"normal": ((226, 228, 233), (160, 164, 172)),
            "highlighted": ((176, 214, 255), (62, 128, 220)),
            "pressed": ((150, 154, 162), (118, 122, 130))}[state]
    ink = {"normal": (52, 56, 66), "highlighted": (12, 40, 96), "pressed": (40, 43, 50)}[state]

    def picture(x, y):
        d = shape(x, y)
        if d < 0:
            return None
        if d < 1.6:  # the recess between the body and the button
            return (22, 23, 27, 1)
        # light from the top left: a soft dome; pressed buttons are lit from below
        nx, ny = (x - cx) / rx, (y - cy - press) / ry
        light = (-nx - ny) * 0.5 + 0.5
        if press:
            light = 1 - light
        colour = mix(face[1], face[0], clamp(light, 0, 1))
        if glyph(x, y) >= 0:
            colour = mix(colour, ink, 0.92)
        return colour + (1,)
    return picture


def led(lit):
    l, t, r, b, radius = LED_STRIP
    shape = rounded_rect_d(l, t, r, b, radius)

    def picture(x, y):
        if shape(x, y) < 0:
            return None
        cx, cy = (l + r) / 2, (t + b) / 2
        if lit:
            glow = max(0.0, 1 - math.hypot((x - cx) / 14, (y - cy) / 3.2))
            colour = mix((214, 30, 22), (255, 178, 156), glow ** 1.2)
        else:
            colour = mix((58, 16, 16), (92, 34, 32), max(0.0, 1 - abs(y - cy + 1) / 2.5))
        return colour + (1,)
    return picture


def picture_for(name):
    if name == "c":
        return body
    if name == "ln":
        return led(False)
    if name[0] == "l":
        return led(True)
    state = {"n": "normal", "o": "highlighted", "d": "pressed"}[name[1]]
    return button(int(name[2]), state)


# --- rendering

def render():
    sheet = [[(0.0, 0.0, 0.0, 0.0)] * SHEET_W for _ in range(SHEET_H)]
    step = 1.0 / SAMPLES
    for name, (left, top, right, bottom, dx, dy) in read_map():
        picture = picture_for(name)
        for sy in range(top, bottom):
            for sx in range(left, right):
                wx, wy = sx - left + dx, sy - top + dy
                r = g = b = a = 0.0
                for j in range(SAMPLES):
                    for i in range(SAMPLES):
                        p = picture(wx + (i + 0.5) * step, wy + (j + 0.5) * step)
                        if p:
                            r, g, b, a = r + p[0], g + p[1], b + p[2], a + 1
                n = SAMPLES * SAMPLES
                sheet[sy][sx] = (r / n, g / n, b / n, a / n)  # premultiplied by coverage
    rows = []
    for row in sheet:
        out = []
        for r, g, b, a in row:
            if a <= 0:
                out.append([0, 0, 0, 0])
            else:
                out.append([int(round(clamp(c / a))) for c in (r, g, b)] + [int(round(a * 255))])
        rows.append(out)
    return rows


if __name__ == "__main__":
    with open("pilot.png", "wb") as f:
        f.write(png(render()))
