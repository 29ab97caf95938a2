#!/usr/bin/env python3
"""Writes the home and title content into content/: the scenes "Main" (the carousel of seven
entries with its markers and drag area, the date box on entry 3 with its item template, the
heart slots, the date fingers, the guide, the parents' button, the age tip, the flying heart
and the choice particles) and "TitleCg" (the "TV" surface, the movie player, the skip button
and the touch cover), their pictures and the settings with the parents' pages. Run it from
the project root after changing a name here; its output is committed."""

import math

from tiara_gen import atlas, canvas, files, scenes, templates, ui

TEX = "Textures/Home"
MAT = "Materials/Home"
UI_ATLAS = "UI/Atlas/Home"
UI_ROOT = "UI/Base/Prefabs/UIRoot"
FONT = "Font/Default"
FINGER_SKELETON = "Skeletons/finger"
HEART_TEMPLATE = "Prefabs/Home/Heart"
BOX_ITEM_TEMPLATE = "Prefabs/Home/BoxItem"
CHOICE_PARTICLES = "Particles/home/choice"
# The interface camera keeps the 3D picture under it.
UI_OVER_3D = [{"path": "Camera", "type": "Camera", "clearFlags": 3}]
SPACING = 3.2        # world units between carousel entries
ENTRY_SIZE = 2.4     # world units of an entry's picture
SLOT_X = [-1.1, 0.0, 1.1]
SLOT_Y = 5.3
BOX_AT = [0.6, -0.6, -0.3]   # the date box below entry 3's right, in front of the entries
BOX_CONFIG = [3.0, 3.0]
BOX_INTERVAL = 0.085
PINK, ROSE, GOLD = [1, 0.62, 0.76, 1], [0.86, 0.2, 0.42, 1], [1, 0.82, 0.3, 1]
SKIN, HAIR, WHITE, INK = [1, 0.86, 0.74, 1], [0.55, 0.32, 0.16, 1], [1, 1, 1, 1], [0.25, 0.15, 0.2, 1]
BLUE, WATER, GREEN = [0.35, 0.5, 0.9, 1], [0.55, 0.8, 1, 1], [0.45, 0.75, 0.4, 1]


# --- pictures ---

def frame(c, rgba):
    c.ellipse(64, 64, 62, 62, rgba)
    c.ellipse(64, 64, 56, 56, [1, 0.97, 0.92, 1])


def heart(c, cx, cy, r, rgba):
    c.ellipse(cx - r / 2, cy + r / 4, r / 2, r / 2, rgba)
    c.ellipse(cx + r / 2, cy + r / 4, r / 2, r / 2, rgba)
    c.polygon([(cx - r, cy + r / 5), (cx + r, cy + r / 5), (cx, cy - r)], rgba)


def face(c):      # the face make-up: the princess's face
    frame(c, PINK)
    c.ellipse(64, 70, 34, 40, HAIR)
    c.ellipse(64, 60, 26, 30, SKIN)
    c.ellipse(54, 66, 4, 5, INK)
    c.ellipse(74, 66, 4, 5, INK)
    c.ellipse(50, 56, 5, 3, PINK)
    c.ellipse(78, 56, 5, 3, PINK)
    c.ellipse(64, 46, 8, 3, ROSE)
    c.polygon([(48, 92), (56, 104), (64, 94), (72, 104), (80, 92)], GOLD)


def dress(c):     # the dress-up: a gown
    frame(c, [0.7, 0.5, 0.95, 1])
    c.rect(54, 70, 74, 96, ROSE)
    c.polygon([(30, 24), (98, 24), (74, 72), (54, 72)], ROSE)
    c.rect(52, 68, 76, 74, GOLD)


def hand(c):      # the nail art: a hand with painted nails
    frame(c, [0.4, 0.75, 0.9, 1])
    c.ellipse(64, 46, 24, 22, SKIN)
    for i, x in enumerate([44, 56, 68, 80]):
        c.rect(x - 5, 52, x + 5, 90 - abs(i - 1.5) * 6, SKIN)
        c.ellipse(x, 86 - abs(i - 1.5) * 6, 4, 5, ROSE)
    c.polygon([(40, 40), (30, 64), (38, 68), (46, 48)], SKIN)


def bath(c):      # the prince's spa: a tub with bubbles
    frame(c, WATER)
    c.rect(26, 36, 102, 62, WHITE)
    c.rect(26, 56, 102, 64, BLUE)
    c.rect(34, 26, 40, 36, INK)
    c.rect(88, 26, 94, 36, INK)
    for x, y, r in [(44, 76, 9), (62, 84, 12), (82, 74, 8), (72, 96, 6)]:
        c.ellipse(x, y, r, r, [0.8, 0.93, 1, 1])


