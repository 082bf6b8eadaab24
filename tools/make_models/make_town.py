#!/usr/bin/env python3
"""The town's buildings: assets/models/town/<building>.glb.

Each building of scenes/main/town.json is a box of walls with a flat roof slab, window panes
and a door: the boxes stay the scene's colliders and navigation sources, which the walkers and
the car find their way round. The models give the same boxes a look: plinth and cornice, a
gabled or parapeted roof, framed windows with sills and cross bars, doors with casings and a
step, awnings over the shop fronts, chimneys; the tower gets clock faces and a pointed roof.
They are made from the scene's own boxes, so a model always sits where its walls are: its
origin is on the ground under the middle of the building's walls, the scene's `Look` child.
Rerun after moving a building or a window in the scene:
    tools/make_models/make_town.py
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glb import Mesh, Model, Node, euler  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE = os.path.join(HERE, "..", "..", "scenes", "main", "town.json")
OUT = os.path.join(HERE, "..", "..", "assets", "models", "town")

# roof: "gable" (the ridge along the longer side) or "flat" (a parapet round a flat roof);
# front: the shop front, with awnings over its ground-floor windows and a door in its middle
# (the scene has no door object there: nobody goes in); chimney: whether one rises through
# the roof.
BUILDINGS = {
    "Shop": {"roof": "gable", "front": "+x", "awning": ("#2E6E4A", "#E8E2D0")},
    "Bakery": {"roof": "gable", "front": "+x", "awning": ("#A8402E", "#F0E6D2")},
    "TownHall": {"roof": "flat"},
    "HouseA": {"roof": "gable", "chimney": True},
    "HouseB": {"roof": "gable", "chimney": True},
    "HouseC": {"roof": "gable", "chimney": True},
    "Depot": {"roof": "flat"},
}
PITCH = 30.0  # degrees
GLASS, FRAME, DOOR = "#4A6478", "#E8E4DA", "#5A3C24"


def hex_colour(rgba, scale=1.0):
    return "#" + "".join(f"{max(0, min(255, round(c * scale * 255))):02X}" for c in rgba[:3])


def wall_colours(rgba):
    """The walls' colour with the darker trim and plinth made from it."""
    return {"Wall": hex_colour(rgba), "Trim": hex_colour(rgba, 0.82),
            "Plinth": hex_colour(rgba, 0.55)}


def band(m, material, size, y0, y1, out):
    """A band standing `out` proud of all four walls of a box of `size`, from y0 to y1."""
    hx, hz = size[0] / 2 + out, size[2] / 2 + out
    m.span(material, -hx, hx, y0, y1, -hz, hz)


def renderer(obj):
    return next((c for c in obj.get("components", []) if c["type"] == "MeshRenderer"), None)


class Face:
    """One side of the walls: which axis its normal lies along, which way it points and where
    its plane is, in the building's own axes."""

    def __init__(self, axis, sign, plane):
        self.axis, self.sign = axis, sign  # axis 0 (x) or 2 (z), sign +1 or -1
        self.plane = plane  # the face's coordinate on that axis

    def span(self, m, material, along, up, out):
        """A box given by (lo, hi) ranges along the face, up it and out of it (outwards from
        the face plane at out = 0 is positive)."""
        a0, a1 = along
        y0, y1 = up
        t0, t1 = sorted((self.plane + self.sign * out[0], self.plane + self.sign * out[1]))
        if self.axis == 0:
            m.span(material, t0, t1, y0, y1, a0, a1)
        else:
            m.span(material, a0, a1, y0, y1, t0, t1)


def faces_of(size):
    """The four walls' outer faces of a box of `size` centred on the origin, by name."""
    return {name: Face(axis, sign, sign * size[axis] / 2)
            for name, axis, sign in (("+x", 0, 1), ("-x", 0, -1), ("+z", 2, 1), ("-z", 2, -1))}


def opening(obj, centre):
    """A window's or door's place on its face: the face's name, its middle along the face and
    up it, and its width and height."""
    p, s = obj["position"], obj["scale"]
    local = (p[0] - centre[0], p[2] - centre[2])
    if s[0] < s[2]:  # thin in x: on an x face
        return ("+x" if local[0] > 0 else "-x"), local[1], p[1], s[2], s[1]
    return ("+z" if local[1] > 0 else "-z"), local[0], p[1], s[0], s[1]


