#!/usr/bin/env python3
"""The photo date: the scene "PhotoScene" (the set with its wall, floor, backdrops, carpets and
effects, the posable couple, the two-level tray "Container2" and the scene base), the seven
photo frames "Entities/PhotoScenes/SnapshotWaterMark01".."07", the effect templates, and the
atlas "UI/Game/Atlas/Game" of the tray icons and the photo button "but_take_photo".

Run from the project root: python3 scripts/generate-photo-content.py"""

import math

from tiara_gen import atlas, canvas, colours, files, scenes, templates, ui
from tiara_gen.templates import obj

ATLAS = "UI/Game/Atlas/Game"
ART = "Entities/PhotoScenes"
TEX = ART + "/Texture"
MAT = ART + "/Materials"
QUAD = templates.QUAD
CELL = 64
FLOOR_LAYER = 8
WALL_LAYER = 9
FLOOR_Y = -1.86

# The tray's categories in order: (sub-list prefix, event, icon colour). Each has five items.
CATEGORIES = [
    ("moveprince", "PrinceEvent", (0.35, 0.55, 0.9)),
    ("moveprincess", "PrincessEvent", (0.95, 0.45, 0.7)),
    ("together", "GroupPhototEvent", (0.85, 0.35, 0.45)),
    ("carpet", "BuildingEvent", (0.6, 0.4, 0.25)),
    ("back", "BuildingEvent", (0.35, 0.7, 0.5)),
    ("effect", "EffectEvent", (0.95, 0.8, 0.25)),
]
ITEMS = 5
BACKDROPS = [(0.55, 0.8, 0.98), (0.6, 0.85, 0.55), (0.85, 0.75, 0.95), (0.2, 0.2, 0.45), (1.0, 0.85, 0.7)]
CARPETS = [(0.8, 0.2, 0.3), (0.3, 0.4, 0.8), (0.95, 0.75, 0.3), (0.45, 0.7, 0.45), (0.7, 0.5, 0.85)]
EFFECTS = ["hearts", "stars", "bubbles", "petals"]  # item 4 is the hand props
FRAMES = [(0.98, 0.6, 0.75), (0.55, 0.75, 0.98), (0.98, 0.85, 0.35), (0.6, 0.9, 0.6), (0.85, 0.6, 0.95),
          (0.98, 0.7, 0.45), (0.95, 0.95, 0.98)]


# --- pictures ---

def star(cx, cy, r):
    points = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        points.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return points


def heart(pic, cx, cy, r, rgba):
    pic.ellipse(cx - r * 0.5, cy + r * 0.2, r * 0.55, r * 0.55, rgba)
    pic.ellipse(cx + r * 0.5, cy + r * 0.2, r * 0.55, r * 0.55, rgba)
    pic.polygon([(cx - r * 1.02, cy + r * 0.05), (cx + r * 1.02, cy + r * 0.05), (cx, cy - r * 1.0)], rgba)


def paint_icon(entry, w):
    """Tray icons: a rounded tile of the category's colour with a glyph per item; the pressed
    form ("_a") has a white ring."""
    name = entry["name"]
    pressed = name.endswith("_a")
    base = name[:-2] if pressed else name
    s = CELL
    if base == "but_take_photo":
        w.ellipse(s / 2, s / 2, s / 2 - 1, s / 2 - 1, (0.98, 0.5, 0.65, 1))
        w.rect(14, 18, 50, 42, (0.25, 0.25, 0.3, 1))
        w.rect(24, 42, 36, 47, (0.25, 0.25, 0.3, 1))
        w.ellipse(32, 30, 9, 9, (0.9, 0.95, 1, 1))
        w.ellipse(32, 30, 5, 5, (0.3, 0.5, 0.8, 1))
        return
    if base.startswith("photo0"):
        k = int(base[-1]) - 1
        rgb = CATEGORIES[k][2]
    else:
        prefix = base.rstrip("0123456789")
        k = [c[0] for c in CATEGORIES].index(prefix)
        rgb = colours.shade(CATEGORIES[k][2], 1.15)
    if pressed:
        w.ellipse(s / 2, s / 2, s / 2, s / 2, (1, 1, 1, 1))
    w.ellipse(s / 2, s / 2, s / 2 - 4, s / 2 - 4, tuple(rgb) + (1,))
    dark = (0.2, 0.15, 0.25, 1)
    if base.startswith("photo0"):
        glyph(w, CATEGORIES[k][0], 0, dark)
    else:
        glyph(w, CATEGORIES[k][0], int(base[-2:]) - 1, dark)


