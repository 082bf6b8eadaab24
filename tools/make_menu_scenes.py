#!/usr/bin/env python3
"""Writes the menu's areas and the game scene's options area from one description.

The main menu (scenes/menu/menu.json, scenes/menu/options.json) and the options panel of the
game scene (scenes/main/options.json) share the panel's layout and style, so both are made
here: edit this script and run it (tools/make_menu_scenes.py) rather than the JSON files.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes")

# The house style: a dark slate panel, light text, amber accents, muted blue-grey buttons.
INK = [0.94, 0.93, 0.89, 1]
DIM = [0.72, 0.74, 0.78, 1]
AMBER = [0.96, 0.72, 0.26, 1]
PANEL = [0.12, 0.14, 0.18, 0.97]
PANEL_EDGE = [0.96, 0.72, 0.26, 1]
BUTTON = [0.27, 0.31, 0.39, 1]
BUTTON_HI = [0.34, 0.39, 0.49, 1]
BUTTON_DOWN = [0.2, 0.23, 0.29, 1]
SHADE = [0.02, 0.03, 0.05, 0.62]

# On-screen buttons a player can give another key, in the order the keys panel lists them.
REBINDABLE = ["keye", "hand", "stamp", "drop3", "supervision", "drag", "quit", "shot", "home",
              "esc", "exitcar", "ignation", "handbrake", "brake"]


def rect(omin, omax, amin=(0, 0), amax=(0, 0)):
    return {"type": "UIRect", "anchorMin": list(amin), "anchorMax": list(amax),
            "offsetMin": list(omin), "offsetMax": list(omax)}


def full():
    return {"type": "UIRect"}


def image(name, color, r=None, children=None, active=True, catches=True):
    o = {"name": name, "components": [r or full(), {"type": "Image", "color": color,
                                                     "raycastTarget": catches}]}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def text(name, s, size, r=None, color=INK, align="MiddleLeft", wrap=True):
    return {"name": name, "components": [r or full(), {
        "type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align,
        "wrap": wrap}]}


def call(target, component, method, argument=None):
    b = {"target": target, "component": component, "method": method}
    if argument is not None:
        b["arg"] = argument
    return b


def button(name, r, on_click, caption="", size=20, children=None):
    """A button whose caption is a Text child "Label", so translators can write it."""
    o = {"name": name, "components": [r, {
        "type": "Button", "normalColor": BUTTON, "highlightedColor": BUTTON_HI,
        "pressedColor": BUTTON_DOWN, "onClick": on_click}],
        "children": [text("Label", caption, size, full(), INK, "MiddleCenter", False)]}
    if children:
        o["children"] += children
    return o


def slider(name, r, lo, hi, value, on_change):
    return {"name": name, "components": [r, {
        "type": "Slider", "minValue": lo, "maxValue": hi, "value": value,
        "normalColor": BUTTON, "highlightedColor": BUTTON_HI, "pressedColor": BUTTON_DOWN,
        "onValueChanged": on_change}]}


def eight(english, chinese, russian, spanish, german, portuguese, french, turkish):
    return {"english": english, "simplifiedchinese": chinese, "russian": russian,
            "spanish": spanish, "german": german, "poruguese": portuguese, "french": french,
            "turkish": turkish}


def converter(label_path, texts):
    return dict({"type": "OneTextConverterText", "str": label_path}, **texts)


def framed(name, r, children, active=True):
    """A panel: an amber edge around the slate face."""
    inner = image("Face", PANEL, rect((2, 2), (-2, -2), (0, 0), (1, 1)), children)
    return image(name, PANEL_EDGE, r, [inner], active)


# Labels of the options beyond the volume, in the eight languages.
T_CONTROLS = eight("Controls", "控制", "Управление", "Controles", "Steuerung", "Controles",
                   "Commandes", "Kontroller")
T_SENSITIVITY = eight("Mouse sensitivity", "鼠标灵敏度", "Чувствительность мыши",
                      "Sensibilidad del ratón", "Mausempfindlichkeit", "Sensibilidade do mouse",
                      "Sensibilité de la souris", "Fare hassasiyeti")
T_INVERT = eight("Invert Y", "反转Y轴", "Инверсия Y", "Invertir Y", "Y invertieren",
                 "Inverter Y", "Inverser Y", "Y eksenini ters çevir")
T_SUBTITLES = eight("Subtitle size", "字幕大小", "Размер субтитров", "Tamaño de subtítulos",
                    "Untertitelgröße", "Tamanho das legendas", "Taille des sous-titres",
                    "Altyazı boyutu")
T_KEYS = eight("Keys", "按键", "Клавиши", "Teclas", "Tasten", "Teclas", "Touches", "Tuşlar")
T_KEYS_TITLE = eight("Click a key, then press the new one", "点击按键，然后按下新键",
                     "Нажмите на клавишу, затем на новую", "Pulsa una tecla y luego la nueva",
                     "Taste anklicken, dann die neue drücken",
                     "Clique numa tecla e prima a nova", "Cliquez une touche, puis la nouvelle",
                     "Bir tuşa tıklayın, sonra yenisine basın")
T_RESET = eight("Defaults", "恢复默认", "По умолчанию", "Predeterminadas", "Standard",
                "Padrão", "Par défaut", "Varsayılan")
T_BACK = eight("Back", "返回", "Назад", "Volver", "Zurück", "Voltar", "Retour", "Geri")
T_MENU = eight("Main menu", "主菜单", "Главное меню", "Menú principal", "Hauptmenü",
               "Menu principal", "Menu principal", "Ana menü")
T_FULLSCREEN = eight("Full screen", "全屏", "Полный экран", "Pantalla completa", "Vollbild",
                     "Tela cheia", "Plein écran", "Tam ekran")


LANGUAGES = [("English", "EnglishButtonVoid", "englishButton"),
             ("简体中文", "SiplifiedChineseButtonVoid", "simplifiedChineseButton"),
             ("Русский", "RussianButtonVoid", "russianButton"),
             ("Español", "SpanishButtonVoid", "spanishButton"),
             ("Deutsch", "GermanButtonVoid", "germanButton"),
             ("Português", "PortugueseButtonVoid", "portugueseButton"),
             ("Français", "FrenchButtonVoid", "frenchButton"),
             ("Türkçe", "TurkishButtonVoid", "turkishButton")]

FACE = "/Options/Canvas/Panel/Frame/Face"
KEYS = "/Options/Canvas/Panel/Keys/Face"
PANEL_RECT = rect((20, 30), (780, 470))


def options_area(main):
    """The options panel, root /Options. `main`: the game scene's panel, opened with "esc",
    with the way back to the menu; else the menu's, with the language buttons."""
    S = "/Options"
    settings = lambda m: [call(S, "SettingsMenu", m)]
    controls = lambda m: [call(S, "ControlOptions", m)]
    face, converters = [], []

    def label(name, y, fallback, texts=None, x=24, width=196, colour=DIM, size=17):
        face.append(text(name, fallback, size, rect((x, y), (x + width, y + 28)), colour))
        if texts:
            converters.append(converter(f"{FACE}/{name}", texts))

    def toggle(name, x, y, on_change):
        face.append({"name": name, "components": [rect((x, y), (x + 26, y + 26)), {
            "type": "Toggle", "label": "", "normalColor": BUTTON, "highlightedColor": BUTTON_HI,
            "pressedColor": BUTTON_DOWN, "onValueChanged": on_change}]})

    face.append(text("Title", "选项", 28, rect((24, 12), (500, 52)), AMBER))
    face.append(image("Rule", AMBER, rect((24, 54), (110, 57)), catches=False))
    # Left column: sound and screen.
    label("VolumeLabel", 72, "音量设定")
    face.append(slider("Volume", rect((220, 76), (390, 94)), -80, 0, 0, settings("SetVolume")))
    label("FullscreenLabel", 110, "全屏", T_FULLSCREEN)
    toggle("Fullscreen", 220, 111, settings("SetFullScreen"))
    label("ResolutionLabel", 148, "分辨率")
    face.append({"name": "Resolution", "components": [rect((220, 149), (390, 175)), {
        "type": "Dropdown", "options": ["1280 x 800", "1440 x 900", "1680 x 1050",
                                        "1920 x 1200"],
        "normalColor": BUTTON, "highlightedColor": BUTTON_HI, "pressedColor": BUTTON_DOWN,
        "onValueChanged": settings("SetResolution")}]})
    # Right column: controls and subtitles.
    label("ControlsTitle", 66, "控制", T_CONTROLS, 420, 300, AMBER, 20)
    label("SensitivityLabel", 104, "鼠标灵敏度", T_SENSITIVITY, 420, 170)
    face.append(slider("Sensitivity", rect((590, 109), (730, 127)), 0.1, 4, 1,
                       controls("SetMouseSensitivity")))
    label("InvertLabel", 142, "反转Y轴", T_INVERT, 420, 170)
    toggle("InvertY", 590, 143, controls("SetInvertY"))
    label("SubtitleLabel", 180, "字幕大小", T_SUBTITLES, 420, 170)
    face.append(slider("SubtitleSize", rect((590, 185), (730, 203)), 14, 36, 20,
                       controls("SetSubtitleSize")))
    face.append(button("KeysButton", rect((420, 222), (730, 258)),
                       [call("/Options/KeysPage", "ObjectSwitch", "Show")], "按键", 18))
    converters.append(converter(f"{FACE}/KeysButton/Label", T_KEYS))

    if main:
        face.append(button("MenuButton", rect((24, 372), (260, 412)), settings("OpenMenu"),
                           "主菜单", 20))
        converters.append(converter(f"{FACE}/MenuButton/Label", T_MENU))
    else:
        label("LanguageLabel", 214, "语言")
        for i, (caption, method, _) in enumerate(LANGUAGES):
            col, row = i % 4, i // 4
            x, y = 24 + col * 92, 248 + row * 44
            face.append(button(f"Lang{i}", rect((x, y), (x + 86, y + 36)),
                               [call("/Menu", "MenuManager", "ButtonSfx"),
                                call("/Menu", "LanguagePanel", method)], caption, 15))
    face.append(button("Close", rect((540, 372), (730, 412)), settings("CloseOptionsMenu"),
                       "关", 20))

    # The keys page: one row per on-screen button, in two columns.
    rows, labels = [], []
    for i, name in enumerate(REBINDABLE):
        col, row = divmod(i, 7)
        x, y = 24 + col * 360, 66 + row * 42
        rows.append(text(f"{name}Name", name, 17, rect((x, y), (x + 140, y + 34)), DIM))
        rows.append(button(f"{name}Key", rect((x + 140, y + 3), (x + 330, y + 33)),
                           [call(f"{KEYS}/Rows", "KeyBindings", "Listen", name)], "", 16))
        labels.append(f"{KEYS}/Rows/{name}Key/Label")
    keys_face = [
        text("KeysTitle", "点击按键，然后按下新键", 20, rect((24, 14), (720, 48)), AMBER),
        {"name": "Rows", "components": [full(), {
            "type": "KeyBindings", "buttons": REBINDABLE, "keyLabels": labels}],
         "children": rows},
        button("Reset", rect((24, 372), (260, 412)),
               [call(f"{KEYS}/Rows", "KeyBindings", "ResetToDefaults")], "恢复默认", 18),
        button("Back", rect((540, 372), (730, 412)),
               [call("/Options/KeysPage", "ObjectSwitch", "Hide")], "返回", 18),
    ]
    converters += [converter(f"{KEYS}/KeysTitle", T_KEYS_TITLE),
                   converter(f"{KEYS}/Reset/Label", T_RESET),
                   converter(f"{KEYS}/Back/Label", T_BACK)]

    panel = image("Panel", SHADE, full(), [framed("Frame", PANEL_RECT, face),
                                           framed("Keys", PANEL_RECT, keys_face, False)],
                  active=False)
    components = [
        {"type": "SettingsMenu", "audioMixer": "/Options" if main else "/Menu",
         "resolutionDropdown": f"{FACE}/Resolution",
         "resolutions": [[1280, 800], [1440, 900], [1680, 1050], [1920, 1200]],
         "volumeSlider": f"{FACE}/Volume", "isMainOptions": main,
         "optionsPanel": "/Options/Canvas/Panel"},
        {"type": "ControlOptions", "sensitivitySlider": f"{FACE}/Sensitivity",
         "invertToggle": f"{FACE}/InvertY", "subtitleSlider": f"{FACE}/SubtitleSize",
         "subtitleTexts": ["/TalkCanvas/TalkPanel/Text", "/Subtitles/UIText1/Label",
                           "/Subtitles/UIText2/Label", "/Subtitles/UIText3/Label"]
         if main else []},
    ]
    if main:
        components += [
            {"type": "AudioMixer"},
            {"type": "TranslatorForMain", "optionsTxt": f"{FACE}/Title",
             "resolutionTxt": f"{FACE}/ResolutionLabel",
             "fullscreenTxt": f"{FACE}/FullscreenLabel", "volumeTxt": f"{FACE}/VolumeLabel",
             "closeTxt": f"{FACE}/Close/Label"}]
    return {"objects": [{"name": "Options", "components": components, "children": [
        {"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 20}],
         "children": [panel]},
        {"name": "KeysPage", "components": [
            {"type": "ObjectSwitch", "target": "/Options/Canvas/Panel/Keys"}]},
        {"name": "Texts", "components": converters}]}]}