def prince(c):    # the prince's dress-up: the prince with his crown
    frame(c, [0.5, 0.65, 1, 1])
    c.rect(44, 20, 84, 56, BLUE)
    c.ellipse(64, 72, 20, 22, SKIN)
    c.rect(44, 86, 84, 94, HAIR)
    c.polygon([(48, 94), (52, 108), (58, 98), (64, 110), (70, 98), (76, 108), (80, 94)], GOLD)
    c.ellipse(57, 74, 3, 4, INK)
    c.ellipse(71, 74, 3, 4, INK)


def idle(c):      # the resting place the date box opens over
    c.ellipse(64, 30, 40, 10, [0.9, 0.85, 0.8, 1])


def date_box(c):  # the date box: a gift box with a heart
    frame(c, ROSE)
    c.rect(32, 26, 96, 78, PINK)
    c.rect(28, 76, 100, 90, ROSE)
    c.rect(60, 26, 68, 90, GOLD)
    heart(c, 64, 102, 12, ROSE)


def dance(c):     # the dance date: two notes
    c.ellipse(48, 48, 40, 40, [0.75, 0.55, 1, 1])
    for x in (36, 60):
        c.ellipse(x, 32, 8, 6, INK)
        c.rect(x + 5, 32, x + 9, 68, INK)
    c.rect(41, 64, 69, 70, INK)


def eat(c):       # the eating date: a cake
    c.ellipse(48, 48, 40, 40, [1, 0.8, 0.55, 1])
    c.rect(24, 26, 72, 50, [0.85, 0.55, 0.35, 1])
    c.rect(24, 48, 72, 56, WHITE)
    c.ellipse(48, 62, 6, 6, ROSE)


def photo(c):     # the photo date: a camera
    c.ellipse(48, 48, 40, 40, [0.55, 0.85, 0.8, 1])
    c.rect(22, 28, 74, 62, INK)
    c.rect(36, 62, 52, 68, INK)
    c.ellipse(48, 45, 12, 12, WHITE)
    c.ellipse(48, 45, 7, 7, BLUE)


def heart_picture(c):
    heart(c, 32, 34, 24, ROSE)
    c.ellipse(24, 42, 4, 4, [1, 0.8, 0.85, 1])


def slot_back(c):
    heart(c, 32, 34, 24, [0.85, 0.8, 0.82, 1])
    heart(c, 32, 34, 18, [1, 0.97, 0.97, 1])


def finger(c):    # the pointing finger of the date tips
    c.ellipse(32, 20, 18, 16, SKIN)
    c.rect(26, 26, 38, 60, SKIN)
    c.ellipse(32, 58, 6, 4, [1, 0.95, 0.95, 1])


def backdrop(c):  # the room behind the carousel
    c.fill([1, 0.92, 0.86, 1])
    c.rect(0, 0, 256, 70, [0.92, 0.78, 0.7, 1])
    for x in range(16, 256, 48):
        c.ellipse(x, 200, 10, 14, [1, 0.85, 0.9, 1])


def tv(c):        # the title's picture while the movie plays
    c.fill([0.2, 0.12, 0.3, 1])
    c.ellipse(128, 80, 60, 50, PINK)
    c.polygon([(88, 120), (100, 150), (114, 128), (128, 160), (142, 128), (156, 150), (168, 120)], GOLD)
    for x, y in [(40, 40), (210, 60), (60, 120), (200, 110)]:
        c.ellipse(x, y, 5, 5, WHITE)


PICTURES = {
    "entry_face": (128, face), "entry_dress": (128, dress), "entry_hand": (128, hand), "entry_box": (128, date_box),
    "entry_idle": (128, idle), "entry_bath": (128, bath), "entry_prince": (128, prince),
    "date1": (96, dance), "date2": (96, eat), "date3": (96, photo),
    "heart": (64, heart_picture), "finger": (64, finger), "slot_back": (64, slot_back), "backdrop": (256, backdrop), "tv": (256, tv),
}
ENTRIES = ["entry_face", "entry_dress", "entry_hand", "entry_box", "entry_idle", "entry_bath", "entry_prince"]


def pictures():
    for name, (size, paint) in PICTURES.items():
        c = canvas.Canvas(size, size)
        paint(c)
        c.save("%s/%s" % (TEX, name))
        if name not in ("date1", "date2", "date3"):
            templates.material("%s/%s" % (MAT, name), "Sprites/Default",
                               {"_MainTex": "%s/%s" % (TEX, name), "_Color": [1, 1, 1, 1]})