def glyph(w, category, i, rgba):
    """What an icon shows: a figure in one of five poses, a couple, a rug, a window, a sparkle."""
    c = CELL / 2
    if category in ("moveprince", "moveprincess"):
        w.ellipse(c, 44, 6, 6, rgba)
        w.rect(c - 4, 22, c + 4, 38, rgba)
        arm = [(-14, 8), (-12, -6), (-14, -12), (-6, 14), (-10, 0)][i]
        w.polygon([(c - 3, 36), (c - 3, 32), (c + arm[0], 32 + arm[1])], rgba)
        w.polygon([(c + 3, 36), (c + 3, 32), (c - arm[0], 32 + arm[1] * (-1 if i % 2 else 1))], rgba)
        w.rect(c - 4, 12, c - 1, 22, rgba)
        w.rect(c + 1, 12, c + 4, 22, rgba)
        if category == "moveprincess":
            w.polygon([(c - 10, 14), (c + 10, 14), (c, 34)], rgba)
    elif category == "together":
        for dx in (-9, 9):
            w.ellipse(c + dx, 42, 5, 5, rgba)
            w.rect(c + dx - 4, 16, c + dx + 4, 36, rgba)
        heart(w, c, 52 - i * 2, 4 + i, (0.98, 0.95, 0.98, 1))
    elif category == "carpet":
        w.polygon([(12, 18), (52, 18), (44, 38), (20, 38)], CARPETS[i] + (1,))
        w.rect(18, 26, 46, 30, (1, 1, 1, 1))
    elif category == "back":
        w.rect(14, 14, 50, 50, BACKDROPS[i] + (1,))
        w.rect(30, 14, 34, 50, (1, 1, 1, 1))
        w.rect(14, 30, 50, 34, (1, 1, 1, 1))
    else:
        if i == 4:
            w.ellipse(c, 28, 10, 10, (0.98, 0.55, 0.7, 1))
            w.rect(c - 2, 10, c + 2, 20, rgba)
        else:
            pts = star(c, c, 16 - i * 2)
            w.polygon(pts, (1, 1, 1, 1))
            w.ellipse(c + 10, c + 12, 3 + i, 3 + i, (1, 1, 1, 1))


def write_atlas():
    names = ["but_take_photo"]
    for k in range(len(CATEGORIES)):
        names += ["photo0%d" % (k + 1), "photo0%d_a" % (k + 1)]
    for prefix, _, _ in CATEGORIES:
        for i in range(ITEMS):
            names += ["%s%02d" % (prefix, i + 1), "%s%02d_a" % (prefix, i + 1)]
    atlas.write(ATLAS, atlas.grid(names, CELL, 16), paint_icon, level=9)


def picture(path, width, height, paint):
    pic = canvas.Canvas(width, height)
    paint(pic)
    pic.save(path, level=9)