def box(name, position, scale, colour, shape="Box", unlit=False):
    renderer = {"type": "MeshRenderer", "shape": shape, "color": colour}
    if unlit:
        renderer["unlit"] = True
    return {"name": name, "position": position, "scale": scale, "components": [renderer]}


def model(name, path, position, yaw=0, size=1.0, **look):
    return {"name": name, "position": position, "rotation": [0, yaw, 0],
            "scale": [size, size, size],
            "components": [dict({"type": "ModelRenderer", "model": path}, **look)]}


def street_lamp(name, position):
    """The town's lamp: a pole and a lit head, with a little light on the road below."""
    return {"name": name, "position": position, "children": [
        box("Pole", [0, 1.75, 0], [0.1, 1.75, 0.1], [0.2, 0.2, 0.22, 1], "Cylinder"),
        box("Head", [0, 3.55, 0], [0.35, 0.18, 0.35], [1, 0.9, 0.62, 1], "Sphere", unlit=True),
        {"name": "Glow", "position": [0, 3.3, 0], "components": [
            {"type": "PointLight", "color": [1, 0.82, 0.55, 1], "intensity": 1.4,
             "range": 7}]}]}


def parked_car(position, yaw):
    """The car's model is its opaque body; the game's car adds its own glass, and so does
    this one, darker, since nobody looks inside it here."""
    glass = [0.2, 0.24, 0.3, 1]
    car = model("Car", "vehicles/car", position, yaw)
    car["children"] = [
        {"name": "Windscreen", "position": [0, 1.15, 0.67], "rotation": [-20, 0, 0],
         "scale": [1.5, 0.6, 0.04],
         "components": [{"type": "MeshRenderer", "shape": "Box", "color": glass}]},
        box("RearWindow", [0, 1.15, -1.36], [1.5, 0.55, 0.04], glass),
        box("SideWindowL", [-0.82, 1.2, -0.35], [0.03, 0.45, 1.7], glass),
        box("SideWindowR", [0.82, 1.2, -0.35], [0.03, 0.45, 1.7], glass)]
    return car


