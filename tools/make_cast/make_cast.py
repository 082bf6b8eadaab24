#!/usr/bin/env python3
"""Writes the cast of the six working days from the table in cast_table.py:

  scenes/main/cast_day1.json ... cast_day6.json   the people of each day (roots /Cast1 ... /Cast6)
  scenes/main/queue.json                          the seven day lists of /ImmigrantManager
  scenes/main/wanted_board.json                   the wanted board at the desk (/WantedBoard)
  scenes/main/soldiers.json                       the patrols and the coin tosser (/Soldiers)
  tools/make_images/recipes_wanted.sh             the recipe of the wanted pictures

The output is committed; rerun this after editing the table, then
tools/make_images/recipes_wanted.sh to redraw the pictures. Running it twice gives the same files.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from cast_table import AT_LARGE, PEOPLE  # noqa: E402
from phrases import LANGS, reason  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SCENES = os.path.join(ROOT, "scenes")

MOOD_COLOURS = {"calm": "#E0E0E0", "chatty": "#FFE0A0", "nervous": "#C0E0FF", "rude": "#FF9A80",
                "pleading": "#D8C0FF", "stern": "#C8D8C8"}
PASSPORT_COVERS = {"Stavroska": "#2F4F8F", "Krosnenyev": "#7A1F1F", "Yeleshi": "#1F5F3F",
                   "Soshi": "#5F3F1F", "Varnia": "#3F1F5F", "Dorvesk": "#1F4F5F"}
# Width and height factors of the builds.
BUILDS = {"slim": (0.85, 1.0), "average": (1.0, 1.0), "stout": (1.3, 0.97), "tall": (0.95, 1.1),
          "short": (1.0, 0.9)}

# The crowd's standing spots on the foreign side, in calling order of nobody in particular: a
# loose double line from the window back into the yard. One day's people use the first spots.
CROWD_SPOTS = [(0.7, -1.9), (-0.9, -3.0), (1.5, -4.2), (-1.7, -5.1), (0.3, -6.3), (2.2, -7.2),
               (-2.4, -8.0), (1.0, -9.1), (-0.8, -10.3)]
# The runner of days 2 and 5 waits at the edge of the crowd; the escape incident owns his goal.
RUNNER_SPOT = (6.5, -8.0)


def colour(hex_text, alpha=1.0):
    h = hex_text.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)] + [alpha]


def renderer(name, shape, hex_text, position, scale, rotation=None):
    o = {"name": name, "position": [round(v, 4) for v in position],
         "scale": [round(v, 4) for v in scale],
         "components": [{"type": "MeshRenderer", "shape": shape, "color": colour(hex_text)}]}
    if rotation:
        o["rotation"] = rotation
    return o


# ------------------------------------------------------------------------------------ looks
# The optional parts of the people's models (tools/make_models/make_people.py) by look.
HAIR_PARTS = {"short": ["HairShort"], "long": ["HairLong"], "bun": ["HairBun"], "bald": []}
HAT_PARTS = {"cap": "HatCap", "brim": "HatBrim", "fur": "HatFur", "beret": "HatBeret",
             "scarf": "HatScarf", "peaked": "HatPeaked"}


def look_model(look):
    """The figure: the build's body model (assets/models/people/<build>.glb) with the look's
    hair and hat shown and its colours on the body's materials. The object's origin is at its
    feet, facing +Z. Listed before the figure's Animator, whose states play the body's clips."""
    if look["build"] not in BUILDS:
        raise ValueError(f"unknown build {look['build']}")
    parts, colours = [], {"Coat": look["coat"], "Trousers": look["trousers"], "Skin": look["skin"]}
    if look["hair"]:
        style, hair = look["hair"]
        parts += HAIR_PARTS[style]
        colours["Hair"] = hair
    if look["hat"]:
        kind, hat = look["hat"]
        if kind not in HAT_PARTS:
            raise ValueError(f"unknown hat {kind}")
        parts.append(HAT_PARTS[kind])
        colours["Hat"] = hat
    return {"type": "ModelRenderer", "model": f"people/{look['build']}", "parts": parts,
            "colors": {name: colour(hex_text) for name, hex_text in colours.items()}}


def walker_animator(path):
    """Idle; the walk; a few steps on the spot as the walker turns to the window; and the
    hand-over gesture that lays the papers out. The states play the body model's clips."""
    return {"type": "Animator", "machine": {
        "default": "Idle",
        "states": [
            {"name": "Idle", "clip": "Idle", "loop": True},
            {"name": "Walk", "clip": "Walk", "loop": True},
            {"name": "Turn", "clip": "Turn"},
            {"name": "Took", "clip": "HandOver", "events": [
                {"time": 0.6, "call": [{"target": path, "component": "Immigrant",
                                        "method": "SpawnPapers"}]}]},
        ],
        "transitions": [
            {"from": "Idle", "to": "Walk", "bool": "walk", "equals": True},
            {"from": "Walk", "to": "Turn", "bool": "walk", "equals": False},
            {"from": "Turn", "to": "Walk", "bool": "walk", "equals": True},
            {"from": "Turn", "to": "Idle", "exitTime": 1},
            {"from": "Idle", "to": "Took", "trigger": "took"},
            {"from": "Took", "to": "Idle", "exitTime": 1},
        ]}}


