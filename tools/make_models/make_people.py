#!/usr/bin/env python3
"""The people: one jointed body per build (assets/models/people/<build>.glb), with the clips
Idle, Walk, Run, HandOver, Turn and Fall.

Every body has the same joints (Hips > LegL, LegR, Torso > Head, ArmL, ArmR), the same
materials (Coat, Trousers, Skin, Hair, Hat, HatBand, Shoes, Eyes) and the same optional parts
under the head: hair styles HairShort, HairLong, HairBun and hats HatCap, HatBrim, HatFur,
HatBeret, HatScarf, HatPeaked. A scene picks the parts and recolours the materials per person
(tools/make_cast/make_cast.py does it from each person's look), so one file serves many people.

The object's origin is at the feet; the body faces +z. Rerun after a change:
    tools/make_models/make_people.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glb import Mesh, Model, Node, euler  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models",
                   "people")

# Width and height factors of the builds (the cast table's build names).
BUILDS = {"slim": (0.85, 1.0), "average": (1.0, 1.0), "stout": (1.3, 0.97), "tall": (0.95, 1.1),
          "short": (1.0, 0.9)}

COLOURS = {"Coat": "#6A6A6A", "Trousers": "#3A3A3A", "Skin": "#D8B090", "Hair": "#4A3020",
           "Hat": "#2A2A2A", "HatBand": "#101010", "Shoes": "#1E1A18", "Eyes": "#1A1A1A"}

JOINTS = ["Hips", "LegL", "LegR", "Torso", "Head", "ArmL", "ArmR"]


def head_parts(head):
    """The optional hair styles and hats, in the head joint's space (its origin at the neck)."""
    def part(name):
        return head.add(Node(name, Mesh(), optional=True))

    hair = part("HairShort")
    hair.mesh.sphere("Hair", (0, 0.155, -0.018), 0.118, rings=4, sides=10, scale=(1, 0.82, 1.02))
    hair = part("HairLong")
    hair.mesh.sphere("Hair", (0, 0.155, -0.018), 0.118, rings=4, sides=10, scale=(1, 0.82, 1.02))
    hair.mesh.box("Hair", (0, 0.06, -0.085), (0.21, 0.26, 0.07))
    hair = part("HairBun")
    hair.mesh.sphere("Hair", (0, 0.155, -0.018), 0.118, rings=4, sides=10, scale=(1, 0.82, 1.02))
    hair.mesh.sphere("Hair", (0, 0.2, -0.125), 0.05, rings=3, sides=6)

    hat = part("HatCap")
    hat.mesh.cylinder("Hat", (0, 0.245, 0), 0.122, 0.07, sides=10)
    hat.mesh.box("Hat", (0, 0.218, 0.13), (0.17, 0.014, 0.1))
    hat = part("HatBrim")
    hat.mesh.cylinder("Hat", (0, 0.225, 0), 0.19, 0.014, sides=12)
    hat.mesh.cylinder("Hat", (0, 0.28, 0), 0.115, 0.1, sides=10, top_radius=0.105)
    hat.mesh.cylinder("HatBand", (0, 0.24, 0), 0.117, 0.02, sides=10)
    hat = part("HatFur")
    hat.mesh.cylinder("Hat", (0, 0.27, 0), 0.135, 0.15, sides=10, top_radius=0.128)
    hat = part("HatBeret")
    hat.mesh.sphere("Hat", (0, 0.25, -0.012), 0.14, rings=3, sides=10, scale=(1, 0.32, 1))
    hat = part("HatScarf")
    hat.mesh.sphere("Hat", (0, 0.14, -0.02), 0.126, rings=4, sides=10, scale=(1, 1.12, 1.06))
    hat.mesh.box("Hat", (0, -0.01, 0.06), (0.09, 0.06, 0.05))
    hat = part("HatPeaked")
    hat.mesh.cylinder("Hat", (0, 0.275, 0), 0.135, 0.06, sides=10)
    hat.mesh.cylinder("HatBand", (0, 0.235, 0), 0.12, 0.03, sides=10)
    hat.mesh.box("HatBand", (0, 0.222, 0.125), (0.18, 0.014, 0.09))


