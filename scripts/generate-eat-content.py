#!/usr/bin/env python3
"""Writes the eating and tea date into content/: the scene "EatScene" (the standing couple
and their camera, the seated couple at the table with their animators, forks, plates, hands,
the prince's flower and magic bird, the three table cameras, the dishes, the juice, the two
cups on their anchors and the tea pot under "Art/food", the hint finger and its target, the
six-topic talk box, the darkening mask), the drink and cup templates and their pictures.
Run it from the project root after changing a name here; its output is committed."""

from tiara_gen import canvas, files, scenes, templates, ui

TEX = "Textures/Eat"
MAT = "Materials/Eat"
UI_ROOT = "UI/Base/Prefabs/UIRoot"
DRINK = "Entities/Items/Prefab/drink"
CUP = "Entities/Items/Prefab/cup_A"
TALK_ITEM = "Prefabs/Eat/TalkItem"
UI_OVER_3D = [{"path": "Camera", "type": "Camera", "clearFlags": 3}]
ROLE_LAYER, FLOOR_LAYER = 8, 10
HIT_MASK, GEN_MASK = 1 << ROLE_LAYER, 1 << FLOOR_LAYER
PINK, ROSE, GOLD = [1, 0.62, 0.76, 1], [0.86, 0.2, 0.42, 1], [1, 0.82, 0.3, 1]
SKIN, HAIR, WHITE, INK = [1, 0.86, 0.74, 1], [0.55, 0.32, 0.16, 1], [1, 1, 1, 1], [0.25, 0.15, 0.2, 1]
BLUE, NAVY, WOOD, TEA = [0.35, 0.5, 0.9, 1], [0.2, 0.25, 0.5, 1], [0.7, 0.45, 0.25, 1], [0.75, 0.45, 0.2, 1]
ROOM = [1, 0.93, 0.86, 1]
ORANGE, GREEN, CREAM = [1, 0.6, 0.15, 1], [0.45, 0.75, 0.4, 1], [1, 0.96, 0.88, 1]


# --- pictures ---

def head(c, hair, crown):
    c.ellipse(64, 92, 26, 28, hair)
    c.ellipse(64, 88, 20, 22, SKIN)
    c.ellipse(57, 90, 3, 4, INK)
    c.ellipse(71, 90, 3, 4, INK)
    c.ellipse(64, 78, 6, 2, ROSE)
    c.polygon([(50, 110), (54, 124), (60, 114), (64, 126), (68, 114), (74, 124), (78, 110)], crown)


def princess(c):   # long hair, pink gown, gold crown
    c.rect(38, 40, 90, 96, HAIR)
    c.polygon([(30, 0), (98, 0), (76, 66), (52, 66)], PINK)
    c.rect(50, 60, 78, 70, ROSE)
    head(c, HAIR, GOLD)


def prince(c):     # short hair, blue coat, gold crown
    c.rect(40, 0, 88, 66, BLUE)
    c.rect(60, 0, 68, 66, GOLD)
    c.rect(34, 40, 44, 64, BLUE)
    c.rect(84, 40, 94, 64, BLUE)
    head(c, [0.35, 0.22, 0.12, 1], GOLD)


def table(c):      # a cloth-covered table: its top at the picture's row 200
    c.rect(0, 150, 256, 200, CREAM)
    c.rect(0, 140, 256, 152, ROSE)
    c.rect(24, 0, 44, 140, WOOD)
    c.rect(212, 0, 232, 140, WOOD)


def window(c):     # the room is the cameras' clear colour; its windows are pictures
    c.rect(4, 4, 60, 60, WHITE)
    c.rect(8, 8, 30, 30, [0.75, 0.88, 1, 1])
    c.rect(34, 8, 56, 30, [0.75, 0.88, 1, 1])
    c.rect(8, 34, 30, 56, [0.75, 0.88, 1, 1])
    c.rect(34, 34, 56, 56, [0.75, 0.88, 1, 1])


def dish(c):       # a cake slice on a small plate
    c.ellipse(32, 18, 30, 8, WHITE)
    c.polygon([(10, 22), (54, 22), (32, 50)], [0.95, 0.8, 0.55, 1])
    c.rect(10, 22, 54, 28, ROSE)
    c.ellipse(32, 50, 5, 5, [0.9, 0.1, 0.2, 1])


def glass(c):      # the juice glass
    c.rect(18, 4, 46, 58, [0.85, 0.95, 1, 1])
    c.rect(20, 6, 44, 44, ORANGE)
    c.rect(38, 44, 42, 62, [0.3, 0.7, 0.3, 1])