# -------------------------------------------------------------------------------- documents
# Per kind: component, Obj name, pointer label, title, cover colour, selector, and the rows:
# (label object, caption, data field, the document's label field, selector label field,
# selector button or None).
DOCUMENT_KINDS = {
    "passport": ("Passport", "passport", "Passport", "PASSPORT", None, "Selected", [
        ("nameText", "Name", "_name", "nameText", "nameText", "NAMEBTN"),
        ("genderText", "Sex", "_gender", "genderText", "genderText", "GENDERBTN"),
        ("expDateText", "Valid until", "_expDate", "expDateText", "expDateText", "EXPDATEBTN"),
        ("countryText", "Country", "_country", "countryText", "countryText", "COUNTRYBTN"),
        ("passportText", "Passport No.", "_passportNumber", "passportText", "passportNumberText",
         "PASAPORTBTN")]),
    "entry": ("EntryPermit", "entrypermit", "Entry permit", "ENTRY PERMIT", "#EEE6CC",
              "SelectedPermitButton", [
                  ("nameText", "Name", "_name", "nameText", "nameText", "NAMEBTN"),
                  ("passportNumberText", "Passport No.", "_passportNumber", "passportNumberText",
                   "passportNumberText", "PASAPORTBTN"),
                  ("purposeText", "Purpose", "_purpose", "purposeText", "purposeText", "PURPOSEBTN"),
                  ("expDateText", "Valid until", "_expDate", "expDateText", "expDateText",
                   "EXPDATEBTN")]),
    "work": ("WorkPermit", "workpermit", "Work permit", "WORK PERMIT", "#D8E8D0",
             "SelectedWorkPermit", [
                 ("nameText", "Name", "_name", "nameText", "nameText", "NAMEBTN"),
                 ("jobText", "Job", "_job", "jobText", "jobText", "JobBTN"),
                 ("validityText", "Valid until", "_validity", "dateOfValidityText", "validityText",
                  "DateOfValidityBTN")]),
    "dipl": ("DiplomatPermit", "diplomatpermit", "Diplomat permit", "DIPLOMAT PERMIT", "#E8D8A8",
             "SelectedDiplomatEntryPermit", [
                 ("nameText", "Name", "_name", "nameText", "nameText", "NAMEBTN"),
                 ("passportNumberText", "Passport No.", "_passportNumber", "passportNumberText",
                  "passportNumberText", "PASAPORTBTN"),
                 ("countryText", "Country", "_country", "countryText", "countryText", "CountryBTN"),
                 ("expDateText", "Valid until", "_expDate", "expDateText", "expdateText",
                  "ExpDateBTN")]),
    "addl": ("AdditionalEntryPermit", "additionalentrypermit", "Additional permit",
             "ADDITIONAL ENTRY PERMIT", "#E8C8C8", "SelectedAdditionalEntryPermit", [
                 ("nameText", "Name", "_name", "nameText", "nameText", "NAMEBTN"),
                 ("passportNumberText", "Passport No.", "_passportNumber", "passportNumberText",
                  "passportNumberText", "PASAPORTBTN"),
                 ("countryText", "Country", "_country", "countryText", "countryText",
                  "CountryBTN")]),
    "vacc": ("CertificateVaccination", "vaccination", "Vaccination certificate",
             "VACCINATION CERTIFICATE", "#D0E0F0", "SelectedVaccinationPermit", [
                 ("nameText", "Name", "_name", "nameText", "nameText", "NAMEBTN"),
                 ("vaccinationText", "Vaccine", "_vaccination", "vaccinationText", None, None),
                 ("expDateText", "Valid until", "_expDate", "expDateText", "expDateText",
                  "EXPDATEBTN")]),
}
DOCUMENT_OBJECTS = {"passport": "Passport", "entry": "EntryPermit", "work": "WorkPermit",
                    "dipl": "DiplomatPermit", "addl": "AdditionalEntryPermit",
                    "vacc": "Vaccination"}
INK = [0.1, 0.1, 0.15, 1]
CAPTION_INK = [0.35, 0.3, 0.3, 1]
SHEET_SIZE = [300, 400]
PAPER_SIZE = [0.16, 0.012, 0.22]


def ui_rect(a_min, a_max):
    return {"type": "UIRect", "anchorMin": a_min, "anchorMax": a_max}


def label(name, text, a_min, a_max, size, ink, align=None):
    t = {"type": "Text", "text": text, "fontSize": size, "color": ink, "raycastTarget": False}
    if align:
        t["alignment"] = align
    return {"name": name, "components": [ui_rect(a_min, a_max), t]}


