#!/usr/bin/env python3
"""The officer's booth, its shell: assets/models/booth/booth.glb.

The origin is the middle of the booth's floor at ground level; the window wall is at -z (it
faces the crowd), the back wall with its door at +z. The scene keeps its own colliders (and
the whole-game walks through the back door rely on them), so the pieces here follow those
boxes: walls 0.1 m thick, 2.4 m x 2.0 m between the walls' middles, 2.45 m to the ceiling,
the window 1.4 m x 1.0 m from 0.9 m up, the door 0.9 m wide and 2.1 m high at the -x end of
the back wall. Rerun after a change:
    tools/make_models/make_booth.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glb import Mesh, Model, Node  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models",
                   "booth")

# Few materials: each is one draw of the whole shell.
COLOURS = {"Wall": "#B8B399", "Plinth": "#61735F", "Wood": "#4D3D2E"}

HALF_X, HALF_Z = 1.2, 1.0  # the walls' middles
THICK = 0.1
HEIGHT = 2.45  # the ceiling; the roof sits on it
WINDOW = (-0.7, 0.7, 0.9, 1.9)  # x0, x1, y0, y1
DOOR = (-1.1, -0.2, 2.1)  # x0, x1, height
DADO = 1.1  # the height of the painted band inside


def booth():
    m = Mesh()
    inner_x, inner_z = HALF_X - THICK / 2, HALF_Z - THICK / 2
    outer_x, outer_z = HALF_X + THICK / 2, HALF_Z + THICK / 2
    m.span("Wood", -inner_x, inner_x, 0, 0.02, -inner_z, inner_z)

    # Side walls run the booth's full depth; the front and back walls stand between them, so
    # no two faces share a plane.
    for x in (-HALF_X, HALF_X):
        m.span("Wall", x - THICK / 2, x + THICK / 2, 0, HEIGHT, -outer_z, outer_z)

    # The window wall: a darker plinth up to the sill, the wall around the opening above it.
    wx0, wx1, wy0, wy1 = WINDOW
    front = (-outer_z, -inner_z)
    m.span("Plinth", -inner_x, inner_x, 0, wy0, *front)
    m.span("Wall", -inner_x, inner_x, wy1, HEIGHT, *front)
    m.span("Wall", -inner_x, wx0, wy0, wy1, *front)
    m.span("Wall", wx1, inner_x, wy0, wy1, *front)

    # The window's frame inside (the sill the officer leans on, the head and the jambs) and
    # a drip sill outside.
    m.span("Wood", -0.78, 0.78, 0.89, 0.92, -inner_z, -inner_z + 0.16)
    m.span("Wood", -0.78, 0.78, 1.895, 1.935, -inner_z, -inner_z + 0.05)
    m.span("Wood", -0.745, -0.695, wy0, 1.91, -inner_z, -inner_z + 0.05)
    m.span("Wood", 0.695, 0.745, wy0, 1.91, -inner_z, -inner_z + 0.05)
    m.span("Wood", -0.8, 0.8, 0.86, 0.9, -outer_z - 0.08, -outer_z)

    # The back wall with the door opening at its -x end.
    dx0, dx1, dh = DOOR
    back = (inner_z, outer_z)
    m.span("Wall", -inner_x, dx0, 0, HEIGHT, *back)
    m.span("Wall", dx1, inner_x, 0, HEIGHT, *back)
    m.span("Wall", dx0, dx1, dh, HEIGHT, *back)
    # the door's casing outside, and a threshold
    m.span("Wood", dx0 - 0.05, dx0, 0, dh + 0.05, outer_z, outer_z + 0.02)
    m.span("Wood", dx1, dx1 + 0.07, 0, dh + 0.05, outer_z, outer_z + 0.02)
    m.span("Wood", dx0, dx1, dh, dh + 0.05, outer_z, outer_z + 0.02)
    m.span("Wood", dx0, dx1, 0, 0.025, inner_z, outer_z)

    # Inside: the painted band below the rail on three walls, broken by the door.
    band = 0.02
    for sign in (-1, 1):
        x = sign * inner_x
        m.span("Plinth", min(x, x - sign * band), max(x, x - sign * band), 0.02, DADO,
             -inner_z, inner_z - band)
        m.span("Wood", min(x, x - sign * 0.03), max(x, x - sign * 0.03), DADO - 0.015,
             DADO + 0.015, -inner_z, inner_z - band)
    m.span("Plinth", dx1, inner_x, 0.02, DADO, inner_z - band, inner_z)
    m.span("Plinth", -inner_x, dx0, 0.02, DADO, inner_z - band, inner_z)

    # The ceiling under a flat roof that overhangs the walls, with a fascia round its edge.
    m.span("Wall", -inner_x, inner_x, HEIGHT - 0.01, HEIGHT, -inner_z, inner_z)
    m.span("Wood", -outer_x - 0.12, outer_x + 0.12, HEIGHT, HEIGHT + 0.08, -outer_z - 0.12,
         outer_z + 0.12)
    m.span("Wood", -outer_x - 0.14, outer_x + 0.14, HEIGHT - 0.04, HEIGHT + 0.1,
         -outer_z - 0.14, -outer_z - 0.12)
    m.span("Wood", -outer_x - 0.14, outer_x + 0.14, HEIGHT - 0.04, HEIGHT + 0.1,
         outer_z + 0.12, outer_z + 0.14)
    for sign in (-1, 1):
        x0 = sign * (outer_x + 0.12)
        m.span("Wood", min(x0, x0 + sign * 0.02), max(x0, x0 + sign * 0.02), HEIGHT - 0.04,
             HEIGHT + 0.1, -outer_z - 0.12, outer_z + 0.12)

    # Corner posts, a little proud of the walls.
    for x in (-outer_x, outer_x):
        for z in (-outer_z, outer_z):
            m.span("Wood", x - 0.06, x + 0.06, 0, HEIGHT, z - 0.06, z + 0.06)

    model = Model(COLOURS)
    model.add(Node("Booth", m))
    return model


def main():
    os.makedirs(OUT, exist_ok=True)
    booth().write(os.path.join(OUT, "booth.glb"))


if __name__ == "__main__":
    main()