# The booth turns its window (the model's -z face) towards the road, and the lamp-lit room
# shows through it as a warm panel just inside the front wall.
BOOTH_YAW = -90
BOOTH_GLOW_X = 1.0

# The sentry by the barrier wears the checkpoint soldiers' olive uniform and stands idle.
SENTRY_LOOK = {
    "parts": ["HairShort", "HatPeaked"],
    "colors": {"Coat": [0.29, 0.33, 0.13, 1], "Trousers": [0.23, 0.26, 0.09, 1],
               "Skin": [0.88, 0.72, 0.6, 1], "Hair": [0.16, 0.1, 0.06, 1],
               "Hat": [0.23, 0.26, 0.09, 1]}}


def backdrop():
    """Dusk at the checkpoint: the road, the booth with its lit window, the barrier and its
    sentry, a parked car and the forest behind, in the game's own models."""
    sentry = model("Sentry", "people/tall", [-4.2, 0, -0.9], yaw=50, **SENTRY_LOOK)
    sentry["components"].append({"type": "Animator", "machine": {
        "default": "Idle", "states": [{"name": "Idle", "clip": "Idle", "loop": True}],
        "transitions": []}})
    objects = [
        {"name": "Camera", "position": [6, 1.7, 6], "rotation": [5, 210, 0],
         "components": [{"type": "Camera", "fieldOfView": 52,
                         "clearColor": [0.24, 0.27, 0.38, 1], "fogStart": 18,
                         "fogEnd": 70}]},
        {"name": "Sun", "rotation": [22, 120, 0], "components": [
            {"type": "Light", "color": [1, 0.78, 0.6, 1], "intensity": 0.8,
             "ambient": [0.3, 0.32, 0.42, 1]}]},
        box("Ground", [0, -0.5, 0], [120, 1, 120], [0.24, 0.3, 0.22, 1]),
        box("Road", [0, 0.01, 0], [6, 0.02, 120], [0.2, 0.2, 0.22, 1]),
        model("Booth", "booth/booth", [-7.5, 0, -8], yaw=BOOTH_YAW),
        # The lamp-lit room seen through the booth's window.
        box("BoothLight", [-7.5 + BOOTH_GLOW_X, 1.45, -8], [0.02, 0.9, 1.9],
            [1, 0.86, 0.5, 1], unlit=True),
        model("Barrier", "booth/barrier", [-3.4, 0, -2], yaw=180),
        sentry,
        parked_car([-11.5, 0.6, -2.5], yaw=75),
        street_lamp("Lamp0", [-4.2, 0, -1]),
        street_lamp("Lamp1", [3.6, 0, -18]),
    ]
    for i in range(10):
        objects.append(box(f"Stripe{i}", [0, 0.025, 6 - i * 6], [0.15, 0.01, 2.4],
                           [0.9, 0.88, 0.8, 1]))
    trees = [("nature/fir", -14, -18, 1.5), ("nature/fir", -9, -25, 1.3),
             ("nature/broadleaf", -16, -9, 1.2), ("nature/fir", -19, -28, 1.6),
             ("nature/fir", 9, -20, 1.4), ("nature/broadleaf", 15, -25, 1.3),
             ("nature/fir", 22, -32, 1.7), ("nature/fir", 12, -36, 1.5),
             ("nature/broadleaf", -4, -34, 1.4), ("nature/fir", 5, -42, 1.6)]
    for i, (path, x, z, size) in enumerate(trees):
        objects.append(model(f"Tree{i}", path, [x, 0, z], yaw=i * 47 % 360, size=size))
    return {"name": "Backdrop", "children": objects}