def selection_marker():
    fill = {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0],
            "offsetMax": [0, 0]}
    glow_state = lambda name, on: {  # noqa: E731
        "name": name, "length": 1, "loop": True,
        "tracks": [{"path": "Glow", "property": "active", "keys": [[0, on]]}]}
    return {"name": "Marker", "active": False, "components": [
        fill, {"type": "Image", "color": [1, 0.78, 0.2, 0.35], "raycastTarget": False},
        {"type": "Animator", "machine": {
            "default": "Plain", "states": [glow_state("Plain", False), glow_state("Green", True)],
            "transitions": [{"from": "Plain", "to": "Green", "bool": "green", "equals": True},
                            {"from": "Green", "to": "Plain", "bool": "green", "equals": False}]}}],
        "children": [{"name": "Glow", "active": False, "components": [
            dict(fill), {"type": "Image", "color": [0.3, 0.9, 0.4, 0.35],
                         "raycastTarget": False}]}]}


def desk_object(name, obj_name, info, size, cover, sheet_children, sheet_components,
                sheet_pixels, tag=None, extra=()):
    """A document or any other paper handed over at the window: hidden on its owner until laid
    out on the desk, draggable, and with a world canvas that shows its text."""
    o = {"name": name, "active": False, "position": [0, 1, 0],
         "components": [*extra,
                        {"type": "Obj", "objName": obj_name},
                        {"type": "ItemInfo", "itemInfo": info},
                        {"type": "Move"},
                        {"type": "Collider", "size": size},
                        {"type": "Rigidbody", "mass": 0.05},
                        {"type": "Crosshair", "deskItem": True}],
         "children": [
             renderer("Cover", "Box", cover, (0, 0, 0), size),
             {"name": "Sheet", "position": [0, round(size[1] / 2 + 0.0015, 4), 0],
              "rotation": [90, 0, 0],
              "components": [{"type": "Canvas", "space": "World", "pixelSize": sheet_pixels,
                              "unitsPerPixel": round(size[0] / sheet_pixels[0], 6)},
                             *sheet_components],
              "children": sheet_children}]}
    if tag:
        o["tag"] = tag
    return o


def document(owner, kind, values, cover=None):
    component, obj_name, info, title, default_cover, selector, rows = DOCUMENT_KINDS[kind]
    name = DOCUMENT_OBJECTS[kind]
    sheet = f"{owner}/{name}/Sheet"
    data = {"type": component}
    picker = {"type": selector, "comparasion": "/DeskCamera", "selectedTransform": f"{sheet}/Marker"}
    children = [label("Title", title, [0.04, 0.0], [0.96, 0.1], 26 if len(title) > 16 else 30,
                      [0.35, 0.1, 0.1, 1], "MiddleCenter")]
    if kind == "passport":
        # The passport's page, framed by the country's cover colour, so its ink stays readable.
        children.insert(0, {"name": "Page", "components": [
            ui_rect([0.03, 0.02], [0.97, 0.98]),
            {"type": "Image", "color": colour("#F2EEDC"), "raycastTarget": False}]})
    top = 0.12
    step = 0.86 / len(rows)
    for row, caption, field, doc_label, picker_label, button in rows:
        data[field] = values[field]
        data[doc_label] = f"{sheet}/{row}"
        if picker_label:
            picker[picker_label] = f"{sheet}/{row}"
        children.append(label(row + "Caption", caption, [0.06, top], [0.94, top + 0.06], 18,
                              CAPTION_INK))
        value = {"name": row, "components": [
            ui_rect([0.06, top + 0.055], [0.94, top + step - 0.01]),
            {"type": "Text", "text": "", "fontSize": 30, "color": INK}]}
        if button:
            value["components"].append({
                "type": "Button", "label": "", "normalColor": [1, 1, 1, 0.0],
                "highlightedColor": [0.3, 0.5, 0.9, 0.18], "pressedColor": [0.3, 0.5, 0.9, 0.3],
                "onClick": [{"target": sheet, "component": selector, "method": button}]})
        children.append(value)
        top += step
    children.append(selection_marker())
    return desk_object(name, obj_name, info, PAPER_SIZE, cover or default_cover, children,
                       [picker], SHEET_SIZE, tag="paper" if kind == "passport" else None,
                       extra=[data])


def text_sheet(owner, name, obj_name, info, lines, cover, size, pixels):
    """A paper with a few lines of text and no fields to compare or stamp."""
    rows = len(lines)
    children = [label(f"Line{i + 1}", text, [0.06, 0.08 + i * 0.84 / rows],
                      [0.94, 0.08 + (i + 1) * 0.84 / rows], 24 if i else 28, INK, "MiddleCenter")
                for i, text in enumerate(lines)]
    return desk_object(name, obj_name, info, size, cover, children, [], pixels)