def body(w, h):
    """The jointed body; returns the model and the rest pose of each joint."""
    model = Model(COLOURS)
    rest = {}

    hips_y = 0.86 * h
    hips = model.add(Node("Hips", Mesh(), translation=(0, hips_y, 0)))
    hips.mesh.box("Trousers", (0, 0, 0), (0.34 * w, 0.16 * h, 0.21 * w))
    rest["Hips"] = (0, hips_y, 0)

    for name, side in (("LegL", -1), ("LegR", 1)):
        leg = hips.add(Node(name, Mesh(), translation=(side * 0.09 * w, -0.02 * h, 0)))
        leg.mesh.box("Trousers", (0, -0.39 * h, 0), (0.14 * w, 0.8 * h, 0.16 * w))
        leg.mesh.box("Shoes", (0, -0.8 * h, 0.035), (0.12 * w + 0.01, 0.08 * h, 0.25))

    torso = hips.add(Node("Torso", Mesh(), translation=(0, 0.04 * h, 0)))
    # The coat reaches over the hips, with no wider hem: a hem's ledge would be too thin to
    # draw whole and show as a dotted line across the coat.
    torso.mesh.box("Coat", (0, 0.26 * h, 0), (0.4 * w, 0.56 * h, 0.25 * w))
    torso.mesh.cylinder("Skin", (0, 0.56 * h, 0), 0.05, 0.06 * h, sides=6)
    torso.mesh.box("Coat", (0, 0.53 * h, 0), (0.26 * w, 0.04, 0.2 * w))  # the collar

    head = torso.add(Node("Head", Mesh(), translation=(0, 0.58 * h, 0)))
    head.mesh.sphere("Skin", (0, 0.125, 0), 0.11, rings=4, sides=8, scale=(1, 1.15, 1.05))
    head.mesh.box("Skin", (0, 0.115, 0.115), (0.035, 0.05, 0.04))  # nose
    for side in (-1, 1):
        head.mesh.box("Eyes", (side * 0.038, 0.15, 0.104), (0.018, 0.014, 0.014))
    head_parts(head)

    for name, side in (("ArmL", -1), ("ArmR", 1)):
        arm = torso.add(Node(name, Mesh(), translation=(side * (0.2 * w + 0.05), 0.5 * h, 0)))
        arm.mesh.box("Coat", (0, -0.24 * h, 0), (0.1 * w + 0.01, 0.5 * h, 0.11))
        arm.mesh.box("Skin", (0, -0.53 * h, 0), (0.08, 0.09, 0.09))

    return model, rest


def clip(model, name, rest_hips, frames):
    """frames: [(time, hips_dy, {joint: (axis, degrees)})]; every joint is keyed in every clip,
    so a clip leaves no joint where the last one put it."""
    channels = [("Hips", "translation",
                 [(t, (rest_hips[0], rest_hips[1] + dy, rest_hips[2])) for t, dy, _ in frames])]
    for joint in JOINTS:
        channel = []
        for t, _, angles in frames:
            axis, degrees = angles.get(joint, ("x", 0))
            channel.append((t, euler(**{axis: degrees})))
        channels.append((joint, "rotation", channel))
    model.animation(name, channels)


def animations(model, rest, h):
    hips = rest["Hips"]
    clip(model, "Idle", hips, [
        (0.0, 0.0, {"ArmL": ("z", -3), "ArmR": ("z", 3)}),
        (1.0, -0.006 * h, {"Torso": ("x", 2), "Head": ("y", 6), "ArmL": ("z", -4),
                           "ArmR": ("z", 4)}),
        (2.0, 0.0, {"ArmL": ("z", -3), "ArmR": ("z", 3)}),
    ])
    # A leg swung forward is a negative turn about x (its foot goes to +z).
    walk = [(0.0, 0.0, 24, -24), (0.2, 0.03, 0, 0), (0.4, 0.0, -24, 24), (0.6, 0.03, 0, 0),
            (0.8, 0.0, 24, -24)]
    clip(model, "Walk", hips, [
        (t, dy * h, {"LegL": ("x", a), "LegR": ("x", b), "ArmL": ("x", -0.8 * a),
                     "ArmR": ("x", -0.8 * b), "Torso": ("x", 3)})
        for t, dy, a, b in walk])
    run = [(0.0, 0.0, 40, -40), (0.125, 0.06, 0, 0), (0.25, 0.0, -40, 40), (0.375, 0.06, 0, 0),
           (0.5, 0.0, 40, -40)]
    clip(model, "Run", hips, [
        (t, dy * h, {"LegL": ("x", a), "LegR": ("x", b), "ArmL": ("x", -a), "ArmR": ("x", -b),
                     "Torso": ("x", 12)})
        for t, dy, a, b in run])
    # The right arm reaches through the window with the papers and comes back.
    reach = {"ArmR": ("x", -80), "Torso": ("x", 7), "Head": ("x", 10)}
    clip(model, "HandOver", hips, [
        (0.0, 0.0, {}), (0.4, 0.0, reach), (0.75, 0.0, reach), (1.0, 0.0, {})])
    # Stepping on the spot while the walker turns the body.
    clip(model, "Turn", hips, [
        (0.0, 0.0, {}), (0.15, 0.02 * h, {"LegL": ("x", -15)}), (0.3, 0.0, {}),
        (0.45, 0.02 * h, {"LegR": ("x", -15)}), (0.6, 0.0, {})])
    # Shot: the knees give, then the body drops forward onto the ground.
    clip(model, "Fall", hips, [
        (0.0, 0.0, {}),
        (0.35, -0.25 * h, {"LegL": ("x", -30), "LegR": ("x", -20), "ArmL": ("x", -40),
                           "ArmR": ("x", -50), "Hips": ("x", 25)}),
        (0.9, -0.72 * h, {"LegL": ("x", -5), "LegR": ("x", 5), "ArmL": ("x", -150),
                          "ArmR": ("x", -140), "Hips": ("x", 88), "Head": ("x", -30)}),
        (1.2, -0.74 * h, {"LegL": ("x", 0), "LegR": ("x", 3), "ArmL": ("x", -160),
                          "ArmR": ("x", -150), "Hips": ("x", 90), "Head": ("x", -35)}),
    ])


def main():
    os.makedirs(OUT, exist_ok=True)
    for build, (w, h) in BUILDS.items():
        model, rest = body(w, h)
        animations(model, rest, h)
        model.write(os.path.join(OUT, build + ".glb"))


if __name__ == "__main__":
    main()