def menu_area():
    M = "/Menu/Canvas"
    entries = [("NewGame", "NewGameButton", "新游戏"), ("Continue", "ContinueButton", "继续"),
               ("Options", "OpenOptionsPanel", "选项"), ("Exit", "ExitGame", "退出")]
    column = [
        image("Shade", [0.05, 0.06, 0.09, 0.8], rect((0, 0), (330, 0), (0, 0), (0, 1)),
              catches=False),
        image("Edge", AMBER, rect((330, 0), (333, 0), (0, 0), (0, 1)), catches=False),
        text("Title1", "CHECKPOINT", 38, rect((36, 44), (320, 92)), AMBER, wrap=False),
        text("Title2", "STAVROSKA", 38, rect((36, 88), (320, 136)), INK, wrap=False),
        image("Rule", AMBER, rect((38, 144), (124, 147)), catches=False),
    ]
    for i, (name, method, caption) in enumerate(entries):
        y = 184 + i * 58
        column.append(button(name, rect((36, y), (296, y + 46)),
                             [call("/Menu", "MenuManager", "ButtonSfx"),
                              call("/Menu", "MenuManager", method)], caption, 22))
    column.append(text("Loading", "", 22, rect((36, 436), (320, 474)), AMBER))
    check = image("CheckWindow", SHADE, full(), [framed("Frame", rect((180, 150), (620, 350)), [
        text("Question", "你确定要开始新游戏吗？您的所有进度都将被删除", 20,
             rect((24, 20), (416, 118)), INK, "MiddleCenter"),
        button("Start", rect((40, 132), (200, 178)),
               [call("/Menu", "MenuManager", "ButtonSfx"),
                call("/Menu", "MenuManager", "CheckWindowOkayButton")], "开始", 20),
        button("Cancel", rect((240, 132), (400, 178)),
               [call("/Menu", "MenuManager", "ButtonSfx"),
                call("/Menu/CheckSwitch", "ObjectSwitch", "Hide")], "取消", 20),
    ])], active=False)
    column.append(check)
    label = lambda name: f"{M}/{name}/Label"
    face = FACE
    menu = {"name": "Menu", "components": [
        {"type": "AudioSource"},
        {"type": "AudioMixer"},
        {"type": "MenuManager", "newGameButton": f"{M}/NewGame", "continueBtn": f"{M}/Continue",
         "checkWindow": f"{M}/CheckWindow", "optionsPanel": "/Options/Canvas/Panel",
         "mySource": "/Menu", "clipButton": "cues/click", "sceneLoader": "/Menu",
         "volumeSlider": f"{face}/Volume", "audioMixer": "/Menu", "languagePanel": "/Menu",
         "startAds": [call("/AdLink", "AdEmptyLink", "ShowLoading1"),
                      call("/AdLink", "AdEmptyLink", "StartRewardTimer")]},
        {"type": "SceneLoader", "loadingText": f"{M}/Loading",
         "showBanner": [call("/AdLink", "AdEmptyLink", "ShowBannerAd")]},
        dict({"type": "LanguagePanel"},
             **{field: f"{face}/Lang{i}" for i, (_, _, field) in enumerate(LANGUAGES)}),
        {"type": "MenuTranslator", "newGameTxt": label("NewGame"),
         "continueTxt": label("Continue"), "optionsTxt": label("Options"),
         "exitTxt": label("Exit"), "volumeTxt": f"{face}/VolumeLabel",
         "languageTxt": f"{face}/LanguageLabel", "closeTxt": f"{face}/Close/Label",
         "checkString": f"{M}/CheckWindow/Frame/Face/Question",
         "checkStart": f"{M}/CheckWindow/Frame/Face/Start/Label",
         "optionsInOptionsTxt": f"{face}/Title",
         "checkCancel": f"{M}/CheckWindow/Frame/Face/Cancel/Label",
         "languagePanel": "/Menu"}],
        "children": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": column},
                     {"name": "CheckSwitch", "components": [
                         {"type": "ObjectSwitch", "target": f"{M}/CheckWindow"}]},
                     backdrop()]}
    return {"objects": [menu]}


def write(path, doc):
    with open(os.path.join(ROOT, path), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("menu/menu.json", menu_area())
    write("menu/options.json", options_area(main=False))
    write("main/options.json", options_area(main=True))