def ui_atlas():
    def paint(entry, w):
        n = entry["name"]
        if n == "finger":
            w.ellipse(48, 30, 26, 24, SKIN)
            w.rect(40, 40, 56, 90, SKIN)
            w.ellipse(48, 88, 8, 6, [1, 0.95, 0.95, 1])
        elif n == "button_parents":
            w.ellipse(48, 48, 46, 46, [0.35, 0.6, 0.9, 1])
            w.ellipse(36, 56, 10, 10, WHITE)
            w.ellipse(62, 52, 8, 8, WHITE)
            w.rect(26, 20, 46, 44, WHITE)
            w.rect(54, 20, 70, 40, WHITE)
        elif n == "agetip":
            w.ellipse(48, 48, 46, 46, GOLD)
        elif n == "skip":
            w.rect(0, 0, 96, 96, [0.2, 0.2, 0.25, 0.85])
            w.polygon([(30, 24), (30, 72), (56, 48)], WHITE)
            w.polygon([(52, 24), (52, 72), (78, 48)], WHITE)
        elif n == "clear":
            pass
    atlas.write(UI_ATLAS, atlas.row([(n, 96, 96) for n in ("finger", "button_parents", "agetip", "skip", "clear")],
                                    96), paint)


# --- templates ---

def quad(name, picture, size, position=None, active=True, extra=None, children=None, layer=None):
    return templates.obj(name, templates.mesh_parts(["%s/%s" % (MAT, picture)], extra=extra), children=children,
                         position=position, scale=[size, size, 1], active=active, layer=layer)


def heart_template():
    templates.write(HEART_TEMPLATE, quad("Heart", "heart", 0.9, extra=[{
        "type": "ParabolaMove", "particleFly": ["Particles/Common/heartTrail"],
        "particleBoom": "Particles/Common/heartBoom", "fadeTime": 0.5, "randomSpeed": True,
        "rangeSpeed": {"Minimum": 7, "Maximum": 9}, "randomAngle": True, "rangeAngle": {"Minimum": 20, "Maximum": 40},
        "beginShootAngle": 30, "autoDestroy": False, "fixAngle": True}]))


def box_item_template():
    templates.write(BOX_ITEM_TEMPLATE, templates.obj("BoxItem", [
        {"type": "SpriteRenderer", "pixelsPerUnit": 64},
        {"type": "BoxCollider", "size": [1.5, 1.5, 0.2]},
        {"type": "GuiEventDelegate"},
        {"type": "BoxItem", "path": TEX, "prefix": "date"}]))


def choice_particles():
    templates.write(CHOICE_PARTICLES, templates.obj("choice", [templates.particle_system(40, looping=False,
                                                                                         lifetime=0.6)]))


# --- Main ---

def carousel():
    entries = []
    for i, picture in enumerate(ENTRIES):
        children = [quad("Picture", picture, ENTRY_SIZE)]
        if i == 3:
            children.append(templates.obj("DateBox", [{"type": "DampBox", "boxItem": BOX_ITEM_TEMPLATE,
                                                       "config": BOX_CONFIG, "interval": BOX_INTERVAL,
                                                       "totalNum": 3, "generateRate": 0.2}], position=BOX_AT))
        entries.append(templates.obj("Entry_%d" % i, [
            {"type": "BoxCollider", "size": [ENTRY_SIZE, ENTRY_SIZE, 0.2]},
            {"type": "GuiEventDelegate"}, {"type": "ScrollItem3D"}], children=children))
    return [
        templates.obj("Carousel", [{"type": "ScrollView3D", "vertical": False, "horizontal": True,
                                    "cell": [SPACING, SPACING], "moveOffset": [0.5, 0], "midRadiu": 0.5,
                                    "start": "Markers/Start", "end": "Markers/End", "midLine": "Markers/Mid"}],
                      children=entries),
        templates.obj("Markers", children=[templates.obj("Start", position=[-2.5, 0, 0]),
                                           templates.obj("End", position=[2.5, 0, 0]),
                                           templates.obj("Mid")]),
        templates.obj("DragArea", [{"type": "BoxCollider", "size": [60, 14, 0]}, {"type": "GuiEventDelegate"},
                                   {"type": "ScrollDrag", "scroll": "Carousel"}], position=[0, 1, 3]),
    ]