def write_pictures():
    def wall(p):
        p.fill((0.98, 0.9, 0.85, 1))
        for x in range(0, 256, 32):
            p.rect(x, 0, x + 12, 128, (0.96, 0.8, 0.8, 1))
        p.rect(0, 0, 256, 14, (0.75, 0.55, 0.5, 1))
    picture(TEX + "/wall", 256, 128, wall)

    def floor(p):  # one picture over the whole floor, 9 units deep: a board every half unit
        p.fill((0.8, 0.62, 0.45, 1))
        for y in range(0, 256, 16):
            p.rect(0, y, 256, y + 2, (0.65, 0.48, 0.35, 1))
    picture(TEX + "/floor", 256, 256, floor)

    for i, rgb in enumerate(BACKDROPS):
        def back(p, i=i, rgb=rgb):
            p.fill(rgb + (1,))
            if i == 0:  # sky with clouds
                for cx, cy in ((50, 90), (150, 70), (210, 100)):
                    p.ellipse(cx, cy, 28, 12, (1, 1, 1, 1))
            elif i == 1:  # garden
                p.rect(0, 0, 256, 40, (0.35, 0.65, 0.35, 1))
                for cx in range(20, 256, 40):
                    p.ellipse(cx, 44, 8, 8, (0.98, 0.5, 0.6, 1))
            elif i == 2:  # castle
                p.rect(80, 10, 176, 80, (0.95, 0.95, 0.98, 1))
                for cx in (80, 128, 176):
                    p.polygon([(cx - 18, 80), (cx + 18, 80), (cx, 118)], (0.7, 0.45, 0.8, 1))
            elif i == 3:  # night
                for cx, cy in ((30, 100), (90, 80), (160, 110), (220, 70), (60, 40), (200, 30)):
                    p.polygon(star(cx, cy, 7), (1, 0.95, 0.6, 1))
                p.ellipse(128, 95, 16, 16, (1, 1, 0.85, 1))
            else:  # hearts
                for cx, cy in ((40, 40), (128, 90), (210, 45), (90, 100), (180, 105)):
                    heart(p, cx, cy, 14, (0.98, 0.55, 0.65, 1))
        picture(TEX + "/back%02d" % (i + 1), 256, 128, back)

    for i, rgb in enumerate(CARPETS):
        def carpet(p, rgb=rgb):
            p.ellipse(64, 32, 63, 31, rgb + (1,))
            p.ellipse(64, 32, 48, 22, tuple(colours.shade(rgb, 1.3)) + (1,))
            p.ellipse(64, 32, 30, 12, rgb + (1,))
        picture(TEX + "/carpet%02d" % (i + 1), 128, 64, carpet)

    def arrow(p):
        p.ellipse(32, 32, 30, 30, (1, 1, 1, 1))
        p.ellipse(32, 32, 22, 22, (0, 0, 0, 0))
        p.polygon([(32, 62), (22, 46), (42, 46)], (1, 1, 1, 1))
    picture(TEX + "/arrow", 64, 64, arrow)

    def fan(p):
        p.polygon([(32, 4), (2, 50), (62, 50)], (0.98, 0.55, 0.7, 1))
        p.ellipse(32, 50, 30, 12, (0.98, 0.7, 0.85, 1))
    picture(TEX + "/photo005", 64, 64, fan)

    for i, name in enumerate(EFFECTS):
        def sparkle(p, i=i):
            rgb = [(0.98, 0.45, 0.6), (1, 0.9, 0.4), (0.6, 0.85, 1), (0.98, 0.7, 0.85)][i]
            for k, (cx, cy) in enumerate(((30, 200), (90, 150), (160, 220), (220, 160), (60, 90), (200, 80),
                                          (128, 120), (110, 30), (230, 30))):
                r = 10 + (k % 3) * 4
                if i == 0:
                    heart(p, cx, cy, r, rgb + (1,))
                elif i == 1:
                    p.polygon(star(cx, cy, r), rgb + (1,))
                elif i == 2:
                    p.ellipse(cx, cy, r, r, rgb + (0.8,))
                    p.ellipse(cx - r / 3, cy + r / 3, r / 4, r / 4, (1, 1, 1, 1))
                else:
                    p.ellipse(cx, cy, r, r / 2, rgb + (1,))
        picture(TEX + "/" + name, 256, 256, sparkle)


def material(name, texture, color=(1, 1, 1, 1), opaque=False):
    """A see-through material, or an opaque one (drawn first, replacing what is there and keeping
    its depth, so the pieces in front test against it) for the set's solid surfaces."""
    path = MAT + "/" + name
    shader = "Unlit/Texture" if opaque else "Sprites/Default"
    files.write_json(path + ".material.json", {"shader": shader, "properties": {"_MainTex": texture, "_Color": list(color)}})
    return path


def quad(name, mat, position, scale, rotation=None, active=True, layer=None, extra=None):
    return obj(name, templates.mesh_parts([mat], extra=extra), position=position, rotation=rotation, scale=scale,
               active=active, layer=layer)


# --- frames ---

def band(name, rgb, y, height, depth, width=1024):
    return obj(name, [ui.sprite("UI/Atlas/Base", "white", width, height, depth) | {"color": list(rgb) + [1]}],
               layer="UI", position=[0, y, 0])


