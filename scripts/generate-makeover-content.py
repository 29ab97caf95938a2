#!/usr/bin/env python3
"""Writes the tray makeover scenes "P001" (face make-up), "P002" (dress-up), "P003" (nail art)
and "P004" (the prince's dress-up) into content/scenes/, with what they alone use: the scene cameras' zoom
clips onto the eyes and the mouth ("Anim/MakeUp/Camera/aniEyesPos", "aniMouthPos"), the make-up
tip overlay "Entities/Character/Prefab/Tips" with its four materials, the touch trail
"Particles/home/click" and the next button's burst "Particles/home/fangshe"; for the nail art the
hand (five fingers, five nail shapes each, ring places and the blink overlays), its nail base
picture, the show-off group and the particles "Particles/p003/finger" and "Particles/p003/show".

Every scene holds "Art" (the scene camera "Camera", which also takes touches on the 3D scene,
the camera marks "Camera_01" and "Camera_02", the touchable backdrop "BackGround" and the
character), "UI Root" (the catalogue tray with its hint finger "finger", the hidden next button
"NextSceneBtn" and the heart bar) and the scene object "PBase". Run it from the project root
after changing a scene's layout; its output is committed."""

import math

from tiara_gen import colours, files, png, scenes, templates

obj, copy = templates.obj, templates.copy

CAMERA_CLIPS = "Anim/MakeUp/Camera/"
TIPS = "Entities/Character/Prefab/Tips"
TIP_MATERIALS = ["Blusher", "Eyeline", "Lipstick", "Eyeshadow"]  # by material index
UI_ROOT = "UI/Base/Prefabs/UIRoot"
HEART_BAR = "UI/Prefabs/HeartProgressBar"
ZOOM_TIME = 0.5

# Where the scene cameras stand (local to "Art"): the whole princess, her eyes, her mouth; the
# dress-up marks look at her head and neck (Camera_01) and at her feet (Camera_02).
PRINCESS = "Entities/Character/Prefab/princess_01"


def part_height(name):
    """The height of a named part of the princess template, from its root."""
    def walk(o, y):
        y += o.get("position", [0, 0, 0])[1]
        if o.get("name") == name:
            return y
        return next((h for h in (walk(c, y) for c in o.get("children", [])) if h is not None), None)
    return walk(files.read_json(PRINCESS + ".template.json"), 0)


CAMERA_HOME = [0, round(part_height("location") * 0.48, 3), -6.2]
EYES = [0, round(part_height("eyeline_R") + 0.1, 3), -3.4]
MOUTH = [0, round(part_height("lipstick") + 0.3, 3), -3.4]
CAMERA_UP = [0, round(part_height("eyeline_R"), 3), -4.2]
CAMERA_DOWN = [0, round(part_height("location") * 0.3, 3), -4.2]


def camera_clip(name, to):
    curves = [{"path": "", "property": "localPosition." + axis, "keys": [[0, a], [ZOOM_TIME, b]]}
              for axis, a, b in zip("xyz", CAMERA_HOME, to)]
    files.write_json(CAMERA_CLIPS + name + ".anim.json", {"name": name, "wrapMode": "once", "curves": curves})


def tips():
    # A soft white frame around the part to paint; the blink fades it in and out.
    frame = "Entities/Character/Texture/tips_frame"
    size, edge = 64, 5
    png.write(frame, size, size, lambda x, y: (255, 255, 255, 230 if min(x, y, size - 1 - x, size - 1 - y) < edge else 0))
    paths = []
    for kind in TIP_MATERIALS:
        path = "Entities/Character/Material/tips_" + kind.lower()
        templates.material(path, "VnShader/Color", {"_MainTex": frame, "_Color": [1, 1, 1, 0]})
        paths.append(path)
    # Hangs at the princess's "location" (over her head); its overlay lies over her face.
    face = part_height("location") - (part_height("eyeline_R") + part_height("lipstick")) / 2
    templates.write(TIPS, obj("Tips", children=[
        obj("Overlay", templates.mesh_parts(paths), position=[0, -round(face, 3), -0.12], scale=[1.1, 1.0, 1])]))