def art():
    slots = []
    for k in range(3):
        # Slot k shows k + 1 hearts: its own over the ones before it.
        lit = [quad("Heart_%d" % j, "heart", 0.9, position=[SLOT_X[j] - SLOT_X[k], 0, 0]) for j in range(k + 1)]
        slots.append(templates.obj("HeartSlot_%d" % k, children=lit, position=[SLOT_X[k], SLOT_Y, -0.1],
                                   active=False))
    backs = [quad("SlotBack_%d" % k, "slot_back", 0.9, position=[SLOT_X[k], SLOT_Y, 0]) for k in range(3)]
    fingers = []
    for i in range(3):
        # Beside date item i as it stands when entry 3 is in the middle.
        angle = BOX_INTERVAL * i * 2 * math.pi
        x = BOX_AT[0] + BOX_CONFIG[0] * math.cos(angle) + 0.5
        y = BOX_AT[1] + BOX_CONFIG[1] * math.sin(angle) - 0.6
        fingers.append(templates.obj("DateFinger_%d" % i, [
            {"type": "SkeletonAnimation", "skeletonData": FINGER_SKELETON, "loop": True}],
            children=[quad("Look", "finger", 1.0)], position=[round(x, 3), round(y, 3), -0.6], active=False))
    return templates.obj("Art", children=[quad("Backdrop", "backdrop", 34, position=[0, 1, 6])] + backs + [
        templates.obj("HeartSlots", children=slots)] + fingers)


def ui_root():
    def sprite_obj(name, sprite, size, position, depth, extra=None, children=None, active=True):
        return templates.obj(name, [ui.sprite(UI_ATLAS, sprite, size, size, depth)] + (extra or []),
                             children=children, position=position, layer="UI", active=active)
    label = lambda text, depth, size=24: templates.obj("Label", [{  # noqa: E731
        "type": "UiLabel", "text": text, "font": FONT, "fontSize": size, "width": 120, "height": 40,
        "depth": depth, "alignment": 2, "color": INK}], layer="UI")
    return templates.copy(UI_ROOT, overrides=UI_OVER_3D, children=[
        templates.obj("Guide", children=[sprite_obj("finger", "finger", 120, [-190, -150, 0], 40, [
            {"type": "UiCollider", "size": [120, 120, 0]}, {"type": "GuiEventDelegate"},
            {"type": "SkeletonAnimation", "skeletonData": FINGER_SKELETON, "animationName": "animation",
             "loop": True}])], layer="UI", active=False),
        sprite_obj("button_parents", "button_parents", 90, [-440, -310, 0], 30,
                   [{"type": "UiCollider", "size": [90, 90, 0]}, {"type": "UiButton"}], active=False),
        sprite_obj("agetip", "agetip", 70, [-440, 320, 0], 30, children=[label("4+", 31, 28)]),
    ])


def main_scene():
    scene = {"objects": [
        templates.obj("Main Camera", [{"type": "Camera", "fieldOfView": 60}, {"type": "UiCamera", "eventType": 1},
                                      {"type": "CustomFollow", "mode": 0, "followX": True, "followY": False,
                                       "followZ": False, "speed": 1.5, "scroll": True}],
                      position=[0, 1, -10], tag="MainCamera"),
        art(),
    ] + carousel() + [
        ui_root(),
        templates.obj("GameUtils"),
        templates.obj("Scheduler", [{"type": "Scheduler"}]),
        templates.obj("PBase", [{"type": "MainScene", "scroll": "Carousel", "box": "Carousel/Entry_3/DateBox",
                                 "guide": "UI Root/Guide", "heartTemplate": HEART_TEMPLATE,
                                 "heartList": ["Art/HeartSlots/HeartSlot_%d" % k for k in range(3)]}]),
    ]}
    scenes.write("Main", scene)


# --- TitleCg ---

def title_scene():
    scene = {"objects": [
        templates.obj("Main Camera", [{"type": "Camera", "fieldOfView": 60}], position=[0, 0, -3], tag="MainCamera"),
        quad("TV", "tv", 1),
        templates.obj("MovieTexture", [{"type": "VideoPlayer", "clip": "Movies/TitleCg", "playOnAwake": False}]),
        templates.copy(UI_ROOT, overrides=UI_OVER_3D, children=[
            templates.obj("EventCover", [ui.sprite(UI_ATLAS, "clear", 2048, 2048, 10),
                                         {"type": "UiCollider", "size": [2048, 2048, 0]},
                                         {"type": "DragObject", "CanDragMove": False, "NoTouchEffect": True}],
                          layer="UI"),
            templates.obj("Skip", [ui.sprite(UI_ATLAS, "skip", 96, 96, 50), {"type": "UiCollider", "size": [96, 96, 0]}],
                          position=[430, -300, 0], layer="UI"),
        ]),
        templates.obj("GameUtils"),
        templates.obj("Scheduler", [{"type": "Scheduler"}]),
        templates.obj("PBase", [{"type": "TitleCgScene"}]),
    ]}
    scenes.write("TitleCg", scene)


def settings():
    files.write_json("Settings/Home.settings.json", {"values": {
        "parentsPageEnglish": "https://www.example.com/starglade/parents",
        "parentsPageChinese": "https://www.example.com/starglade/parents/zh"}})


def main():
    pictures()
    ui_atlas()
    heart_template()
    box_item_template()
    choice_particles()
    main_scene()
    title_scene()
    settings()


if __name__ == "__main__":
    main()