def cup(c):        # a tea cup with its handle
    c.rect(12, 10, 46, 40, WHITE)
    c.ellipse(48, 26, 10, 9, WHITE)
    c.ellipse(48, 26, 5, 4, [1, 1, 1, 0])
    c.rect(14, 12, 44, 34, TEA)
    c.ellipse(29, 6, 22, 4, WHITE)


def teapot(c):
    c.ellipse(32, 26, 22, 18, [0.6, 0.8, 0.95, 1])
    c.polygon([(50, 26), (62, 44), (56, 46), (46, 32)], [0.6, 0.8, 0.95, 1])
    c.ellipse(10, 28, 7, 9, [0.4, 0.6, 0.85, 1])
    c.ellipse(32, 46, 8, 4, NAVY)


def fork(c):
    c.rect(28, 0, 36, 44, [0.8, 0.8, 0.85, 1])
    for x in (24, 30, 36):
        c.rect(x, 44, x + 4, 62, [0.8, 0.8, 0.85, 1])


def plate(c):
    c.ellipse(32, 32, 30, 12, WHITE)
    c.ellipse(32, 32, 20, 7, [0.92, 0.92, 0.95, 1])


def flower(c):
    c.rect(30, 0, 34, 36, GREEN)
    for x, y in [(32, 50), (22, 42), (42, 42), (26, 30), (38, 30)]:
        c.ellipse(x, y, 8, 8, ROSE)
    c.ellipse(32, 40, 6, 6, GOLD)


def bird(c):
    c.ellipse(32, 30, 16, 12, [0.55, 0.8, 1, 1])
    c.polygon([(20, 34), (4, 56), (30, 40)], [0.4, 0.65, 1, 1])
    c.polygon([(44, 34), (60, 56), (34, 40)], [0.4, 0.65, 1, 1])
    c.ellipse(44, 34, 6, 6, [0.55, 0.8, 1, 1])
    c.polygon([(50, 34), (58, 32), (50, 30)], GOLD)


def sparkle(c):
    c.polygon([(32, 2), (38, 26), (62, 32), (38, 38), (32, 62), (26, 38), (2, 32), (26, 26)], GOLD)


def finger(c):
    c.ellipse(32, 44, 18, 16, SKIN)
    c.rect(26, 4, 38, 40, SKIN)
    c.ellipse(32, 6, 6, 4, [1, 0.95, 0.95, 1])


def topic(n):      # the talk topics: a speech bubble with n dots
    def paint(c):
        c.ellipse(48, 52, 44, 34, [[1, 0.8, 0.9, 1], [0.8, 0.9, 1, 1], [0.9, 1, 0.8, 1]][n % 3])
        c.polygon([(26, 24), (18, 0), (44, 20)], [[1, 0.8, 0.9, 1], [0.8, 0.9, 1, 1], [0.9, 1, 0.8, 1]][n % 3])
        for i in range(n):
            c.ellipse(48 + (i - (n - 1) / 2) * 12, 52, 4, 4, INK)
    return paint


PICTURES = {"princess": (128, princess), "prince": (128, prince), "table": (256, table), "window": (64, window),
            "dish": (64, dish), "glass": (64, glass), "cup": (64, cup), "teapot": (64, teapot), "fork": (64, fork),
            "plate": (64, plate), "flower": (64, flower), "bird": (64, bird), "sparkle": (64, sparkle),
            "finger": (64, finger)}
PICTURES.update({"topic%d" % n: (96, topic(n)) for n in range(1, 7)})


def pictures():
    for name, (size, paint) in PICTURES.items():
        c = canvas.Canvas(size, size)
        paint(c)
        c.save("%s/%s" % (TEX, name))
        if not name.startswith("topic"):
            templates.material("%s/%s" % (MAT, name), "Sprites/Default",
                               {"_MainTex": "%s/%s" % (TEX, name), "_Color": [1, 1, 1, 1]})


def quad(name, picture, size, position=None, active=True, children=None, extra=None, layer=None):
    return templates.obj(name, templates.mesh_parts(["%s/%s" % (MAT, picture)], extra=extra), children=children,
                         position=position, scale=[size, size, 1], active=active, layer=layer)


# --- props ---

def prop(name, picture, food, position, children=None, size=0.6):
    """A draggable prop: its picture below it, a box and a body that the finger pulls."""
    return templates.obj(name, [
        {"type": "BoxCollider", "size": [size, size, 0.4]},
        {"type": "Rigidbody", "mass": 1, "useGravity": True},
        {"type": "VnDragRigidBody"}, food], children=[quad("Look", picture, size)] + (children or []),
        position=position)


# The ripples of a glass: a few millimetres high, running across it in about half a second and
# gone a second later (the wave's own defaults suit a pond, and would stand a pillar in a glass).
GLASS_WAVES = {"MaxRange": 0.006, "MoveSpeed": 0.3, "Frequency": 14, "Damping": 0.01, "Duration": 1,
               "DestoryDamping": 0.006, "DestoryDelay": 1}


