#!/usr/bin/env python3
"""The booth's desk and what stands on it, and the barrier at the crossing:
assets/models/booth/{desk,stamp,lamp,monitor,tray,barrier}.glb.

Each model's origin is where the scene places the object it dresses: the desk at the middle
of its top, the stamp at its middle, the lamp and the tray at their feet, the monitor at the
middle of its screen, the barrier at the foot of its post. Rerun after a change:
    tools/make_models/make_desk.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glb import Mesh, Model, Node, euler  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models",
                   "booth")


def desk():
    m = Mesh()
    # The top's face is the desk collider's, 0.05 m above the origin: papers and notes rest
    # on the collider, and anything raised above it would swallow the thin ones.
    m.box("Wood", (0, -0.006, 0), (1.8, 0.088, 0.8))
    m.box("WoodDark", (0, 0.044, 0), (1.82, 0.012, 0.82))  # the top's lipped edge
    m.box("Blotter", (0.05, 0.05075, 0.02), (0.7, 0.0015, 0.42))
    m.box("WoodDark", (0, -0.38, -0.36), (1.76, 0.66, 0.04))  # modesty panel to the window
    for x in (-0.85, 0.85):
        m.box("WoodDark", (x, -0.38, 0), (0.06, 0.66, 0.76))  # side panels
    m.box("Wood", (-0.55, -0.3, 0.05), (0.5, 0.5, 0.5))  # drawer block
    for y in (-0.18, -0.42):
        m.box("WoodDark", (-0.55, y, 0.305), (0.44, 0.2, 0.012))  # drawer fronts
        m.box("Brass", (-0.55, y, 0.32), (0.08, 0.02, 0.02))  # handles
    model = Model({"Wood": "#7A5230", "WoodDark": "#5A3A20", "Blotter": "#2F4A3A",
                   "Brass": "#C8A040"})
    model.add(Node("Desk", m))
    return model


def stamp(ink):
    m = Mesh()
    m.cylinder("Wood", (0, -0.03, 0), 0.035, 0.02, sides=10)
    m.cylinder("Ink", (0, -0.045, 0), 0.031, 0.006, sides=10)
    m.cylinder("Wood", (0, 0.0, 0), 0.011, 0.04, sides=6)
    m.sphere("Handle", (0, 0.035, 0), 0.024, rings=4, sides=8, scale=(1, 0.9, 1))
    model = Model({"Wood": "#6A4528", "Ink": ink, "Handle": "#2A2A2A"})
    model.add(Node("Stamp", m))
    return model


def lamp():
    model = Model({"Enamel": "#27523A", "Brass": "#C8A040", "Bulb": "#FFF4CC"})
    base = Mesh()
    base.cylinder("Enamel", (0, 0.012, 0), 0.075, 0.024, sides=12, top_radius=0.06)
    base.cylinder("Brass", (0, 0.17, 0), 0.009, 0.3, sides=6)
    root = model.add(Node("Lamp", base))
    shade = Mesh()
    shade.cylinder("Enamel", (0, 0, 0), 0.085, 0.08, sides=12, top_radius=0.035, caps=False)
    shade.cylinder("Enamel", (0, 0.045, 0), 0.035, 0.012, sides=12)
    shade.sphere("Bulb", (0, -0.02, 0), 0.028, rings=3, sides=8)
    root.add(Node("Shade", shade, translation=(-0.03, 0.33, 0.03), rotation=euler(25, 0, 25)))
    return model


def monitor():
    m = Mesh()
    m.box("Casing", (0, 0, 0.02), (0.78, 0.54, 0.1))
    m.box("Casing", (0, -0.01, 0.12), (0.5, 0.38, 0.16))  # the tube's back
    m.box("Bezel", (0, 0, -0.031), (0.74, 0.5, 0.005))
    m.cylinder("Casing", (0, -0.33, 0.06), 0.03, 0.12, sides=8)
    m.box("Casing", (0, -0.39, 0.06), (0.3, 0.015, 0.18))
    m.box("Button", (0.3, -0.235, -0.034), (0.03, 0.02, 0.01))
    model = Model({"Casing": "#C8C0A8", "Bezel": "#3A3A38", "Button": "#7A2A20"})
    model.add(Node("Monitor", m))
    return model


def tray():
    """The tray the papers are handed into, open towards the officer (+z). Its floor is a
    sheet only 2 mm thick: the papers lie on the desk's collider inside it, not on the tray,
    and a thicker floor would hide the thin ones."""
    m = Mesh()
    m.box("Metal", (0, 0.001, 0), (0.3, 0.002, 0.36))
    for x in (-0.147, 0.147):
        m.box("Metal", (x, 0.015, 0), (0.006, 0.03, 0.36))
    m.box("Metal", (0, 0.015, -0.177), (0.288, 0.03, 0.006))
    model = Model({"Metal": "#5A6468"})
    model.add(Node("Tray", m))
    return model


def barrier():
    """A striped boom on a post, raised; lowered it would point along +x from its hinge."""
    model = Model({"Post": "#3A3A3A", "Red": "#B02020", "White": "#EEEEEE", "Weight": "#2A2A2A"})
    post = Mesh()
    post.box("Post", (0, 0.5, 0), (0.3, 1.0, 0.3))
    post.box("Red", (0, 1.02, 0), (0.34, 0.06, 0.34))
    root = model.add(Node("Post", post))
    boom = Mesh()
    stripes = 8
    for i in range(stripes):
        x0 = i * 5.0 / stripes
        boom.box("Red" if i % 2 == 0 else "White", (x0 + 5.0 / stripes / 2, 0, 0),
                 (5.0 / stripes, 0.1, 0.1))
    boom.box("Weight", (-0.35, 0, 0), (0.5, 0.2, 0.16))
    # raised: the crossing stands open, the officer's decisions let people through on foot
    root.add(Node("Boom", boom, translation=(0, 1.0, 0), rotation=euler(0, 0, 80)))
    return model


def main():
    os.makedirs(OUT, exist_ok=True)
    models = {"desk": desk(), "stamp_approved": stamp("#2F8F3F"), "stamp_denied": stamp("#B02020"),
              "lamp": lamp(), "monitor": monitor(), "tray": tray(), "barrier": barrier()}
    for name, model in models.items():
        model.write(os.path.join(OUT, name + ".glb"))


if __name__ == "__main__":
    main()