def papers_of(p):
    """The documents' data: each field left out in the table copies the passport's."""
    docs = []
    if p["role"] in ("medic", "racistgeneral"):
        return docs
    docs.append(("passport", {"_name": p["name"], "_gender": p["gender"], "_expDate": p["exp"],
                              "_country": p["country"], "_passportNumber": p["number"]}))
    for d in p["docs"]:
        k = d["kind"]
        name = d.get("name") or p["name"]
        if k == "entry":
            docs.append((k, {"_name": name, "_passportNumber": d["number"] or p["number"],
                             "_purpose": d["purpose"], "_expDate": d["exp"]}))
        elif k == "work":
            docs.append((k, {"_name": name, "_job": d["job"], "_validity": d["validity"]}))
        elif k == "vacc":
            docs.append((k, {"_name": name, "_vaccination": d["vaccination"], "_expDate": d["exp"]}))
        elif k == "dipl":
            docs.append((k, {"_name": name, "_passportNumber": d["number"] or p["number"],
                             "_country": d["country"] or p["country"], "_expDate": d["exp"]}))
        elif k == "addl":
            docs.append((k, {"_name": name, "_passportNumber": d["number"] or p["number"],
                             "_country": d["country"] or p["country"]}))
    return docs


# ------------------------------------------------------------------------------ the people
def translator(p):
    """The 72 strings: each language's eight lines (empty past the last), then its reason."""
    colour_tag = "<color=" + MOOD_COLOURS[p["mood"]] + ">"
    lines = p["lines"]
    if not 2 <= len(lines) <= 8:
        raise ValueError(f"{p['key']}: {len(lines)} lines, 2 to 8 wanted")
    reasons = reason(p["flaw"], p["gender"])
    t = {"type": "DialogAndReasonTranslator"}
    for li, lang in enumerate(LANGS):
        for k in range(8):
            t[f"{lang}{k + 1}Txt"] = colour_tag + lines[k][li] if k < len(lines) else ""
        t[f"{lang}Reason"] = reasons[li]
    return t, reasons[0], [colour_tag + line[0] for line in lines]


def immigrant(p, spot, cast_root):
    key = p["key"]
    path = f"{cast_root}/{key}"
    documents = [document(path, kind, values,
                          PASSPORT_COVERS[p["country"]] if kind == "passport" else None)
                 for kind, values in papers_of(p)]
    if p["note"]:
        documents.append(text_sheet(path, "Note", "scp", "Note", p["note"], "#F4F0E0",
                                    [0.1, 0.004, 0.08], [250, 200]))
    if p["letter"]:
        documents.append(text_sheet(path, "Letter", "letter", "Letter", p["letter"], "#FFFFFF",
                                    [0.15, 0.004, 0.2], [300, 400]))
    trans, english_reason, english_lines = translator(p)
    dialog = {"type": "Dialog", "UIText1": "/Subtitles/UIText1", "UIText2": "/Subtitles/UIText2",
              "UIText3": "/Subtitles/UIText3", "immigrantManager": "/ImmigrantManager"}
    for k in range(8):
        dialog[f"text{k + 1}"] = f"{path}/Lines/Line{k + 1}"
        dialog[f"_text{k + 1}"] = english_lines[k] if k < len(english_lines) else ""

    components = [
        {"type": "Immigrant", "myAgent": path, "queryPos": "/Window/QueryPos",
         "queryAccessPosition": "/AccessExit", "queryRejectPosition": "/RejectExit", "anim": path,
         "queryLookPos": "/Window/QueryLookPos", "access": p["access"], "dialog": path,
         "immigrantManager": "/ImmigrantManager"},
        {"type": "NavMeshAgent", "speed": 1.5, "radius": 0.3},
        look_model(p["look"]),
        walker_animator(path),
        {"type": "AudioSource"},
        {"type": "ImmigrantFootsteps",
         "myFootstepsClips": [f"footsteps/asphalt_{i}" for i in range(1, 5)]},
        {"type": "ItemInfo"},
        {"type": "Papers", "spawnedPapers": [f"{path}/{d['name']}" for d in documents],
         "papersSpawnPoint": "/PaperSpot", "playerDeskController": "/DeskCamera",
         "dragDropScript": "/DeskCamera", "itemInfo": path, "immigrant": path},
        {"type": "Reason", "reason": english_reason},
        dialog,
        trans,
        {"type": "Collider", "shape": "Capsule", "radius": 0.3, "height": 1.8,
         "center": [0, 0.9, 0]},
    ]
    extras = []
    role = p["role"]
    if role == "spy":
        components.append({"type": "SpyMan"})
    elif role in ("medic", "racistgeneral"):
        components += [{"type": "Spy"}, {"type": "Quest", "questName": role}]
    elif role == "fatman":
        components.append({"type": "FatMan", "money": f"{cast_root}/{key}Money"})
        extras.append(money(f"{key}Money", "10grevne", "10", (0.42, 0.805, 2.62), "#8CB880"))
    elif role == "farmer":
        components.append({"type": "AccessPrizesFarmer", "prizes": f"{cast_root}/{key}Gift"})
        extras.append(money(f"{key}Gift", "5grevne", "5", (0.1, 0.805, 2.55), "#C8A860",
                            info="Gift"))
    lines_canvas = {"name": "Lines", "components": [{"type": "Canvas", "space": "World"}],
                    "children": [{"name": f"Line{k + 1}", "active": False,
                                  "components": [{"type": "UIRect"}, {"type": "Text", "text": ""}]}
                                 for k in range(8)]}
    obj = {"name": key, "active": False, "position": [spot[0], 0, spot[1]],
           "rotation": [0, 0, 0], "components": components,
           "children": documents + [lines_canvas]}
    return obj, extras