def write_frames():
    for n, rgb in enumerate(FRAMES, start=1):
        dark = colours.shade(rgb, 0.7)
        # Child order matters: the wide-screen rule stretches child 0 of children 1, 2 and 3.
        top = obj("Top", children=[band("Band", rgb, 0, 70, 3), band("Trim", dark, -38, 8, 4)],
                  layer="UI", position=[0, 349, 0])
        bottom = obj("Bottom", children=[band("Band", rgb, 0, 90, 3), band("Trim", dark, 48, 8, 4)],
                     layer="UI", position=[0, -339, 0])
        sides = obj("Sides", children=[band("Ribbon", dark, -300, 26, 5, width=1024),
                                       obj("LeftBar", [ui.sprite("UI/Atlas/Base", "white", 50, 768, 3)
                                                       | {"color": list(rgb) + [1]}], layer="UI",
                                           position=[-487, 0, 0]),
                                       obj("RightBar", [ui.sprite("UI/Atlas/Base", "white", 50, 768, 3)
                                                        | {"color": list(rgb) + [1]}], layer="UI",
                                           position=[487, 0, 0])],
                    layer="UI")
        decor = []
        for k in range(n + 2):
            x = -420 + k * (840 / (n + 1))
            decor.append(obj("Gem%d" % k, [ui.sprite("UI/Atlas/Base", "white", 22, 22, 6) | {"color": [1, 1, 1, 1]}],
                             layer="UI", position=[round(x, 2), -339, 0], rotation=[0, 0, 45]))
        label = obj("Title", [{"type": "UiLabel", "text": "Our Date", "font": "Font/Default", "fontSize": 30,
                               "width": 400, "height": 40, "depth": 6, "alignment": 2,
                               "color": list(colours.shade(rgb, 0.45)) + [1]}], layer="UI", position=[0, 349, 0])
        templates.write("%s/SnapshotWaterMark0%d" % (ART, n), obj(
            "SnapshotWaterMark0%d" % n, [{"type": "UiPanel", "depth": 45}],
            [obj("Texture", [{"type": "UiTexture", "depth": 2, "width": 1024, "height": 768}], layer="UI"),
             top, bottom, sides, obj("Decor", children=decor + [label], layer="UI")], layer="UI"))


def write_effects():
    paths = []
    for name in EFFECTS:
        mat = material("effect_" + name, TEX + "/" + name)
        path = ART + "/Effects/" + name
        templates.write(path, obj(name, children=[quad("Sparkle", mat, [0, 0.2, 0], [4.5, 4.5, 1])]))
        paths.append(path)
    # The fifth item is the hand props; its slot takes the last effect so the list stays one
    # entry per item.
    paths.append(paths[-1])
    return paths


# --- the scene ---

def character(kind, model, role, controller, child_x, parent_x):
    """The walking parent (its agent walks it; the couple pose places it) and the posed model."""
    arrow_mat = material("arrow", TEX + "/arrow", (1, 1, 1, 0))
    arrow = quad("arrow", arrow_mat, [0, 0.02, 0], [1.6, 1.6, 1], rotation=[90, 0, 0])
    prop_mat = material("photo005", TEX + "/photo005")
    hands = []
    if role == "PhotoPrincess":
        for side, x in (("handL", -0.55), ("handR", 0.55)):
            hands.append(obj(side, position=[x, 1.55, -0.1], children=[
                quad("photo005", prop_mat, [0, 0.25, 0], [0.6, 0.6, 1], active=False)]))
    name = kind.lower()
    components = [
        {"type": role, "walkLayer": 1 << FLOOR_LAYER, "subScroll": "UI Root/Container2/Sub"},
        {"type": "Animator", "controller": controller},
        {"type": "CustomAnimator", "transtionTime": 0.1},
        {"type": "DragObject", "CanDragMove": False, "NoTouchEffect": True},
        {"type": "BoxCollider", "center": [0, 1.7, 0], "size": [1.4, 3.4, 0.3]},
    ]
    children = hands + ([arrow] if role == "PhotoPrince" else [])
    model_copy = templates.copy(model, name, position=[child_x, 0, 0], rotation=[0, 180, 0], components=components,
                                children=children)
    parent_children = [model_copy] + ([arrow] if role == "PhotoPrincess" else [])
    agent = {"type": "NavAgent", "enabled": False, "speed": 2.5, "acceleration": 12, "angularSpeed": 0,
             "stoppingDistance": 0.05, "fixedHeight": True, "floorHeight": FLOOR_Y, "bounded": True,
             "floorMin": [-5.5, 2.8], "floorMax": [5.5, 6.8]}
    return obj(kind, [agent], parent_children, position=[parent_x, FLOOR_Y, 4.52], rotation=[0, -180, 0])