def particles():
    trail = templates.particle_system(40, looping=True, play=False, lifetime=0.4)
    files.write_json("Particles/home/click.template.json", {"name": "click", "layer": "UI", "components": [trail]})
    burst = templates.particle_system(20, looping=True, play=True, lifetime=0.8)
    files.write_json("Particles/home/fangshe.template.json", {"name": "fangshe", "layer": "UI", "components": [burst]})


def backdrop(key):
    material = "Entities/Scene/Material/" + key
    templates.material(material, "Unlit/Texture", {"_MainTex": None, "_Color": colours.mix(
        colours.of_key(key), [1, 1, 1], 0.6) + [1]})
    return obj("BackGround", templates.mesh_parts([material]) + [
        {"type": "BoxCollider", "size": [1, 1, 0.01]}, {"type": "GuiEventDelegate"}],
        position=[0, 2, 6], scale=[40, 24, 1])


def art(camera_components, character, up=CAMERA_UP, down=CAMERA_DOWN, key="P001"):
    camera = obj("Camera", [{"type": "Camera", "fieldOfView": 60}, {"type": "UiCamera", "eventType": 1}]
                 + camera_components, position=CAMERA_HOME, tag="MainCamera")
    return obj("Art", children=[camera, obj("Camera_01", position=up), obj("Camera_02", position=down),
                                backdrop(key), character])


def finger():
    return obj("finger", [{"type": "SkeletonAnimation", "skeletonData": "Skeletons/finger"}, {"type": "FingerTip"}],
               layer="UI",
               position=[-60, -60, 0])


def ui_root(tray):
    return copy(UI_ROOT, overrides=[{"path": "Camera", "type": "Camera", "clearFlags": 3}], children=[
        copy("UI/Prefabs/Tray/" + tray, position=[440, 0, 0], children=[finger()]),
        templates.next_button(),
        copy(HEART_BAR),
    ])


def scene(name, scene_type, character, tray, camera_components=(), up=CAMERA_UP, down=CAMERA_DOWN):
    scenes.write(name, {"objects": [
        art(list(camera_components), character, up, down, name),
        ui_root(tray),
        obj("GameUtils"),
        obj("Scheduler", [{"type": "Scheduler"}]),
        obj("PBase", [{"type": scene_type}, {"type": "RandomIdleController"}]),
    ]})


def princess(controller):
    return copy(PRINCESS, name="princess",
                components=[{"type": "Animator", "controller": controller}])


# --- nail art ---------------------------------------------------------------------------------

NAIL = "Entities/NailArt/"
# Finger tips (x, y) local to the hand, thumb to little finger, and each finger's length.
FINGER_TIPS = [(-3.3, -0.6), (-1.6, 2.2), (0.0, 2.7), (1.6, 2.3), (3.1, 1.2)]
NAIL_W, NAIL_H = 1.0, 1.3
NAIL_PICTURE = (32, 48)
RING_SCALE = 18  # a ring template's size on the big hand (a template ring is 0.06 across)
TRANSPARENT_QUEUE = 3000  # the engine's queue of see-through shaders, the paint canvas's among them


def nail_outline(shape, n=16):
    """The rim of a nail shape as points in the x-y plane, clockwise as the camera sees it."""
    w, h = NAIL_W / 2, NAIL_H / 2
    points = []
    for k in range(n):
        a = -2 * math.pi * k / n + math.pi / 2  # from the top, clockwise
        x, y = math.cos(a), math.sin(a)
        if shape == 1:    # round
            px, py = x * w, y * h
        elif shape == 2:  # square
            m = max(abs(x), abs(y))
            px, py = x / m * w, y / m * h
        elif shape == 3:  # almond: pointed tip
            px, py = x * w * (1 - 0.55 * max(y, 0)), y * h * 1.15
        elif shape == 4:  # long square
            m = max(abs(x), abs(y))
            px, py = x / m * w * 0.85, y / m * h * (1.3 if y > 0 else 1)
        else:             # wide oval
            px, py = x * w * 1.2, y * h * 0.8
        points.append((round(px, 4), round(py, 4)))
    return points


