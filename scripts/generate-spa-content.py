#!/usr/bin/env python3
"""Writes the spa scene "P005" into content/scenes/ with what it alone uses: the spa prince's
materials (skin, hair, whose rinse and dry values "_Lerp_01" and "_Lerp_02" the scene sets,
pajamas, the paintable beard and face cover), the pictures the paint tools reveal (named after the tools:
"foam", "cleanser", "facemask"), the foam bubble "Entities/Items/Prefab/cream_02" and the
effect particles.

"Art" holds the scene camera, a backdrop, the prince ("prince" body and head, "pajamas", the
hidden "coat_01", "hair" with its mesh "hair_01", the beard "mustache" and the face cover
"mask", both off until the scene switches them on), the target colliders under
"EventTriggerContainer", "BubbleRoot", the four reference points and "ParticleContainer".
"UI Root" holds the ten step trays "TrayContainer_0" .. "TrayContainer_9", each with its tools
under "ControlRoot" (a working point "ColliderPos" above each but the skin swatches, and their
effect children) and its hint finger, the hidden next button and the heart bar. Run it from the
project root after changing the layout; its output is committed."""

from tiara_gen import files, png, scenes, templates

obj, copy = templates.obj, templates.copy

TEX = "Entities/Character/Texture/"
MAT = "Entities/Spa/Material/"
BUBBLE = "Entities/Items/Prefab/cream_02"
SPHERE = "Entities/Meshes/sphere"
UI_ROOT = "UI/Base/Prefabs/UIRoot"
HEART_BAR = "UI/Prefabs/HeartProgressBar"
CANVAS_SHADER = "Custom/CanvasCleanEffectSave"
HAIR_SHADER = "Custom/HairBlend"
BAKE_SIZE = 64
HAIR_LOOKS = {"unwashed": [0.35, 0.22, 0.12], "rinsed": [0.16, 0.1, 0.07], "dried": [0.62, 0.4, 0.18]}

# Where the prince's parts stand (local to "prince"; the camera looks at his head).
HEAD_Y, HAIR_Y, BEARD_Y, BODY_Y = 1.6, 2.3, 1.25, 0.35
CAMERA = [0, 1.45, -4.2]

# The tools of each step: (object name, colour, effect child or None).
STEPS = [
    [("shampoo", [0.95, 0.55, 0.75], None)],
    [("shower", [0.45, 0.7, 0.95], "water")],
    [("dryer", [0.95, 0.8, 0.35], "blower")],
    [("foam", [0.97, 0.97, 1.0], None)],
    [("razor", [0.6, 0.65, 0.75], None)],
    [("cleanser", [0.6, 0.9, 0.7], None)],
    [("rinse", [0.4, 0.8, 0.9], "water")],
    [("facemask", [0.4, 0.75, 0.45], None)],
    [("Perfume_1", [0.9, 0.5, 0.6], "perfume"), ("Perfume_2", [0.65, 0.5, 0.9], "perfume"),
     ("Perfume_3", [0.95, 0.7, 0.4], "perfume")],
    [("1", [0.98, 0.86, 0.76], None), ("2", [0.92, 0.74, 0.6], None), ("3", [0.78, 0.58, 0.42], None),
     ("4", [0.55, 0.38, 0.26], None)],
]
# What each tray's hint finger points at.
FINGER_TARGETS = ["Art/prince/hair", "Art/ReferHairWater", "Art/ReferHairDry", "Art/ReferMustache",
                  "Art/ReferMustache", "Art/ReferFace", "Art/ReferFace", "Art/ReferFace",
                  "Art/EventTriggerContainer/PerfumeCollider", "Art/prince/prince"]
# The pictures the paint tools reveal, and the skin tones of the swatches (prince_01_d_0N).
PICTURES = {"foam": [0.97, 0.97, 1.0, 1], "cleanser": [0.75, 0.95, 0.8, 1], "facemask": [0.35, 0.7, 0.4, 1]}


