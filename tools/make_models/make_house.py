#!/usr/bin/env python3
"""The family's furniture: assets/models/house/{bed,table,drawers}.glb, each with its origin
on the floor under its middle. The bed's head is at -x, the drawers' fronts face +z (the
moving drawer is the scene's own object). Rerun after a change:
    tools/make_models/make_house.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glb import Mesh, Model, Node  # noqa: E402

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


def main():
    os.makedirs(OUT, exist_ok=True)
    bed().write(os.path.join(OUT, "bed.glb"))
    table().write(os.path.join(OUT, "table.glb"))
    drawers().write(os.path.join(OUT, "drawers.glb"))


if __name__ == "__main__":
    main()