def window(m, face, middle, mid_y, width, height):
    w, h, f = width / 2, height / 2, 0.09
    y0, y1 = mid_y - h, mid_y + h
    face.span(m, "Glass", (middle - w, middle + w), (y0, y1), (0, 0.02))
    deep = (0, 0.07)
    face.span(m, "Frame", (middle - w - f, middle + w + f), (y1, y1 + f), deep)
    face.span(m, "Frame", (middle - w - f, middle - w), (y0, y1), deep)
    face.span(m, "Frame", (middle + w, middle + w + f), (y0, y1), deep)
    face.span(m, "Frame", (middle - 0.025, middle + 0.025), (y0, y1), (0, 0.04))
    face.span(m, "Frame", (middle - w, middle + w), (mid_y + 0.1, mid_y + 0.15), (0, 0.04))
    face.span(m, "Trim", (middle - w - 0.16, middle + w + 0.16), (y0 - 0.1, y0), (0, 0.14))


def door(m, face, middle, width, height):
    w = width / 2
    face.span(m, "Door", (middle - w, middle + w), (0.05, height), (0, 0.03))
    face.span(m, "Frame", (middle - w - 0.1, middle - w), (0, height + 0.1), (0, 0.06))
    face.span(m, "Frame", (middle + w, middle + w + 0.1), (0, height + 0.1), (0, 0.06))
    face.span(m, "Frame", (middle - w - 0.1, middle + w + 0.1), (height, height + 0.1),
              (0, 0.06))
    face.span(m, "Trim", (middle - w - 0.1, middle + w + 0.1), (height + 0.25, height + 0.32),
              (0, 0.5))  # a little canopy
    face.span(m, "Plinth", (middle - w - 0.25, middle + w + 0.25), (0, 0.05), (0, 0.45))
    face.span(m, "Door", (middle + w - 0.18, middle + w - 0.1), (0.95, 1.05), (0.03, 0.08))


def awning(m, face, middle, mid_y, width, height):
    """Striped cloth sloping out and down over a window, with a short valance at its edge."""
    top = mid_y + height / 2 + 0.4
    stripes = 6
    step = (width + 0.4) / stripes
    drop, reach = 0.4, 0.75
    slope = math.degrees(math.atan2(drop, reach))
    length = math.hypot(drop, reach)
    for i in range(stripes):
        a = middle - width / 2 - 0.2 + (i + 0.5) * step
        material = "AwningA" if i % 2 == 0 else "AwningB"
        centre = [0.0, top - drop / 2, 0.0]
        centre[face.axis] = face.plane + face.sign * reach / 2
        centre[2 - face.axis] = a
        if face.axis == 0:  # the outer edge tips down, about z
            m.box(material, tuple(centre), (length, 0.03, step), euler(z=-face.sign * slope))
        else:  # about x
            m.box(material, tuple(centre), (step, 0.03, length), euler(x=face.sign * slope))
        face.span(m, material, (a - step / 2, a + step / 2), (top - drop - 0.16, top - drop),
                  (reach - 0.01, reach + 0.01))


def gable_roof(m, size, along_x):
    """Two slabs meeting over the middle along the longer side, a ridge cap, and the walls'
    colour closing the triangles at the ends."""
    sx, h, sz = size
    span, length = (sz, sx) if along_x else (sx, sz)
    half = span / 2
    slope = math.tan(math.radians(PITCH))
    rise = half * slope
    part = Mesh()
    # built with the ridge along z, then turned if it runs along x
    part.prism("Wall", (0, h, 0), span, rise, length)
    slab, over = 0.16, 0.4  # the slabs' thickness and how far they reach past the walls
    eaves_length = length + 1.2 * over  # the gable ends overhang a little less than the eaves
    part.gable_slabs("Roof", "z", half, h, PITCH, over, slab, eaves_length)
    part.box("RoofDark", (0, h + rise + slab + 0.02, 0), (0.32, 0.12, eaves_length + 0.04))
    for material, triangles in part.parts.items():
        for tri in triangles:
            if along_x:  # a quarter turn about y: (x, y, z) -> (z, y, -x), winding kept
                tri = tuple((p[2], p[1], -p[0]) for p in tri)
            m.tri(material, *tri)
    return rise


def flat_roof(m, size):
    sx, h, sz = size
    m.span("RoofDark", -sx / 2 + 0.1, sx / 2 - 0.1, h, h + 0.05, -sz / 2 + 0.1, sz / 2 - 0.1)
    p, t = 0.5, 0.2  # the parapet's height and thickness
    m.span("Trim", -sx / 2 - 0.05, sx / 2 + 0.05, h, h + p, -sz / 2 - 0.05, -sz / 2 + t)
    m.span("Trim", -sx / 2 - 0.05, sx / 2 + 0.05, h, h + p, sz / 2 - t, sz / 2 + 0.05)
    m.span("Trim", -sx / 2 - 0.05, -sx / 2 + t, h, h + p, -sz / 2 + t, sz / 2 - t)
    m.span("Trim", sx / 2 - t, sx / 2 + 0.05, h, h + p, -sz / 2 + t, sz / 2 - t)