def liquid(colour, height):
    return templates.obj("water", [
        {"type": "BoxCollider", "size": [0.3, 0.05, 0.3]},
        dict({"type": "VnFluidWave", "MaxRadius": 0.18, "EdgeLayerMask": 0}, **GLASS_WAVES),
        {"type": "FluidCtrl", "waterColor": colour, "height": height}], position=[0, 0.05, -0.05])


def drink_food(kind, root, extra=None):
    d = {"type": kind, "hitMask": HIT_MASK, "genMask": GEN_MASK, "eatTime": 1, "index": 2 if kind == "DrinkFood" else 3,
         "drink": True, "time": 3, "water": root + "/water", "princeOffset": root + "/princeOffset",
         "princessOffset": root + "/princessOffset"}
    d.update(extra or {})
    return d


def drink_children():
    return [liquid([1, 0.6, 0.15, 0.9], 0.05),
            templates.obj("princeOffset", position=[0.1, 0.2, -0.2], rotation=[0, 0, 15]),
            templates.obj("princessOffset", position=[-0.1, 0.2, -0.2], rotation=[0, 0, -15])]


def drink_templates():
    templates.write(DRINK, prop("drink", "glass", drink_food("DrinkFood", "drink"), None, drink_children()))
    cup_children = drink_children()
    cup_children[0] = liquid([0.75, 0.45, 0.2, 0.9], 0.04)
    templates.write(CUP, prop("cup_A", "cup", drink_food("DrinkTea", "cup_A"), None, cup_children, size=0.5))


def talk_item():
    templates.write(TALK_ITEM, templates.obj("TalkItem", [
        {"type": "SpriteRenderer", "pixelsPerUnit": 140},
        {"type": "BoxCollider", "size": [0.6, 0.6, 0.2]},
        {"type": "GuiEventDelegate"},
        {"type": "BoxItem", "path": TEX, "prefix": "topic"}]))


def food():
    base = "Art/food/"
    dish_food = {"type": "NormalFood", "hitMask": HIT_MASK, "genMask": GEN_MASK, "eatTime": 3, "index": 1,
                 "drink": False}
    cups = []
    for k, x in ((1, -1.15), (2, 1.15)):
        place = "CupPlace%d" % k
        cups.append(templates.obj(place, children=[
            templates.obj("waterPos"), templates.obj("teaPos", position=[0.35 if k == 1 else -0.35, 0.8, 0],
                                                     rotation=[0, 0, -50 if k == 1 else 50]),
            templates.copy(CUP, name="cup_A", position=[0, 0.25, 0])], position=[x, 0, -1]))
    pot = {"type": "TeaFood", "hitMask": HIT_MASK, "genMask": GEN_MASK, "eatTime": 20, "index": 0, "drink": False,
           "cup1": {"teaPos": base + "CupPlace1/teaPos", "waterPos": base + "CupPlace1/waterPos"},
           "cup2": {"teaPos": base + "CupPlace2/teaPos", "waterPos": base + "CupPlace2/waterPos"}}
    return templates.obj("food", children=[
        prop("dish", "dish", dish_food, [-0.5, 0.3, -1.2]),
        templates.obj("JuicePlace", children=[templates.copy(DRINK, name="drink", position=[0, 0.3, 0])],
                      position=[0.55, 0, -1.2]),
    ] + cups + [prop("teapot", "teapot", pot, [0, 0.35, -0.6], size=0.55)])


# --- the couple ---

def seated(who, x, extra_children, role):
    root = "Role2/" + who
    children = [
        templates.obj("Model", [{"type": "Animator", "controller": "Anim/Eat/" + who},
                                {"type": "RoleAnimationEvent", "mRole": root}],
                      children=[quad("Look", who.lower(), 2.2, position=[0, 1.1, 0])]),
        quad("fork", "fork", 0.4, position=[0.5 if x < 0 else -0.5, 1.0, -0.3], active=False),
        quad("plate", "plate", 0.7, position=[0, 0.55, -0.4], active=False),
        templates.obj("hand_R", position=[0.45 if x < 0 else -0.45, 0.9, -0.3]),
        templates.obj("hand_L", position=[-0.45 if x < 0 else 0.45, 0.9, -0.3]),
    ] + extra_children
    fields = {"type": who, "fork": root + "/fork", "plate": root + "/plate", "nodeLeft": "hand_L",
              "nodeRight": "hand_R", "box": "Art/TalkBox"}
    fields.update(role)
    return templates.obj(who, [{"type": "CustomAnimator", "transtionTime": 0.1},
                               {"type": "BoxCollider", "size": [1.4, 2.2, 0.6], "center": [0, 1.1, 0]}, fields],
                         children=children, position=[x, -0.2, 0.3], layer=ROLE_LAYER)