def hair_strands(path, rgb):
    """A picture of hair: vertical strands of one colour, every third a shade darker."""
    def pixel(x, y):
        shade = 0.8 if x % 3 == 0 else 1.0
        return [round(255 * min(1.0, c * shade)) for c in rgb] + [255]
    png.write(path, 24, 8, pixel)


def materials():
    templates.material(MAT + "skin", "Unlit/Texture", {"_MainTex": TEX + "prince_01_d_01", "_Color": [1, 1, 1, 1]})
    # The hair as it comes in, rinsed (dark and wet) and dried (fresh and light): the scene's
    # rinse and dry values mix the three.
    for name, rgb in HAIR_LOOKS.items():
        hair_strands(TEX + "hair_" + name, rgb)
    templates.material(MAT + "hair", HAIR_SHADER, {"_MainTex": TEX + "hair_unwashed", "_RinsedTex": TEX + "hair_rinsed",
                                                   "_DriedTex": TEX + "hair_dried", "_Lerp_01": 0, "_Lerp_02": 0,
                                                   "_Color": [1, 1, 1, 1]})
    templates.material(MAT + "pajamas", "Unlit/Texture", {"_MainTex": None, "_Color": [0.55, 0.65, 0.95, 1]})
    templates.material(MAT + "coat", "Unlit/Texture", {"_MainTex": None, "_Color": [0.7, 0.2, 0.25, 1]})
    templates.material(MAT + "eye", "Unlit/Texture", {"_MainTex": None, "_Color": [0.15, 0.1, 0.1, 1]})
    # The canvases bake into pictures of their base's size: big enough to keep the strokes.
    png.flat(TEX + "beard", [0.3, 0.2, 0.12, 1], BAKE_SIZE)
    png.flat(TEX + "face_clear", [1, 1, 1, 0], BAKE_SIZE)
    templates.material(MAT + "beard", CANVAS_SHADER, {"_MainTex": TEX + "beard"})
    templates.material(MAT + "mask", CANVAS_SHADER, {"_MainTex": TEX + "face_clear"})
    for name, rgba in PICTURES.items():
        png.flat(TEX + name, rgba)
    templates.material(MAT + "bubble", "Unlit/Texture", {"_MainTex": None, "_Color": [1, 1, 1, 1]})
    templates.material(MAT + "backdrop", "Unlit/Texture", {"_MainTex": None, "_Color": [0.85, 0.95, 0.97, 1]})


def bubble():
    templates.mesh(SPHERE, primitive="sphere")
    templates.write(BUBBLE, obj("bubble", templates.mesh_parts([MAT + "bubble"], mesh_path=SPHERE) + [
        {"type": "SphereCollider", "radius": 0.5}]))


def piece(name, material, position, scale, collider=False, active=True, children=None):
    return obj(name, templates.mesh_parts([material], collider=collider), children, active=active,
               position=position, scale=scale)


def prince():
    head = piece("prince", MAT + "skin", [0, HEAD_Y, 0], [1.3, 1.5, 1])
    eyes = [piece("eye_" + s, MAT + "eye", [x, HEAD_Y + 0.15, -0.01], [0.14, 0.14, 1]) for s, x in (("R", -0.28), ("L", 0.28))]
    hair = obj("hair", children=[piece("hair_01", MAT + "hair", [0, 0, 0], [1.5, 0.6, 1])],
               position=[0, HAIR_Y, -0.02])
    return obj("prince", [{"type": "Animator", "controller": "Anim/Spa/Prince"}], [
        head, *eyes,
        piece("pajamas", MAT + "pajamas", [0, BODY_Y, 0.01], [1.7, 1.2, 1], active=False),
        piece("coat_01", MAT + "coat", [0, BODY_Y, 0.005], [1.8, 1.25, 1]),
        hair,
        piece("mustache", MAT + "beard", [0, BEARD_Y, -0.03], [0.8, 0.35, 1], collider=True, active=False),
        piece("mask", MAT + "mask", [0, HEAD_Y + 0.05, -0.04], [1.1, 1.0, 1], collider=True, active=False),
    ])