def building(name, obj, style):
    parts = {c["name"]: c for c in obj["children"]}
    walls = parts["Walls"]
    centre, size = walls["position"], walls["scale"]
    roof = renderer(parts["Roof"])["color"]
    colours = dict(wall_colours(renderer(walls)["color"]), Roof=hex_colour(roof),
                   RoofDark=hex_colour(roof, 0.7), Glass=GLASS, Frame=FRAME, Door=DOOR)
    m = Mesh()
    sx, h, sz = size
    band(m, "Wall", size, 0, h, 0)
    band(m, "Plinth", size, 0, 0.45, 0.04)
    faces = faces_of(size)
    for child_name, child in parts.items():
        if child_name.startswith("Win"):
            face, middle, mid_y, width, height = opening(child, centre)
            window(m, faces[face], middle, mid_y, width, height)
            if style.get("front") == face and mid_y < 3:
                awning(m, faces[face], middle, mid_y, width, height)
        elif child_name == "Door":
            face, middle, _, width, height = opening(child, centre)
            door(m, faces[face], middle, width, height)
    if style.get("front"):
        door(m, faces[style["front"]], 0.0, 1.1, 2.2)
        colours["AwningA"], colours["AwningB"] = style["awning"]
    if style["roof"] == "gable":
        band(m, "Trim", size, h - 0.22, h, 0.06)  # the cornice under the eaves
        rise = gable_roof(m, size, along_x=sx > sz)
        if style.get("chimney"):
            cx, cz = (sx / 4, sz / 6) if sx > sz else (sx / 6, sz / 4)
            m.span("Plinth", cx - 0.35, cx + 0.35, h, h + rise + 0.7, cz - 0.35, cz + 0.35)
            m.span("RoofDark", cx - 0.42, cx + 0.42, h + rise + 0.7, h + rise + 0.8, cz - 0.42,
                   cz + 0.42)
    else:
        flat_roof(m, size)
    model = Model(colours)
    model.add(Node(name, m))
    return model


def tower(obj):
    parts = {c["name"]: c for c in obj["children"]}
    shaft = parts["Shaft"]
    size = shaft["scale"]
    sx, h, sz = size
    wall = renderer(shaft)["color"]
    m = Mesh()
    band(m, "Wall", size, 0, h, 0)
    band(m, "Plinth", size, 0, 0.6, 0.06)
    for y in (4.0, 8.0, h - 0.3):  # bands between the storeys and under the roof
        band(m, "Trim", size, y, y + 0.3, 0.06)
    faces = faces_of(size)
    clock_y = h - 1.6
    for face in faces.values():
        turn = euler(x=90) if face.axis == 2 else euler(z=90)  # a disc facing out

        def at(out, along=0.0, up=0.0):
            p = [0.0, clock_y + up, 0.0]
            p[face.axis] = face.plane + face.sign * out
            p[2 - face.axis] = along
            return tuple(p)

        m.cylinder("Trim", at(0.03), 0.95, 0.06, sides=16, rotation=turn)
        m.cylinder("Face", at(0.07), 0.82, 0.04, sides=16, rotation=turn)
        # the hands at ten past ten, the way clocks are shown: each a bar turned about the
        # face's normal, from the middle outwards
        for length, angle in ((0.5, 60.0), (0.72, -60.0)):
            a = math.radians(angle)
            if face.axis == 0:  # about x, up turns towards +z
                roll, along = euler(x=angle), math.sin(a)
            else:  # about z, up turns towards -x
                roll, along = euler(z=angle), -math.sin(a)
            m.box("Hands", at(0.11, along * length / 2, math.cos(a) * length / 2),
                  (0.06, length, 0.06), roll)
        window(m, face, 0.0, 6.0, 0.7, 1.2)  # a narrow window on each face's middle storey
    # a pointed roof of four sides, turned to stand square on the shaft, and a finial
    radius = (sx / 2 + 0.3) * math.sqrt(2)
    m.cylinder("Roof", (0, h + 1.9, 0), radius, 3.8, sides=4, top_radius=0, rotation=euler(y=45))
    m.cylinder("RoofDark", (0, h + 4.1, 0), 0.05, 0.8, sides=6)
    m.sphere("RoofDark", (0, h + 4.5, 0), 0.14, rings=3, sides=6)
    model = Model(dict(wall_colours(wall), Roof="#4A5058", RoofDark="#2E3238", Face="#F2EEE2",
                       Hands="#1E1E22", Glass=GLASS, Frame=FRAME))
    model.add(Node("Tower", m))
    return model


def main():
    town = json.load(open(SCENE, encoding="utf-8"))["objects"][0]
    objects = {o["name"]: o for o in town["children"]}
    os.makedirs(OUT, exist_ok=True)
    for name, style in BUILDINGS.items():
        building(name, objects[name], style).write(os.path.join(OUT, name.lower() + ".glb"))
    tower(objects["Tower"]).write(os.path.join(OUT, "tower.glb"))


if __name__ == "__main__":
    main()
