#!/usr/bin/env python3
"""Draws the events grid's pictures (16 x 16, and 32 x 32 as @2x): a dark
round button bearing the digit 1 to 4 for the button that drove a channel
(event-button-1..4.png) and a yellow disc with the letter R
(event-r.png). Run it from this folder; it uses the shapes of make_icons.py."""
from make_icons import arc, circle, png, render, segment

DARK = (50, 54, 62)
EDGE = (20, 22, 26)
WHITE = (245, 245, 245)
YELLOW = (240, 190, 40)
AMBER = (170, 120, 10)
STROKE = 1.7

DIGITS = {
    1: [segment(8.4, 4, 8.4, 12, STROKE), segment(6.2, 5.8, 8.4, 4, STROKE)],
    2: [arc(8, 6.4, 2.3, STROKE, -40, 180), segment(9.8, 7.9, 5.8, 12, STROKE), segment(5.8, 12, 10.4, 12, STROKE)],
    3: [arc(8, 6.1, 2.1, STROKE, -90, 155), arc(8, 10, 2.1, STROKE, -155, 90)],
    4: [segment(9.6, 4, 9.6, 12, STROKE), segment(9.6, 4, 5.4, 9.8, STROKE), segment(5.4, 9.8, 11.2, 9.8, STROKE)],
}
LETTER_R = [segment(6.2, 4, 6.2, 12, STROKE), segment(6.2, 4, 8, 4, STROKE), segment(6.2, 8.4, 8, 8.4, STROKE),
            arc(8, 6.2, 2.2, STROKE, -90, 90), segment(8.2, 8.4, 10.6, 12, STROKE)]


def button(strokes):
    return [(circle(8, 8, 7.6), EDGE), (circle(8, 8, 6.8), DARK)] + [(s, WHITE) for s in strokes]


def disc(strokes):
    return [(circle(8, 8, 7.6), AMBER), (circle(8, 8, 6.8), YELLOW)] + [(s, EDGE) for s in strokes]


PICTURES = {"event-button-%d" % n: button(strokes) for n, strokes in DIGITS.items()}
PICTURES["event-r"] = disc(LETTER_R)

if __name__ == "__main__":
    for name, layers in PICTURES.items():
        with open(name + ".png", "wb") as f:
            f.write(png(render(16, layers)))
        with open(name + "@2x.png", "wb") as f:
            f.write(png(render(32, layers, scale=2.0)))
