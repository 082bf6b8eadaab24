#!/usr/bin/env python3
"""Trees of the town: assets/models/nature/{broadleaf,fir}.glb, about 3.5 m tall with the
origin at the foot of the trunk. The scene scales each tree to its size. Rerun after a change:
    tools/make_models/make_trees.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glb import Mesh, Model, Node  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models",
                   "nature")
COLOURS = {"Bark": "#5A4028", "Leaves": "#3D7034", "LeavesDark": "#2F5A2A"}


def broadleaf():
    m = Mesh()
    m.cylinder("Bark", (0, 0.8, 0), 0.12, 1.6, sides=7, top_radius=0.09)
    m.sphere("Leaves", (0, 2.4, 0), 0.9, rings=4, sides=8, scale=(1, 0.95, 1))
    m.sphere("LeavesDark", (0.45, 2.05, 0.2), 0.55, rings=3, sides=7)
    m.sphere("LeavesDark", (-0.4, 2.15, -0.3), 0.5, rings=3, sides=7)
    m.sphere("Leaves", (0.05, 3.05, -0.1), 0.5, rings=3, sides=7)
    model = Model(COLOURS)
    model.add(Node("Tree", m))
    return model


def fir():
    m = Mesh()
    m.cylinder("Bark", (0, 0.5, 0), 0.1, 1.0, sides=6)
    for y, r, h, leaves in ((1.2, 0.95, 1.3, "LeavesDark"), (2.0, 0.75, 1.2, "Leaves"),
                            (2.8, 0.5, 1.0, "LeavesDark")):
        m.cylinder(leaves, (0, y, 0), r, h, sides=8, top_radius=0)
    model = Model(COLOURS)
    model.add(Node("Tree", m))
    return model


def main():
    os.makedirs(OUT, exist_ok=True)
    broadleaf().write(os.path.join(OUT, "broadleaf.glb"))
    fir().write(os.path.join(OUT, "fir.glb"))


if __name__ == "__main__":
    main()