def money(name, tag, value, position, cover, info=None):
    """Notes that appear on the desk; the desk takes objects with a money tag as money."""
    return {"name": name, "active": False, "tag": tag, "position": list(position),
            "rotation": [0, 20, 0],
            "components": [{"type": "Collider", "size": [0.12, 0.01, 0.06]},
                           {"type": "ItemInfo", "itemInfo": info or value},
                           {"type": "Crosshair", "deskItem": True}],
            "children": [renderer("Look", "Box", cover, (0, 0, 0), (0.12, 0.004, 0.06)),
                         {"name": "Face", "position": [0, 0.0025, 0], "rotation": [90, 180, 0],
                          "components": [{"type": "Canvas", "space": "World", "pixelSize": [120, 60],
                                          "unitsPerPixel": 0.001, "receivesPointer": False}],
                          "children": [label("Value", value, [0.05, 0.1], [0.95, 0.9], 38,
                                             [0.15, 0.3, 0.15, 1], "MiddleCenter")]}]}


RUNNER_LOOK = {"build": "average", "trousers": "#2A2A2A", "skin": "#D8B090",
               "hair": ("short", "#2A1A10"), "hat": ("cap", "#1A1A1A")}


def runner(cast_root, day):
    """The man who breaks out of the crowd on this day: hidden until his incident starts, with
    a box under his arm. He runs, and falls when shot ("shot" on his Animator); his loose limbs
    are the physics of the fall, drawn by his body model. His run (EscapeMan) heads for his
    day's goal, which the escape incident's area (main/escape.json) holds."""
    path = f"{cast_root}/Runner"
    limb = lambda name, pos, scale, collider, mass: {  # noqa: E731
        "name": name, "position": list(pos), "scale": list(scale),
        "components": [collider, {"type": "Rigidbody", "mass": mass, "isKinematic": True}]}
    capsule = {"type": "Collider", "shape": "Capsule", "radius": 0.5, "height": 2}
    look = dict(RUNNER_LOOK, coat="#6A5A4A" if day == 2 else "#4A5A6A")
    return {"name": "Runner", "active": False, "tag": "escapeman",
            "position": [RUNNER_SPOT[0], 0, RUNNER_SPOT[1]],
            "components": [
                {"type": "NavMeshAgent", "speed": 2, "radius": 0.3},
                look_model(look),
                {"type": "Animator", "machine": {"default": "Run", "states": [
                    {"name": "Run", "clip": "Run", "loop": True},
                    {"name": "Fall", "clip": "Fall"}],
                    "transitions": [{"from": "Run", "to": "Fall", "trigger": "shot"}]}},
                {"type": "Collider", "shape": "Capsule", "radius": 0.3, "height": 1.8,
                 "center": [0, 0.9, 0]},
                {"type": "Rigidbody", "mass": 70, "isKinematic": True},
                {"type": "EscapeMan", "box": f"{path}/Box",
                 "escapeManRunPos": f"/EscapeRoute/Day{day}Goal", "escapeManager": "/EscapeManager"}],
            "children": [
                limb("Legs", (0, 0.43, 0), (0.26, 0.43, 0.2), capsule, 8),
                limb("Body", (0, 1.12, 0), (0.42, 0.33, 0.28), capsule, 8),
                limb("Head", (0, 1.6, 0), (0.22, 0.24, 0.22),
                     {"type": "Collider", "shape": "Sphere", "radius": 0.5}, 5),
                {**renderer("Box", "Box", "#A07840", (0.28, 1.05, 0.1), (0.3, 0.22, 0.22)),
                 "components": [{"type": "MeshRenderer", "shape": "Box", "color": colour("#A07840")},
                                {"type": "Collider", "size": [1, 1, 1]},
                                {"type": "Rigidbody", "mass": 4, "isKinematic": True}]},
            ]}


def cast_area(day, people):
    root = f"Cast{day}"
    children, listing = [], []
    if len(people) > len(CROWD_SPOTS):
        raise ValueError(f"day {day}: {len(people)} people, at most {len(CROWD_SPOTS)}")
    for p, spot in zip(people, CROWD_SPOTS):
        obj, extras = immigrant(p, spot, "/" + root)
        children.append(obj)
        children += extras
        listing.append(f"/{root}/{p['key']}")
    if day in (2, 5):
        children.append(runner("/" + root, day))
    return {"objects": [{"name": root, "children": children}]}, listing