def nail_meshes():
    for shape in range(1, 6):
        rim = nail_outline(shape)
        xs, ys = [p[0] for p in rim], [p[1] for p in rim]
        x0, y0, sx, sy = min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)
        vertices = [[0, 0, 0]] + [[x, y, 0] for x, y in rim]
        uv = [[round((x - x0) / sx, 4), round((y - y0) / sy, 4)] for x, y, _ in vertices]
        triangles = []
        for k in range(len(rim)):
            triangles += [0, 1 + k, 1 + (k + 1) % len(rim)]
        templates.mesh(NAIL + "Meshes/shape_0%d" % shape, vertices=vertices, uv=uv, triangles=triangles)


def nail_materials():
    w, h = NAIL_PICTURE
    base = NAIL + "Texture/nail_base"
    png.write(base, w, h, lambda x, y: (250, 214, 214, 255) if min(x, y, w - 1 - x, h - 1 - y) > 1 else
              (236, 180, 186, 255))
    skin = NAIL + "Material/hand_skin"
    templates.material(skin, "Unlit/Texture", {"_MainTex": None, "_Color": [0.98, 0.84, 0.76, 1]})
    tip = NAIL + "Material/tip"
    templates.material(tip, "VnShader/Color", {"_MainTex": None, "_Color": [1, 1, 1, 0]})
    # The sticker lies on the polish: it draws after the canvas (one queue later) and shows
    # nothing until a sticker picture is put on.
    sticker = NAIL + "Material/sticker"
    templates.material(sticker, "VnShader/Color", {"_MainTex": "Entities/Character/Texture/clean", "_Color": [1, 1, 1, 1]},
                       queue=TRANSPARENT_QUEUE + 1)
    canvas = NAIL + "Material/nail_canvas"
    templates.material(canvas, "Custom/CanvasCleanEffectSave", {"_MainTex": base})
    return skin, tip, sticker, canvas


def nail(shape, sticker, canvas):
    """One nail mesh: the sticker material (0) and the paint canvas (1); each nail makes them its
    own when the scene takes them."""
    return obj("shape_0%d" % shape, templates.mesh_parts([sticker, canvas], NAIL + "Meshes/shape_0%d" % shape,
                                                         collider=True), active=shape == 1)


def hand():
    skin, tip, sticker, canvas = nail_materials()
    groups, skins, places = [], [], []
    for i, (x, y) in enumerate(FINGER_TIPS):
        groups.append(obj("A_%d" % i, children=[nail(j, sticker, canvas) for j in range(1, 6)],
                          position=[x, y, -0.1], rotation=[0, 0, round(-x * 6, 1)]))
        # the finger itself, from the palm to under its nail
        length = y + 1.8
        skins.append(obj("finger_skin_%d" % i, templates.mesh_parts([skin]), position=[x, y - length / 2 + 0.4, 0],
                         rotation=[0, 0, round(-x * 6, 1)], scale=[1.25, length + 0.2, 1]))
        skins.append(obj("finger_tip_%d" % i, templates.mesh_parts([tip], NAIL + "Meshes/shape_01"),
                         position=[x, y, -0.15], scale=[1.25, 1.25, 1]))
        skins.append(obj("finger_%d" % i, position=[x, y, -0.2]))
        # The ring place takes the ray; its blink overlay (first child, a little behind it) is
        # where the ring's sparkle shows. The ring templates are made for the princess's
        # finger bones: the place scales them up to this finger, and its own sizes are divided
        # by that scale.
        s, tilt = RING_SCALE, math.radians(-x * 6)
        # 1.3 down the finger from its tip, the finger leaning as its skin does
        place = [round(x + 1.3 * math.sin(tilt), 3), round(y - 1.3 * math.cos(tilt), 3), -0.12]
        ring = obj("ring_tip_%d" % i, templates.mesh_parts([tip], collider=True), position=[0, 0, round(0.05 / s, 5)],
                   scale=[round(1.56 / s, 5), round(0.225 / s, 5), round(1 / s, 5)])
        places.append(obj("Dummy00%d" % (i + 1), [{"type": "BoxCollider", "size": [round(1.2 / s, 5), round(0.45 / s, 5),
                                                                             round(0.02 / s, 5)]}],
                          [ring], position=place, rotation=[0, 0, round(-x * 6, 1)], scale=[s, s, s]))
    palm = obj("Palm", templates.mesh_parts([skin]), position=[0, -2.2, 0.05], scale=[6.4, 4.2, 1])
    return obj("Hand", [{"type": "Animator", "controller": "Anim/NailArt/Hand"},
                        {"type": "BoxCollider", "size": [8, 8, 0.1], "center": [0, 0, 0.3]},
                        {"type": "GuiEventDelegate"}],
               [palm, obj("P003_Hand", children=groups), obj("Skin", children=skins + places)],
               position=[-1.2, -2.0, 0])


