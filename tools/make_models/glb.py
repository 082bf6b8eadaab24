"""A small writer of glTF 2.0 binary files (.glb) for the game's low-poly models.

Models are authored in the game's own axes: x right, y up, z forward (the way a model faces),
metres, with triangles wound so that cross(b - a, c - a) points out of the surface. glTF's axes
are right-handed, so the writer mirrors x and reverses the winding on the way out; the game's
loader does the same on the way in, and a glTF viewer shows the model as the game does.

Every triangle gets its own three vertices carrying the face normal: flat shading, the look the
whole game is drawn in. Colours are materials' base colours, one primitive per material.

Output is deterministic: the same model gives the same bytes, so re-running a script leaves the
checked-in files untouched unless the model changed.
"""

import json
import math
import struct


def _r(v):
    """Rounds a coordinate so that float noise never changes the bytes written."""
    r = round(v, 5)
    return 0.0 if r == 0 else r


# ----------------------------------------------------------------------------- rotations
def quat_axis(axis, degrees):
    """A rotation of `degrees` about a unit axis of the game's axes, as (x, y, z, w)."""
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def euler(x=0.0, y=0.0, z=0.0):
    """Rotation about z, then x, then y, in degrees: the game's own order."""
    return quat_mul(quat_mul(quat_axis((0, 1, 0), y), quat_axis((1, 0, 0), x)),
                    quat_axis((0, 0, 1), z))


def rotate(q, v):
    x, y, z, w = q
    # v + 2w (u x v) + 2 u x (u x v), with u the vector part
    ux, uy, uz = x, y, z
    tx = 2 * (uy * v[2] - uz * v[1])
    ty = 2 * (uz * v[0] - ux * v[2])
    tz = 2 * (ux * v[1] - uy * v[0])
    return (v[0] + w * tx + (uy * tz - uz * ty), v[1] + w * ty + (uz * tx - ux * tz),
            v[2] + w * tz + (ux * ty - uy * tx))


# ------------------------------------------------------------------------------ geometry
def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _normal(a, b, c):
    n = _cross(_sub(b, a), _sub(c, a))
    length = math.sqrt(n[0] ** 2 + n[1] ** 2 + n[2] ** 2)
    return (0.0, 1.0, 0.0) if length < 1e-12 else (n[0] / length, n[1] / length, n[2] / length)