# ------------------------------------------------------------------------- the wanted board
def wanted_list():
    """Per day section 2 to 7, the three wanted persons: (picture name, person's name, look)."""
    board = {}
    for day in range(2, 8):
        queue = [(p["name"], p["look"]) for p in PEOPLE if p["day"] == day and p["role"] == "wanted"]
        entries = queue + AT_LARGE.get(day, [])
        if len(entries) != 3:
            raise ValueError(f"day {day}: {len(entries)} wanted persons, 3 wanted")
        board[day] = [(f"wanted/day{day}_{i + 1}", name, lk) for i, (name, lk) in enumerate(entries)]
    return board


def wanted_board(board):
    """A notice board over the desk view, opened by the desk's wanted-board control (from day
    2 on) and closed with its own button. It lists the day's three wanted persons."""
    slots = [(0.04, 0.36), (0.36, 0.68), (0.68, 1.0)]
    pictures, panel_fields = [], {"type": "WantedPanel", "immigrationManager": "/ImmigrantManager"}
    index = 0
    for day in range(2, 8):
        for slot, (image, name, _) in zip(slots, board[day]):
            index += 1
            object_name = f"Picture{index}"
            x0, x1 = slot
            pictures.append({"name": object_name, "active": False, "components": [
                ui_rect([x0 + 0.01, 0.16], [x1 - 0.03, 0.88]),
                {"type": "Image", "image": image, "raycastTarget": False}],
                "children": [label("Name", name, [0, 1.0], [1, 1.14], 16, [0.1, 0.05, 0.05, 1],
                                   "MiddleCenter")]})
            panel_fields[f"image{index}"] = f"/WantedBoard/Panel/{object_name}"
    animator = {"type": "Animator", "machine": {
        "default": "Closed",
        "states": [{"name": "Closed", "length": 1, "loop": True,
                    "tracks": [{"path": "Panel", "property": "active", "keys": [[0, False]]}]},
                   {"name": "Open", "length": 1, "loop": True,
                    "tracks": [{"path": "Panel", "property": "active", "keys": [[0, True]]}]}],
        "transitions": [{"from": "Closed", "to": "Open", "trigger": "open"},
                        {"from": "Open", "to": "Closed", "trigger": "close"}]}}
    trigger = lambda name: [{"target": "/WantedBoard", "component": "Animator",  # noqa: E731
                             "method": "SetTrigger", "arg": name}]
    button = lambda name, text, a_min, a_max, on_click, active=True: {  # noqa: E731
        "name": name, "active": active, "components": [
            ui_rect(a_min, a_max),
            {"type": "Button", "label": text, "normalColor": [0.45, 0.14, 0.1, 0.95],
             "highlightedColor": [0.6, 0.2, 0.14, 1], "pressedColor": [0.3, 0.1, 0.08, 1],
             "onClick": on_click}]}
    panel = {"name": "Panel", "active": False, "components": [
        ui_rect([0.2, 0.12], [0.8, 0.88]),
        {"type": "Image", "color": [0.86, 0.8, 0.66, 0.97]}, panel_fields],
        "children": [label("Title", "WANTED", [0, 0.0], [1, 0.12], 30, [0.5, 0.08, 0.05, 1],
                           "MiddleCenter"),
                     *pictures,
                     button("Close", "X", [0.9, 0.01], [0.99, 0.1], trigger("close"))]}
    # The control is shown by the work shift when the player sits down from day 2 on.
    opener = button("OpenButton", "WANTED", [0.86, 0.9], [0.99, 0.98], trigger("open"),
                    active=False)
    return {"objects": [{"name": "WantedBoard",
                         "components": [{"type": "Canvas", "sortOrder": 2}, animator],
                         "children": [opener, panel]}]}


def hex_of(value):
    return value.upper()


