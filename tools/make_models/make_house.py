#!/usr/bin/env python3
"""The family's house and furniture: assets/models/house/{shell,bed,table,drawers}.glb.

The furniture has its origin on the floor under its middle; the bed's head is at -x, the
drawers' fronts face +z (the moving drawer is the scene's own object). The shell (floor,
walls with their door and window openings, the gabled roof, the chimney) has its origin on
the ground under the house's middle, the front door in the -x wall; its pieces follow the
scene's colliders, which stay what the player walks against. The doors swing and stay the
scene's own. Rerun after a change:
    tools/make_models/make_house.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glb import Mesh, Model, Node, euler  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models",
                   "house")
COLOURS = {"Wood": "#8A5E34", "WoodDark": "#5E3E22", "Sheet": "#DADAE0", "Blanket": "#A6333A",
           "Pillow": "#EEEEF2", "Brass": "#C8A040"}


def bed():
    m = Mesh()
    m.box("Wood", (0, 0.16, 0), (2.1, 0.18, 1.9))  # frame
    for x in (-1.0, 1.0):
        for z in (-0.88, 0.88):
            m.box("WoodDark", (x, 0.04, z), (0.1, 0.08, 0.1))
    m.box("Sheet", (0, 0.39, 0), (2.0, 0.28, 1.8))  # mattress
    m.box("Blanket", (0.46, 0.54, 0), (1.12, 0.03, 1.84))
    m.box("Blanket", (0.46, 0.38, 0.915), (1.12, 0.32, 0.02))
    m.box("Blanket", (0.46, 0.38, -0.915), (1.12, 0.32, 0.02))
    m.box("Pillow", (-0.65, 0.58, 0), (0.5, 0.1, 1.2))
    m.box("WoodDark", (-1.075, 0.55, 0), (0.15, 1.1, 1.9))  # headboard
    m.box("Wood", (-1.075, 1.12, 0), (0.2, 0.06, 1.96))
    model = Model(COLOURS)
    model.add(Node("Bed", m))
    return model


def table():
    m = Mesh()
    m.box("Wood", (0, 0.78, 0), (1.6, 0.04, 1.2))
    m.box("WoodDark", (0, 0.72, 0), (1.44, 0.08, 1.04))  # apron
    for x in (-0.7, 0.7):
        for z in (-0.5, 0.5):
            m.box("WoodDark", (x, 0.38, z), (0.08, 0.72, 0.08))
    # the chair at +x, its back away from the table
    m.box("Wood", (1.2, 0.45, 0), (0.42, 0.04, 0.42))
    for x in (1.02, 1.38):
        for z in (-0.18, 0.18):
            m.box("WoodDark", (x, 0.22, z), (0.04, 0.44, 0.04))
    m.box("WoodDark", (1.38, 0.75, 0), (0.04, 0.6, 0.4))
    model = Model(COLOURS)
    model.add(Node("Table", m))
    return model


def drawers():
    m = Mesh()
    m.box("Wood", (0, 0.47, 0.25), (1.2, 0.86, 0.5))
    m.box("WoodDark", (0, 0.92, 0.25), (1.26, 0.04, 0.54))  # top
    for x in (-0.56, 0.56):
        m.box("WoodDark", (x, 0.02, 0.05), (0.08, 0.04, 0.08))
        m.box("WoodDark", (x, 0.02, 0.45), (0.08, 0.04, 0.08))
    m.box("WoodDark", (0, 0.3, 0.505), (1.05, 0.22, 0.02))  # the lower drawer's front
    m.box("Brass", (0, 0.3, 0.52), (0.2, 0.03, 0.02))
    model = Model(COLOURS)
    model.add(Node("Drawers", m))
    return model


# ------------------------------------------------------------------------------ the shell
# Few materials: each is one draw of the whole shell. The ceiling is hidden by the lining.
SHELL_COLOURS = {"Plaster": "#DBCCAD", "Plinth": "#8C8478", "Wood": "#8A6442", "Roof": "#80382B"}

HALF_X, HALF_Z = 6.0, 5.0  # the outer faces of the walls
THICK = 0.2
FLOOR_TOP, WALL_TOP = 0.05, 2.8  # WALL_TOP: the ceiling's underside
EAVE = 3.0  # where the roof's underside meets the outer walls, as the roof's colliders lie
PITCH = 22.0  # degrees, the roof's slope
FRONT_DOOR = (-0.65, 0.65, 2.3)  # z0, z1, head height, in the -x wall
INNER_DOOR = (-4.15, -2.85, 2.3)  # z0, z1, head height, in the wall at x = 0
# the windows' openings: wall (side), middle along the wall, and the panes' size
WINDOWS = [("south", -3.0), ("north", 3.0), ("north", -3.5), ("east", -1.0)]
PANE_W, PANE_H, PANE_MID = 1.2, 0.9, 1.55


def wall(m, material, along, a0, a1, t0, t1, y0, y1, openings):
    """A wall from a0 to a1 along x ("x") or z ("z"), t0..t1 thick across it, from y0 to y1,
    with rectangular openings (a0, a1, bottom, top) cut out of it."""

    def piece(b0, b1, c0, c1):
        if b1 - b0 > 1e-6 and c1 - c0 > 1e-6:
            if along == "x":
                m.span(material, b0, b1, c0, c1, t0, t1)
            else:
                m.span(material, t0, t1, c0, c1, b0, b1)

    at = a0
    for o0, o1, bottom, top in sorted(openings):
        piece(at, o0, y0, y1)
        piece(o0, o1, y0, bottom)
        piece(o0, o1, top, y1)
        at = o1
    piece(at, a1, y0, y1)


def gable(m, material, x0, x1, points):
    """A flat convex piece between x0 and x1 whose outline is `points`, (z, y) pairs listed
    anticlockwise as drawn with z to the right and y up; its faces point outwards."""
    n = len(points)
    for i in range(1, n - 1):  # the two caps, as fans
        a, b, c = points[0], points[i], points[i + 1]
        m.tri(material, (x1, a[1], a[0]), (x1, c[1], c[0]), (x1, b[1], b[0]))
        m.tri(material, (x0, a[1], a[0]), (x0, b[1], b[0]), (x0, c[1], c[0]))
    for i in range(n):
        (za, ya), (zb, yb) = points[i], points[(i + 1) % n]
        m.quad(material, (x0, ya, za), (x1, ya, za), (x1, yb, zb), (x0, yb, zb))


def window_frame(m, side, middle):
    """The frame, cross bars and sill round a window's opening, outside and in."""
    w, h = PANE_W / 2, PANE_H / 2
    y0, y1 = PANE_MID - h, PANE_MID + h
    f = 0.1  # the frame's width round the opening
    # (across the wall: the outer face, outwards, inner face, inwards) for each side
    outer, out_sign = {"south": (-HALF_Z, -1), "north": (HALF_Z, 1), "east": (HALF_X, 1)}[side]
    inner = outer - out_sign * THICK

    def box(a0, a1, b0, b1, t0, t1, material="Wood"):
        lo, hi = min(t0, t1), max(t0, t1)
        if side == "east":
            m.span(material, lo, hi, b0, b1, middle + a0, middle + a1)
        else:
            m.span(material, middle + a0, middle + a1, b0, b1, lo, hi)

    for face, sign, depth in ((outer, out_sign, 0.08), (inner, -out_sign, 0.05)):
        t0, t1 = face, face + sign * depth
        box(-w - f, w + f, y0 - f, y0, t0, t1)  # bottom
        box(-w - f, w + f, y1, y1 + f, t0, t1)  # top
        box(-w - f, -w, y0, y1, t0, t1)  # sides
        box(w, w + f, y0, y1, t0, t1)
    # the cross bars just outside the outer pane, and the sill below the frame
    bars = (outer + out_sign * 0.085, outer + out_sign * 0.1)
    box(-0.025, 0.025, y0, y1, *bars)
    box(-w, w, PANE_MID + 0.1, PANE_MID + 0.15, *bars)
    box(-w - 0.2, w + 0.2, y0 - f - 0.05, y0 - f, outer, outer + out_sign * 0.14, "Plaster")