class Mesh:
    """Triangles grouped by material name; shapes are added in the node's local axes."""

    def __init__(self):
        self.parts = {}  # material -> list of triangles (three points each)

    def tri(self, material, a, b, c):
        self.parts.setdefault(material, []).append((a, b, c))

    def quad(self, material, a, b, c, d):
        """a, b, c, d in order around the face, clockwise seen from outside."""
        self.tri(material, a, b, c)
        self.tri(material, a, c, d)

    def box(self, material, center, size, rotation=None):
        cx, cy, cz = center
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2

        def p(sx, sy, sz):
            v = (sx * hx, sy * hy, sz * hz)
            if rotation:
                v = rotate(rotation, v)
            return (cx + v[0], cy + v[1], cz + v[2])

        faces = [  # each clockwise seen from outside
            ((1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)),  # +x
            ((-1, -1, 1), (-1, 1, 1), (-1, 1, -1), (-1, -1, -1)),  # -x
            ((-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)),  # +y
            ((-1, -1, 1), (-1, -1, -1), (1, -1, -1), (1, -1, 1)),  # -y
            ((1, -1, 1), (1, 1, 1), (-1, 1, 1), (-1, -1, 1)),  # +z
            ((-1, -1, -1), (-1, 1, -1), (1, 1, -1), (1, -1, -1)),  # -z
        ]
        for f in faces:
            self.quad(material, *(p(*c) for c in f))

    def span(self, material, x0, x1, y0, y1, z0, z1):
        """A box between two corners, the way walls are measured."""
        self.box(material, ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
                 (x1 - x0, y1 - y0, z1 - z0))

    def cylinder(self, material, center, radius, height, sides=8, top_radius=None, caps=True,
                 rotation=None):
        """Upright along y (or turned by `rotation` about its centre), `center` at mid height;
        a top radius of 0 makes a cone."""
        if rotation:
            part = Mesh()
            part.cylinder(material, (0, 0, 0), radius, height, sides, top_radius, caps)
            for a, b, c in part.parts[material]:
                self.tri(material, *(tuple(center[i] + rotate(rotation, p)[i] for i in range(3))
                                     for p in (a, b, c)))
            return
        top_radius = radius if top_radius is None else top_radius
        cx, cy, cz = center
        y0, y1 = cy - height / 2, cy + height / 2
        ring = [(math.cos(2 * math.pi * i / sides), math.sin(2 * math.pi * i / sides))
                for i in range(sides)]
        for i in range(sides):
            (c0, s0), (c1, s1) = ring[i], ring[(i + 1) % sides]
            b0, b1 = (cx + c0 * radius, y0, cz + s0 * radius), (cx + c1 * radius, y0, cz + s1 * radius)
            t0 = (cx + c0 * top_radius, y1, cz + s0 * top_radius)
            t1 = (cx + c1 * top_radius, y1, cz + s1 * top_radius)
            if top_radius > 0:
                self.quad(material, b0, t0, t1, b1)
            else:
                self.tri(material, b0, t0, b1)
            if caps:
                self.tri(material, (cx, y0, cz), b0, b1)
                if top_radius > 0:
                    self.tri(material, (cx, y1, cz), t1, t0)

    def sphere(self, material, center, radius, rings=4, sides=8, scale=(1, 1, 1)):
        """A low-poly ball, `scale` stretching it per axis."""
        cx, cy, cz = center

        def p(ring, side):
            phi = math.pi * ring / rings
            theta = 2 * math.pi * side / sides
            return (cx + radius * scale[0] * math.sin(phi) * math.cos(theta),
                    cy + radius * scale[1] * math.cos(phi),
                    cz + radius * scale[2] * math.sin(phi) * math.sin(theta))

        for r in range(rings):
            for s in range(sides):
                a, b, c, d = p(r, s), p(r, s + 1), p(r + 1, s + 1), p(r + 1, s)
                if r == 0:
                    self.tri(material, a, c, d)
                elif r == rings - 1:
                    self.tri(material, a, b, d)
                else:
                    self.quad(material, a, b, c, d)

    def prism(self, material, center, width, height, depth):
        """A gable roof: a triangle of `width` x `height` in x-y, extruded `depth` along z."""
        cx, cy, cz = center
        hw, hd = width / 2, depth / 2
        l0, r0, t0 = (cx - hw, cy, cz - hd), (cx + hw, cy, cz - hd), (cx, cy + height, cz - hd)
        l1, r1, t1 = (cx - hw, cy, cz + hd), (cx + hw, cy, cz + hd), (cx, cy + height, cz + hd)
        self.tri(material, l0, t0, r0)
        self.tri(material, l1, r1, t1)
        self.quad(material, l0, l1, t1, t0)
        self.quad(material, r0, t0, t1, r1)
        self.quad(material, l0, r0, r1, l1)


    def gable_slabs(self, material, ridge_axis, half_span, eave_y, pitch, overhang, thickness,
                    ridge_length):
        """The two slabs of a gabled roof, its ridge along "x" or "z" over the middle: each
        slab's underside passes through the top edge of a long wall (half_span out, at eave_y)
        and reaches `overhang` past it. Returns the underside's height at the ridge."""
        slope = math.tan(math.radians(pitch))
        run = half_span + overhang
        ridge_y = eave_y + half_span * slope
        for sign in (-1, 1):
            across = sign * run / 2
            y = ridge_y - (run / 2) * slope + (thickness / 2) / math.cos(math.radians(pitch))
            down_slope = run / math.cos(math.radians(pitch))
            if ridge_axis == "x":
                self.box(material, (0, y, across), (ridge_length, thickness, down_slope),
                         euler(x=sign * pitch))
            else:
                self.box(material, (across, y, 0), (down_slope, thickness, ridge_length),
                         euler(z=-sign * pitch))
        return ridge_y


class Node:
    def __init__(self, name, mesh=None, translation=(0, 0, 0), rotation=None, optional=False):
        self.name = name
        self.mesh = mesh
        self.translation = translation
        self.rotation = rotation
        self.optional = optional  # drawn only when the scene asks for this part by name
        self.children = []

    def add(self, child):
        self.children.append(child)
        return child