def nail_particles():
    for name, rate in (("finger", 30), ("show", 60)):
        files.write_json("Particles/p003/%s.template.json" % name, {"name": name, "components": [
            templates.particle_system(rate, looping=False, play=True, lifetime=0.8)]})


def show_ui():
    """The show-off group under "UI Root", drawn by the UI camera: the princess in her saved look
    (her model puts it on as the group is shown), about 630 units tall, between the heart bar
    and the bottom of the screen."""
    princess = copy(PRINCESS, name="princess", components=[{"type": "Animator", "controller": "Anim/NailArt/Princess"},
                                                           {"type": "PrincessRole"}],
                    position=[0, -370, -100], scale=[135, 135, 135])
    show = obj("show", [templates.particle_system(60, looping=False, play=False, lifetime=1.0)], layer="UI")
    return obj("ShowUI", children=[princess, show], layer="UI", active=False)


def nail_art():
    nail_meshes()
    nail_particles()
    camera = obj("Camera", [{"type": "Camera", "fieldOfView": 60}, {"type": "UiCamera", "eventType": 1}],
                 position=[0, 0, -10], tag="MainCamera")
    art = obj("Art", children=[camera, backdrop("P003"), hand()])
    ui = copy(UI_ROOT, overrides=[{"path": "Camera", "type": "Camera", "clearFlags": 3}], children=[
        copy("UI/Prefabs/Tray/FingernailContainer", position=[440, 0, 0], children=[finger()]),
        show_ui(),
        templates.next_button(),
        copy(HEART_BAR),
    ])
    scenes.write("P003", {"objects": [art, ui, obj("GameUtils"), obj("Scheduler", [{"type": "Scheduler"}]),
                                      obj("PBase", [{"type": "P003Scene"}, {"type": "RandomIdleController"}])]})


def main():
    camera_clip("aniEyesPos", EYES)
    camera_clip("aniMouthPos", MOUTH)
    tips()
    particles()
    clips = [{"type": "ClipPlayer", "clips": [CAMERA_CLIPS + "aniEyesPos", CAMERA_CLIPS + "aniMouthPos"]}]
    scene("P001", "P001Scene", princess("Anim/MakeUp/Princess"), "MakeUpScrollContainer", clips)
    scene("P002", "P002Scene", princess("Anim/DressUp/Princess"), "DressUpScrollContainer")
    prince = copy("Entities/Character/Prefab/princess_02", name="prince", components=[
        {"type": "Animator", "controller": "Anim/PrinceDressUp/Prince"}, {"type": "RandomIdleController"}])
    scene("P004", "P004Scene", prince, "PrinceScrollContainer")
    nail_art()


if __name__ == "__main__":
    main()
