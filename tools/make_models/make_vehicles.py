#!/usr/bin/env python3
"""The bus and the car: assets/models/vehicles/{bus,car}.glb.

Only the opaque body: the scenes keep their see-through glass as it is, so that the view from
inside stays clear. The bus's origin is on the ground under its middle; the car's is where its
physics body sits, 0.6 m above the ground. Both face +z. Rerun after a change:
    tools/make_models/make_vehicles.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glb import Mesh, Model, Node, euler  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models",
                   "vehicles")
WHEEL = euler(0, 0, 90)  # a cylinder turned to roll along z


def wheel(m, center, radius, width):
    m.cylinder("Tyre", center, radius, width, sides=12, rotation=WHEEL)
    side = 1 if center[0] > 0 else -1
    m.cylinder("Hub", (center[0] + side * (width / 2 + 0.005), center[1], center[2]),
               radius * 0.45, 0.02, sides=8, rotation=WHEEL)


def bus():
    m = Mesh()
    m.box("Paint", (0, 1.05, 0), (2.5, 1.5, 10))  # below the windows
    m.box("Paint", (0, 2.72, 0), (2.5, 0.36, 10))  # above them
    m.box("Roof", (0, 2.95, 0), (2.3, 0.1, 9.6))
    for z in (-4.3, -2.15, 0, 2.15, 4.3):  # window pillars
        for x in (-1.2, 1.2):
            m.box("Paint", (x, 2.2, z), (0.1, 0.7, 0.2))
    m.box("Stripe", (0, 1.05, 0), (2.52, 0.25, 10.02))
    m.box("Bumper", (0, 0.45, 5.02), (2.4, 0.2, 0.1))
    m.box("Bumper", (0, 0.45, -5.02), (2.4, 0.2, 0.1))
    m.box("Door", (-1.26, 1.5, 3.6), (0.04, 2.0, 1.1))
    m.box("Sign", (0, 2.75, 5.02), (1.6, 0.35, 0.03))
    for x in (-0.9, 0.9):
        m.box("Lamp", (x, 0.75, 5.03), (0.3, 0.18, 0.04))
    for z in (3.3, -3.3):
        for x in (-1.15, 1.15):
            wheel(m, (x, 0.5, z), 0.5, 0.3)
    model = Model({"Paint": "#C8A040", "Roof": "#E8E0C8", "Stripe": "#8A2A1A", "Door": "#4A4A48",
                   "Sign": "#F0F0E0", "Bumper": "#3A3A3A", "Lamp": "#F8F0C0", "Tyre": "#1A1A1A",
                   "Hub": "#9A9A9A"})
    model.add(Node("Bus", m))
    return model


def car():
    m = Mesh()
    m.box("Paint", (0, 0.45, 0), (1.8, 0.6, 4.0))
    m.box("Paint", (0, 0.78, 1.3), (1.7, 0.08, 1.3))  # the hood
    m.box("Paint", (0, 1.52, -0.35), (1.66, 0.06, 2.0))  # the roof over the glass
    for x in (-0.8, 0.8):
        for z, tilt in ((0.62, -20), (-0.35, 0), (-1.33, 0)):  # the pillars
            m.box("Paint", (x, 1.15, z), (0.07, 0.7, 0.08), rotation=euler(tilt, 0, 0))
    m.box("Chrome", (0, 0.3, 2.02), (1.85, 0.18, 0.12))
    m.box("Chrome", (0, 0.3, -2.02), (1.85, 0.18, 0.12))
    m.box("Grille", (0, 0.55, 2.01), (0.8, 0.16, 0.03))
    for x in (-0.65, 0.65):
        m.box("Lamp", (x, 0.55, 2.01), (0.3, 0.14, 0.04))
        m.box("Tail", (x, 0.55, -2.01), (0.3, 0.12, 0.04))
    m.box("Plate", (0, 0.3, -2.09), (0.45, 0.11, 0.02))
    for z in (1.3, -1.3):
        for x in (-0.82, 0.82):
            wheel(m, (x, -0.28, z), 0.32, 0.22)
    model = Model({"Paint": "#9E1F1A", "Chrome": "#B8B8B8", "Grille": "#2A2A2A",
                   "Lamp": "#F8F0C0", "Tail": "#A02020", "Plate": "#F0F0F0", "Tyre": "#1A1A1A",
                   "Hub": "#8A8A8A"})
    model.add(Node("Car", m))
    return model


def main():
    os.makedirs(OUT, exist_ok=True)
    bus().write(os.path.join(OUT, "bus.glb"))
    car().write(os.path.join(OUT, "car.glb"))


if __name__ == "__main__":
    main()