def couple():
    prince_children = [
        quad("flower", "flower", 0.5, position=[-0.5, 1.3, -0.4], active=False),
        quad("bird", "bird", 1, active=False),
        quad("magicParticle", "sparkle", 1, active=False,
             extra=[templates.particle_system(30, looping=False, lifetime=0.6)]),
        templates.obj("birdPosition", position=[-0.6, 2.3, -0.5], scale=[0.6, 0.6, 1]),
    ]
    prince_fields = {"flower": "Role2/Prince/flower", "bird": "Role2/Prince/bird",
                     "birdPosition": "Role2/Prince/birdPosition", "magicParticle": "Role2/Prince/magicParticle"}
    return [
        templates.obj("Role1", children=[quad("Princess", "princess", 2.6, position=[-0.8, 1.3, 0]),
                                         quad("Prince", "prince", 2.6, position=[0.8, 1.3, 0])]),
        templates.obj("Role2", children=[seated("Princess", -1.7, [], {}),
                                         seated("Prince", 1.7, prince_children, prince_fields)], active=False),
    ]


def cameras():
    def camera(name, position, fov, active=True, main=True, rotation=None):
        comps = [{"type": "Camera", "fieldOfView": fov, "clearFlags": 2, "backgroundColor": ROOM}]
        if main:
            comps.append({"type": "UiCamera", "eventType": 1})
        else:
            comps[0]["enabled"] = False
        return templates.obj(name, comps, position=position, rotation=rotation, active=active,
                             tag="MainCamera" if main else None)
    return [camera("Camera", [0, 1.3, -7], 50),
            camera("Camera1", [0, 1.6, -6.5], 55, active=False, rotation=[8, 0, 0]),
            templates.obj("TableCameras", children=[
                camera("watchCamera", [-1.2, 1.8, -4.5], 42, main=False, rotation=[8, 10, 0]),
                camera("originCamera", [0, 1.6, -6.5], 55, main=False, rotation=[8, 0, 0])])]


def art():
    return templates.obj("Art", children=[
        templates.obj("Windows", children=[quad("Window_%d" % i, "window", 1.6, position=[x, 3.0, 4])
                                           for i, x in enumerate((-4.5, -1.5, 1.5, 4.5))]),
        quad("Table", "table", 6.5, position=[0, -1.88, -0.6]),
        templates.obj("TableTop", [{"type": "BoxCollider", "size": [6, 0.2, 3]}], position=[0, -0.1, -1]),
        templates.obj("Floor", [{"type": "BoxCollider", "size": [30, 0.2, 30]}], position=[0, -3, 0],
                      layer=FLOOR_LAYER),
        food(),
        templates.obj("TalkBox", [{"type": "DampBox", "boxItem": TALK_ITEM, "config": [2.3, 1.6], "interval": 0.05,
                                   "totalNum": 6, "generateRate": 0.2}], position=[0.2, 1.2, -2.2]),
        quad("FingerTip", "finger", 0.5, position=[0, 0.2, -2.4], active=False),
        templates.obj("FingerTipTarget", position=[-1.5, 1.3, -0.5]),
    ])


def ui_root():
    return templates.copy(UI_ROOT, overrides=UI_OVER_3D, children=[
        templates.obj("mask", [dict(ui.sprite("UI/Atlas/Base", "white", 2048, 2048, 80), color=[0, 0, 0, 0])],
                      layer="UI")])


def eat_scene():
    scene = {"objects": cameras() + couple() + [
        art(),
        ui_root(),
        templates.obj("GameUtils"),
        templates.obj("Scheduler", [{"type": "Scheduler"}]),
        templates.obj("SwitchGameObject", [{"type": "SwitchGameObject", "autoReplace": False, "switchList": [
            {"Origin": "Camera", "Dest": "Camera1"}, {"Origin": "Role1", "Dest": "Role2"}]}]),
        templates.obj("PBase", [{"type": "EatScene", "princess": "Role2/Princess", "prince": "Role2/Prince",
                                 "box": "Art/TalkBox", "normalCamera": "Camera1",
                                 "watchCamera": "TableCameras/watchCamera",
                                 "originCamera": "TableCameras/originCamera", "mFingerTip": "Art/FingerTip",
                                 "mFingerTipTarget": "Art/FingerTipTarget"}]),
    ]}
    scenes.write("EatScene", scene)


def main():
    pictures()
    drink_templates()
    talk_item()
    eat_scene()


if __name__ == "__main__":
    main()