def shell():
    m = Mesh()
    m.span("Wood", -HALF_X, HALF_X, -0.15, FLOOR_TOP, -HALF_Z, HALF_Z)
    ix, iz = HALF_X - THICK, HALF_Z - THICK
    windows = {"south": [], "north": [], "east": []}
    for side, mid in WINDOWS:
        windows[side].append((mid - PANE_W / 2, mid + PANE_W / 2, PANE_MID - PANE_H / 2,
                              PANE_MID + PANE_H / 2))
    # The long walls run the house's whole length, the end walls stand between them; the
    # outer walls rise past the ceiling to the eaves.
    wall(m, "Plaster", "x", -HALF_X, HALF_X, -HALF_Z, -iz, FLOOR_TOP, EAVE, windows["south"])
    wall(m, "Plaster", "x", -HALF_X, HALF_X, iz, HALF_Z, FLOOR_TOP, EAVE, windows["north"])
    wall(m, "Plaster", "z", -iz, iz, ix, HALF_X, FLOOR_TOP, EAVE, windows["east"])
    d0, d1, dh = FRONT_DOOR
    wall(m, "Plaster", "z", -iz, iz, -HALF_X, -ix, FLOOR_TOP, EAVE, [(d0, d1, FLOOR_TOP, dh)])
    i0, i1, ih = INNER_DOOR
    wall(m, "Plaster", "z", -iz, iz, -0.1, 0.1, FLOOR_TOP, WALL_TOP, [(i0, i1, FLOOR_TOP, ih)])
    # a darker plinth round the foot of the outer walls
    p = 0.03
    m.span("Plinth", -HALF_X - p, HALF_X + p, -0.05, 0.4, -HALF_Z - p, -HALF_Z)
    m.span("Plinth", -HALF_X - p, HALF_X + p, -0.05, 0.4, HALF_Z, HALF_Z + p)
    m.span("Plinth", HALF_X, HALF_X + p, -0.05, 0.4, -HALF_Z, HALF_Z)
    m.span("Plinth", -HALF_X - p, -HALF_X, -0.05, 0.4, -HALF_Z, d0)
    m.span("Plinth", -HALF_X - p, -HALF_X, -0.05, 0.4, d1, HALF_Z)
    # the doors' casings on both faces of their walls
    for x_face, sign in ((-HALF_X, -1), (-ix, 1)):
        t0, t1 = sorted((x_face, x_face + sign * 0.03))
        m.span("Wood", t0, t1, FLOOR_TOP, dh + 0.1, d0 - 0.1, d0)
        m.span("Wood", t0, t1, FLOOR_TOP, dh + 0.1, d1, d1 + 0.1)
        m.span("Wood", t0, t1, dh, dh + 0.1, d0, d1)
    for x_face, sign in ((-0.1, -1), (0.1, 1)):
        t0, t1 = sorted((x_face + sign * 0.01, x_face + sign * 0.04))  # clear of the lining
        m.span("Wood", t0, t1, FLOOR_TOP, ih + 0.08, i0 - 0.08, i0)
        m.span("Wood", t0, t1, FLOOR_TOP, ih + 0.08, i1, i1 + 0.08)
        m.span("Wood", t0, t1, ih, ih + 0.08, i0, i1)
    for side, middle in WINDOWS:
        window_frame(m, side, middle)
    m.span("Plaster", -ix, ix, WALL_TOP, WALL_TOP + 0.1, -iz, iz)

    # The roof: two slabs meeting over the middle, overhanging the walls, a ridge cap on top.
    slab = 0.14
    ridge_y = m.gable_slabs("Roof", "x", HALF_Z, EAVE, PITCH, 0.45, slab, 2 * HALF_X + 0.8)
    m.box("Roof", (0, ridge_y + slab + 0.02, 0), (2 * HALF_X + 0.84, 0.12, 0.3))
    # The gables close the roof's ends above the end walls. They reach down into the walls,
    # so no seam shows where they meet: the faces they share are the same plaster in the same
    # light.
    under = [(-HALF_Z, WALL_TOP), (HALF_Z, WALL_TOP), (HALF_Z, EAVE), (0, ridge_y),
             (-HALF_Z, EAVE)]
    for x in (-HALF_X + THICK / 2, HALF_X - THICK / 2):
        gable(m, "Plaster", x - THICK / 2, x + THICK / 2, under)
    # the chimney, through the north slope
    m.span("Roof", 2.6, 3.4, 3.8, ridge_y + 0.35, 1.5, 2.3)
    m.span("Plinth", 2.55, 3.45, ridge_y + 0.35, ridge_y + 0.43, 1.45, 2.35)

    model = Model(SHELL_COLOURS)
    model.add(Node("Shell", m))
    return model


def main():
    os.makedirs(OUT, exist_ok=True)
    shell().write(os.path.join(OUT, "shell.glb"))
    bed().write(os.path.join(OUT, "bed.glb"))
    table().write(os.path.join(OUT, "table.glb"))
    drawers().write(os.path.join(OUT, "drawers.glb"))


if __name__ == "__main__":
    main()