def wanted_recipe(board):
    """The shell recipe of the pictures, one function per picture, as the image script expects."""
    out = [
        "#!/usr/bin/env bash",
        "# The wanted board's pictures: each wanted person drawn from the look of the cast table",
        "# (build, coat, skin, hair, hat) with the name under the portrait.",
        "#",
        "# Written by tools/make_cast/make_cast.py from tools/make_cast/cast_table.py: edit the table",
        "# and rerun that script, not this file. Run this file alone to draw every picture into",
        "# assets/images/wanted/ (it needs ImageMagick), or source it from the image script, which",
        "# calls the functions by the picture's asset name with '/' turned into '__'.",
        "set -euo pipefail",
        "",
        'WANTED_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)',
        'WANTED_OUT=${IMAGES_OUT:-$(cd "$WANTED_HERE/../.." && pwd)/assets/images}',
        "",
        "# wanted_portrait ASSET NAME BUILD COAT SKIN HAIRSTYLE HAIRCOLOUR HAT HATCOLOUR",
        "# Flat colours only: the content check samples the coat, the face, the hair and the hat",
        "# at fixed points of the 192 x 256 picture and compares them with the person's look.",
        "wanted_portrait() {",
        '    local asset=$1 name=$2 build=$3 coat=$4 skin=$5 hairstyle=$6 hair=$7 hat=$8 hatc=$9',
        '    local out="$WANTED_OUT/$asset.png" shoulders=56',
        '    case $build in stout) shoulders=76 ;; slim) shoulders=46 ;; esac',
        '    mkdir -p "$(dirname "$out")"',
        "    local draw=()",
        '    draw+=(-fill "$coat" -draw "roundrectangle $((96 - shoulders)),150 $((96 + shoulders)),232 24,24")',
        '    draw+=(-fill "$skin" -draw "rectangle 84,120 108,152")',
        '    if [[ $hairstyle == long ]]; then draw+=(-fill "$hair" -draw "rectangle 58,80 134,170"); fi',
        '    if [[ $hairstyle != bald ]]; then draw+=(-fill "$hair" -draw "ellipse 96,88 42,44 180,360"); fi',
        '    if [[ $hairstyle == bun ]]; then draw+=(-fill "$hair" -draw "circle 96,34 96,48"); fi',
        '    draw+=(-fill "$skin" -draw "ellipse 96,98 36,44 0,360")',
        '    draw+=(-fill "#202020" -draw "circle 82,96 82,99" -draw "circle 110,96 110,99")',
        '    draw+=(-draw "rectangle 88,122 104,124")',
        '    case $hat in',
        '        cap) draw+=(-fill "$hatc" -draw "rectangle 58,48 134,70" -draw "rectangle 96,64 150,72") ;;',
        '        brim) draw+=(-fill "$hatc" -draw "rectangle 40,62 152,70" -draw "rectangle 64,30 128,64") ;;',
        '        fur) draw+=(-fill "$hatc" -draw "rectangle 56,24 136,70") ;;',
        '        beret) draw+=(-fill "$hatc" -draw "ellipse 96,62 48,16 0,360") ;;',
        '        scarf) draw+=(-fill "$hatc" -draw "ellipse 96,92 50,60 180,360" -draw "rectangle 46,92 60,160" -draw "rectangle 132,92 146,160") ;;',
        '        peaked) draw+=(-fill "$hatc" -draw "rectangle 58,40 134,70" -fill "#101010" -draw "rectangle 70,66 134,74") ;;',
        '    esac',
        '    convert -size 192x256 xc:"#E8E0CC" +antialias \\',
        '        -fill "#B8B0A0" -draw "rectangle 0,0 191,14" \\',
        '        "${draw[@]}" \\',
        '        -fill "#F4EEDC" -draw "rectangle 0,232 191,255" \\',
        '        -define png:exclude-chunk=date,time "$out"',
        "}",
        "",
    ]
    for day in range(2, 8):
        for image, name, lk in board[day]:
            style, hair = lk["hair"] or ("bald", "#000000")
            kind, hat = lk["hat"] or ("none", "#000000")
            fn = image.replace("/", "__")
            out.append(f"{fn}() {{ wanted_portrait {image} \"{name}\" {lk['build']} "
                       f"\"{hex_of(lk['coat'])}\" \"{hex_of(lk['skin'])}\" {style} "
                       f"\"{hex_of(hair)}\" {kind} \"{hex_of(hat)}\"; }}")
    out += [
        "",
        "# Run alone: every picture.",
        'if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then',
        '    command -v convert >/dev/null || { echo "recipes_wanted: ImageMagick is not installed" >&2; exit 1; }',
        "    for recipe in $(declare -F | awk '{ print $3 }' | grep '^wanted__'); do",
        '        "$recipe"',
        "    done",
        "fi",
        "",
    ]
    return "\n".join(out)


# ------------------------------------------------------------------------ the border post
SOLDIER_LOOK = {"build": "tall", "coat": "#4B5320", "trousers": "#3B4218", "skin": "#E0B898",
                "hair": ("short", "#2A1A10"), "hat": ("peaked", "#3B4218")}
# Each patrol walks between its two points on the foreign side, clear of the queue.
PATROLS = [("Soldier1", (-4.5, -3.0), (-4.5, -16.0)), ("Soldier2", (4.0, -14.0), (4.0, -4.0))]
TOSSER_LOOK = {"build": "stout", "coat": "#1A1A1A", "trousers": "#2A2A3A", "skin": "#E0B090",
               "hair": ("long", "#6A4A2A"), "hat": None}


def walk_animator():
    return {"type": "Animator", "machine": {
        "default": "Idle",
        "states": [{"name": "Idle", "clip": "Idle", "loop": True},
                   {"name": "Walk", "clip": "Walk", "loop": True}],
        "transitions": [{"from": "Idle", "to": "Walk", "bool": "walk", "equals": True},
                        {"from": "Walk", "to": "Idle", "bool": "walk", "equals": False}]}}


def soldier(name, start, end):
    path = f"/Soldiers/{name}"
    parts = [renderer("Rifle", "Box", "#2A2A2A", (0.12, 1.15, -0.17), (0.05, 0.7, 0.05),
                      rotation=[0, 0, 25])]
    return {"name": name, "position": [start[0], 0, start[1]],
            "components": [
                {"type": "NavMeshAgent", "speed": 1, "radius": 0.3},
                look_model(SOLDIER_LOOK),
                walk_animator(),
                {"type": "Soldier", "myAgent": path, "anim": path,
                 "soldierPos1": f"/Soldiers/{name}Post1", "soldierPos2": f"/Soldiers/{name}Post2"}],
            "children": parts}