def drag_surface(name, mat, position, scale, rotation, layer):
    return quad(name, mat, position, scale, rotation=rotation, layer=layer, extra=[
        {"type": "BoxCollider", "size": [1, 1, 0.02]},
        {"type": "DragObject", "CanDragMove": False, "NoTouchEffect": True}])


# The set: the wall stands on the floor's far edge and reaches above what the camera shows; the
# floor runs from below the nearest view to the wall. Both are opaque and each covers its own
# part of the picture, so no pixel of the set is drawn twice (the wall was once drawn down to
# below the floor and the floor in two pieces). The floor lies a little below the feet, so
# the couple's shoes and shadows, drawn after it, are never hidden by its depth.
SET_FLOOR_Y = FLOOR_Y - 0.03
WALL_Z = 7.5
WALL_TOP = 5.9
FLOOR_NEAR = -1.5


def art(effects):
    wall_height = WALL_TOP - SET_FLOOR_Y
    wall = drag_surface("Wall", material("wall", TEX + "/wall", opaque=True),
                        [0, round(SET_FLOOR_Y + wall_height / 2, 4), WALL_Z], [26, round(wall_height, 4), 1], None,
                        WALL_LAYER)
    plane = drag_surface("Plane", material("floor", TEX + "/floor", opaque=True),
                         [0, SET_FLOOR_Y, (FLOOR_NEAR + WALL_Z) / 2], [26, WALL_Z - FLOOR_NEAR, 1], [90, 0, 0],
                         FLOOR_LAYER)
    backs = [quad("back%02d" % (i + 1), material("back%02d" % (i + 1), TEX + "/back%02d" % (i + 1), opaque=True),
                  [0, 1.6, 7.4], [9, 4.5, 1], active=False) for i in range(ITEMS)]
    carpets = [quad("carpet%02d" % (i + 1), material("carpet%02d" % (i + 1), TEX + "/carpet%02d" % (i + 1)),
                    [0, FLOOR_Y + 0.01, 4.6], [4.2, 2.1, 1], rotation=[90, 0, 0], active=False) for i in range(ITEMS)]
    camera = obj("Camera", [{"type": "Camera", "fieldOfView": 45, "nearClip": 0.3, "farClip": 60, "depth": -1},
                            {"type": "UiCamera", "eventType": 1}], tag="MainCamera", position=[0, 0.1, -5.4])
    return obj("Art", children=[
        camera, wall, plane, obj("Backdrops", children=backs), obj("Carpets", children=carpets),
        obj("effectRoot", position=[0, 0, 4.3]),
        character("Prince", "Entities/Character/Prefab/princess_02", "PhotoPrince", "Anim/Photo/Prince", 0.75, -0.7),
        character("Princess", "Entities/Character/Prefab/princess_01", "PhotoPrincess", "Anim/Photo/Princess", -0.75,
                  0.7),
    ])