def particles(name, rate=30, play=False):
    return obj(name, [templates.particle_system(rate, looping=True, play=play, lifetime=0.5)])


def art():
    camera = obj("Camera", [{"type": "Camera", "fieldOfView": 60}], position=CAMERA, tag="MainCamera")
    backdrop = obj("BackGround", templates.mesh_parts([MAT + "backdrop"]), position=[0, 1.5, 4], scale=[20, 14, 1])
    targets = obj("EventTriggerContainer", children=[
        obj("HairWaterCollider", [{"type": "SphereCollider", "radius": 0.1}], position=[0, -5, 0]),
        obj("PerfumeCollider", [{"type": "BoxCollider", "size": [1.6, 1.0, 0.1]}], position=[0, 0.6, -0.2]),
    ])
    return obj("Art", children=[
        camera, backdrop, prince(), targets,
        obj("BubbleRoot", scale=[0.12, 0.12, 0.12]),
        obj("ReferHairWater", position=[0, HAIR_Y + 0.3, -0.1]),
        obj("ReferHairDry", position=[0, HAIR_Y, -0.1]),
        obj("ReferMustache", position=[0, BEARD_Y, -0.1]),
        obj("ReferFace", position=[0, HEAD_Y, -0.1]),
        obj("ParticleContainer", children=[particles("color"), particles("finish")]),
    ])


def sprite(name, colour, width, height, depth, extra=None, children=None, position=None, active=True):
    s = {"type": "UiSprite", "atlas": "UI/Atlas/Base", "spriteName": "white", "width": width, "height": height,
         "depth": depth, "color": colour + [1]}
    return obj(name, [s] + (extra or []), children, layer="UI", position=position, active=active)


def tool(step, name, colour, effect):
    children = []
    if step != 9:
        children.append(obj("ColliderPos", layer="UI", position=[0, 10, 0]))
    if effect:
        children.append(obj(effect, [templates.particle_system(40, looping=True, play=False, lifetime=0.4)],
                            layer="UI"))
    extra = [{"type": "UiCollider", "size": [100, 100, 0]}]
    if step == 0:
        extra.append({"type": "SkeletonAnimation", "skeletonData": "Skeletons/shampoo"})
    if step == 8:
        children.append(obj("TimeProgress", [{"type": "UiSprite", "atlas": "UI/Atlas/Base", "spriteName": "white",
                                              "width": 100, "height": 12, "depth": 8, "fillAmount": 1,
                                              "color": [0.3, 0.8, 0.4, 1]}],
                            layer="UI", active=False, position=[0, -62, 0]))
        extra.append({"type": "P005Perfume"})
    count = len(STEPS[step])
    x = (STEPS[step].index((name, colour, effect)) - (count - 1) / 2) * 150
    return sprite(name, colour, 90, 90, 6, extra, children, position=[x, 0, 0])


def tray(step):
    bg = sprite("BgRoot", [1, 0.93, 0.96], 760, 150, 2, children=[
        obj("finger", [{"type": "SkeletonAnimation", "skeletonData": "Skeletons/finger"}], layer="UI",
            position=[60, 20, 0])])
    controls = obj("ControlRoot", layer="UI", children=[tool(step, *t) for t in STEPS[step]])
    return obj("TrayContainer_%d" % step, [{"type": "TrayContainer", "mTargetFingerPosObj": FINGER_TARGETS[step]}],
               [bg, controls], layer="UI", position=[0, 100, 0])


def ui_root():
    return copy(UI_ROOT, overrides=[{"path": "Camera", "type": "Camera", "clearFlags": 3}],
                children=[tray(i) for i in range(len(STEPS))] + [templates.next_button(), copy(HEART_BAR)])


def main():
    materials()
    bubble()
    scenes.write("P005", {"objects": [
        art(),
        ui_root(),
        obj("GameUtils"),
        obj("Scheduler", [{"type": "Scheduler"}]),
        obj("PBase", [{"type": "P005Scene"}, {"type": "RandomIdleController"}]),
    ]})


if __name__ == "__main__":
    main()