def coin_tosser():
    """A biker by his machine, tossing a coin over and over; the toss calls the coin sounds."""
    path = "/Soldiers/CoinTosser"
    hand, top, ground = [0.3, 1.15, 0.25], [0.3, 2.0, 0.25], [0.45, 0.02, 0.55]
    call = lambda method: [{"target": path, "component": "RussianBiker", "method": method}]  # noqa: E731
    toss = {"type": "Animator", "machine": {
        "default": "Toss",
        "states": [{"name": "Toss", "length": 10, "loop": True,
                    "tracks": [{"path": "Coin", "property": "localPosition",
                                "keys": [[0, hand], [0.4, top], [0.9, ground], [2.0, ground],
                                         [2.4, hand], [10, hand]]},
                               {"path": "Hips/Torso/ArmR", "property": "localEulerAngles",
                                "keys": [[0, [-60, 0, 0]], [0.3, [-100, 0, 0]], [0.6, [-60, 0, 0]],
                                         [1.8, [-20, 0, 0]], [2.0, [10, 0, 0]], [2.4, [-60, 0, 0]],
                                         [10, [-60, 0, 0]]]}],
                    "events": [{"time": 0.1, "call": call("ThrowCoin")},
                               {"time": 0.9, "call": call("CoinDropSFX")},
                               {"time": 2.0, "call": call("TakeCoin")}]}]}}
    parts = [
        renderer("Coin", "Cylinder", "#E0C040", tuple(hand), (0.05, 0.004, 0.05)),
        renderer("BikeFrame", "Box", "#8A1A1A", (-0.8, 0.55, 0.3), (0.25, 0.3, 1.3)),
        renderer("BikeSeat", "Box", "#1A1A1A", (-0.8, 0.78, 0.1), (0.24, 0.08, 0.6)),
        renderer("WheelFront", "Cylinder", "#1A1A1A", (-0.8, 0.35, 1.0), (0.7, 0.04, 0.7),
                 rotation=[0, 0, 90]),
        renderer("WheelBack", "Cylinder", "#1A1A1A", (-0.8, 0.35, -0.4), (0.7, 0.04, 0.7),
                 rotation=[0, 0, 90]),
    ]
    return {"name": "CoinTosser", "position": [6.5, 0, -17.5], "rotation": [0, -120, 0],
            "components": [{"type": "RussianBiker"}, look_model(TOSSER_LOOK), toss],
            "children": parts}


def soldiers_area():
    children = []
    for name, start, end in PATROLS:
        children.append(soldier(name, start, end))
        children.append({"name": f"{name}Post1", "position": [start[0], 0, start[1]]})
        children.append({"name": f"{name}Post2", "position": [end[0], 0, end[1]]})
    children.append(coin_tosser())
    return {"objects": [{"name": "Soldiers", "children": children}]}


# ------------------------------------------------------------------------------ the files
def write_json(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def write_day_lists(path, lists):
    """Puts the seven day lists into the queue's file as one line each, right after the
    component's type, and leaves every other line of the file as it is."""
    with open(path, encoding="utf-8") as f:
        lines = [line for line in f.read().split("\n")
                 if not re.match(r'\s*"section[1-7]_immigrants":', line)]
    at = next(i for i, line in enumerate(lines) if '"type": "ImmigrantManager"' in line)
    indent = lines[at][:len(lines[at]) - len(lines[at].lstrip())]
    for day in range(7, 0, -1):
        entries = json.dumps(lists.get(day, []))
        lines.insert(at + 1, f'{indent}"section{day}_immigrants": {entries},')
    text = "\n".join(lines)
    json.loads(text)  # still a valid file
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    keys = [p["key"] for p in PEOPLE]
    duplicates = {k for k in keys if keys.count(k) > 1}
    if duplicates:
        raise SystemExit(f"make_cast: the keys {sorted(duplicates)} are used twice")
    lists = {}
    for day in range(1, 7):
        area, listing = cast_area(day, [p for p in PEOPLE if p["day"] == day])
        write_json(os.path.join(SCENES, "main", f"cast_day{day}.json"), area)
        lists[day] = listing

    write_day_lists(os.path.join(SCENES, "main", "queue.json"), lists)

    write_json(os.path.join(SCENES, "main", "soldiers.json"), soldiers_area())

    board = wanted_list()
    write_json(os.path.join(SCENES, "main", "wanted_board.json"), wanted_board(board))
    recipe = os.path.join(ROOT, "tools", "make_images", "recipes_wanted.sh")
    os.makedirs(os.path.dirname(recipe), exist_ok=True)
    with open(recipe, "w", encoding="utf-8") as f:
        f.write(wanted_recipe(board))
    os.chmod(recipe, 0o755)


if __name__ == "__main__":
    main()