class Model:
    def __init__(self, colours):
        """`colours`: material name -> "#RRGGBB"; every material a mesh uses must be here."""
        self.colours = colours
        self.roots = []
        self.animations = []  # (name, [(node name, "translation"|"rotation", [(t, value)])])

    def add(self, node):
        self.roots.append(node)
        return node

    def animation(self, name, channels):
        self.animations.append((name, channels))

    # ------------------------------------------------------------------------ writing
    def write(self, path):
        with open(path, "wb") as f:
            f.write(self.to_glb())

    def to_glb(self):
        binary = bytearray()
        gltf = {"asset": {"version": "2.0", "generator": "tools/make_models"}, "scene": 0,
                "scenes": [{"nodes": []}], "nodes": [], "meshes": [], "materials": [],
                "accessors": [], "bufferViews": [], "buffers": []}
        materials = {}
        for name in sorted(self.colours):
            h = self.colours[name].lstrip("#")
            rgb = [round(int(h[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)]
            materials[name] = len(gltf["materials"])
            gltf["materials"].append({"name": name, "pbrMetallicRoughness": {
                "baseColorFactor": rgb + [1.0], "metallicFactor": 0.0, "roughnessFactor": 0.9}})

        def view(data, target=None):
            while len(binary) % 4:
                binary.append(0)
            v = {"buffer": 0, "byteOffset": len(binary), "byteLength": len(data)}
            if target:
                v["target"] = target
            binary.extend(data)
            gltf["bufferViews"].append(v)
            return len(gltf["bufferViews"]) - 1

        def accessor(values, kind, component=5126, target=34962, with_bounds=False):
            width = {"SCALAR": 1, "VEC3": 3, "VEC4": 4}[kind]
            fmt = "<" + ("f" if component == 5126 else "H") * width
            data = b"".join(struct.pack(fmt, *(v if width > 1 else (v,))) for v in values)
            a = {"bufferView": view(data, target), "componentType": component,
                 "count": len(values), "type": kind}
            if with_bounds:
                a["min"] = [min(v[i] for v in values) for i in range(width)]
                a["max"] = [max(v[i] for v in values) for i in range(width)]
            gltf["accessors"].append(a)
            return len(gltf["accessors"]) - 1

        def mirror(p):
            return (_r(-p[0]), _r(p[1]), _r(p[2]))

        def mirror_quat(q):
            return (_r(q[0]), _r(-q[1]), _r(-q[2]), _r(q[3]))

        def write_mesh(name, mesh):
            primitives = []
            for material in sorted(mesh.parts):
                if material not in materials:
                    raise ValueError(f"{name}: material {material} has no colour")
                positions, normals = [], []
                for a, b, c in mesh.parts[material]:
                    n = _normal(a, b, c)
                    # mirrored x and reversed winding: see the module's comment
                    for p in (a, c, b):
                        positions.append(mirror(p))
                        normals.append(mirror(n))
                if len(positions) > 65535:
                    raise ValueError(f"{name}: too many vertices for 16-bit indices")
                indices = list(range(len(positions)))
                primitives.append({
                    "attributes": {"POSITION": accessor(positions, "VEC3", with_bounds=True),
                                   "NORMAL": accessor(normals, "VEC3")},
                    "indices": accessor(indices, "SCALAR", 5123, 34963),
                    "material": materials[material]})
            gltf["meshes"].append({"name": name, "primitives": primitives})
            return len(gltf["meshes"]) - 1

        index_of = {}

        def write_node(node):
            i = len(gltf["nodes"])
            if node.name in index_of:
                raise ValueError(f"node name {node.name} used twice")
            index_of[node.name] = i
            entry = {"name": node.name}
            gltf["nodes"].append(entry)
            if any(node.translation):
                entry["translation"] = list(mirror(node.translation))
            if node.rotation:
                entry["rotation"] = list(mirror_quat(node.rotation))
            if node.mesh:
                entry["mesh"] = write_mesh(node.name, node.mesh)
            if node.optional:
                entry["extras"] = {"optional": True}
            if node.children:
                entry["children"] = [write_node(c) for c in node.children]
            return i

        gltf["scenes"][0]["nodes"] = [write_node(n) for n in self.roots]

        for name, channels in self.animations:
            anim = {"name": name, "samplers": [], "channels": []}
            for node_name, path, keys in channels:
                times = [_r(t) for t, _ in keys]
                if path == "translation":
                    values = [mirror(v) for _, v in keys]
                    kind = "VEC3"
                else:
                    values = [mirror_quat(v) for _, v in keys]
                    kind = "VEC4"
                t_acc = accessor(times, "SCALAR", target=None)
                gltf["accessors"][t_acc]["min"] = [min(times)]
                gltf["accessors"][t_acc]["max"] = [max(times)]
                anim["samplers"].append({"input": t_acc, "output": accessor(values, kind, target=None),
                                         "interpolation": "LINEAR"})
                anim["channels"].append({"sampler": len(anim["samplers"]) - 1,
                                         "target": {"node": index_of[node_name], "path": path}})
            gltf.setdefault("animations", []).append(anim)

        while len(binary) % 4:
            binary.append(0)
        gltf["buffers"].append({"byteLength": len(binary)})
        text = json.dumps(gltf, separators=(",", ":")).encode("utf-8")
        while len(text) % 4:
            text += b" "
        out = bytearray(struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + 8 + len(binary)))
        out += struct.pack("<II", len(text), 0x4E4F534A) + text
        out += struct.pack("<II", len(binary), 0x004E4942) + binary
        return bytes(out)