def tray():
    sub_path = "UI Root/Container2/Sub"
    cat_path = "UI Root/Container2"

    sub = obj("Sub", [{"type": "UiPanel", "depth": 31},
                      {"type": "CustomSubScroll", "itemPrefab": sub_path + "/SubItems/SubItemsTemplate", "atlas": ATLAS,
                       "scrollView": sub_path + "/SubItems", "dir": 4, "prefix": "moveprince0", "offset": 6}],
              [obj("SubBack", [ui.sprite("UI/Atlas/Base", "white", 84, 6 * 70, 28) | {"color": [1, 1, 1, 0.75]}],
                   layer="UI", position=[0, -140, 0]),
               obj("SubItems", [{"type": "UiPanel", "depth": 32}, {"type": "UiScrollView", "movement": 1}], [
                   item_template("SubItemsTemplate", "moveprince0", sub_path, sub_path + "/SubItems/SubItemsTemplate")],
                   layer="UI")],
              layer="UI")
    categories = obj("DoubleItems", [{"type": "UiPanel", "depth": 33}, {"type": "UiScrollView", "movement": 1}], [
        item_template("DoubleItemsTemplate", "photo0", cat_path, cat_path + "/DoubleItems/DoubleItemsTemplate")],
        layer="UI")
    return obj("Container2", [
        {"type": "UiPanel", "depth": 30, "alpha": 0},
        {"type": "CustomDoubleScroll", "itemPrefab": cat_path + "/DoubleItems/DoubleItemsTemplate", "atlas": ATLAS,
         "scrollView": cat_path + "/DoubleItems", "dir": 4, "prefix": "photo0", "offset": 6,
         "subNormal": sub_path + "/SubItems/SubItemsTemplate", "subItems": sub_path + "/SubItems",
         "prefixList": [c[0] + "0" for c in CATEGORIES]}],
        [obj("TrayBack", [ui.sprite("UI/Atlas/Base", "white", 84, 6 * 70 + 20, 28) | {"color": [1, 0.92, 0.95, 0.85]}],
             layer="UI", position=[0, -175, 0]), categories, sub],
        layer="UI", position=[462, 210, 0])


def item_template(name, prefix, list_path, path):
    return obj(name, [
        {"type": "ScrollItemNormal", "prefix": prefix, "icon": path + "/Icon", "drag": path + "/Icon",
         "scroll": list_path, "rootWidget": list_path}], [
        obj("Icon", [ui.sprite(ATLAS, prefix + "1", CELL, CELL, 34), {"type": "UiCollider", "size": [CELL, CELL, 0]},
                     {"type": "DragObject", "NoTouchEffect": True}, {"type": "UiDragScrollView"}], layer="UI")],
        layer="UI")


def events(effects):
    ev = "Events"
    prince = "Art/Prince/prince"
    princess = "Art/Princess/princess"
    backs = ["Art/Backdrops/back%02d" % (i + 1) for i in range(ITEMS)]
    carpets = ["Art/Carpets/carpet%02d" % (i + 1) for i in range(ITEMS)]
    return [
        obj(ev, [{"type": "GroupPhototEvent", "prince": prince, "princess": princess}], [
            obj("PrinceEvent", [{"type": "PrinceEvent", "prince": prince}]),
            obj("PrincessEvent", [{"type": "PrincessEvent", "princess": princess}])]),
        obj("CarpetEvent", [{"type": "BuildingEvent", "buildingList": carpets, "isNoOne": True, "onlyOne": True}]),
        obj("BackEvent", [{"type": "BuildingEvent", "buildingList": backs, "isNoOne": False, "onlyOne": True}]),
        obj("EffectEvent", [{"type": "EffectEvent", "effectList": effects, "handL": "Art/Princess/princess/handL",
                             "handR": "Art/Princess/princess/handR"}]),
    ]


def write_scene(effects):
    event_paths = {"PrinceEvent": "Events/PrinceEvent", "PrincessEvent": "Events/PrincessEvent",
                   "GroupPhototEvent": "Events"}
    order = []
    for prefix, kind, _ in CATEGORIES:
        if kind == "BuildingEvent":
            order.append("CarpetEvent" if prefix == "carpet" else "BackEvent")
        elif kind == "EffectEvent":
            order.append("EffectEvent")
        else:
            order.append(event_paths[kind])
    ui_root = templates.copy("UI/Base/Prefabs/UIRoot", overrides=[{"path": "Camera", "type": "Camera", "clearFlags": 3}],
                             children=[tray()])
    base = obj("PBase", [{"type": "PhotoScene", "scroll": "UI Root/Container2", "eventList": order},
        {"type": "RandomIdleController", "intervalTime": 10}])
    scene = {"objects": [art(effects), ui_root, obj("GameUtils"), obj("Scheduler", [{"type": "Scheduler"}])]
             + events(effects) + [base]}
    scenes.write("PhotoScene", scene)


def main():
    write_atlas()
    write_pictures()
    write_frames()
    effects = write_effects()
    write_scene(effects)


if __name__ == "__main__":
    main()
