#!/usr/bin/env python3
"""Writes the tray makeover scenes "P001" (face make-up), "P002" (dress-up) and "P004" (the
prince's dress-up) into content/scenes/, with what they alone use: the scene cameras' zoom
clips onto the eyes and the mouth ("Anim/MakeUp/Camera/aniEyesPos", "aniMouthPos"), the make-up
tip overlay "Entities/Character/Prefab/Tips" with its four materials, the touch trail
"Particles/home/click" and the next button's burst "Particles/home/fangshe".

Every scene holds "Art" (the scene camera "Camera", which also takes touches on the 3D scene,
the camera marks "Camera_01" and "Camera_02", the touchable backdrop "BackGround" and the
character), "UI Root" (the catalogue tray with its hint finger "finger", the hidden next button
"NextSceneBtn" and the heart bar) and the scene object "PBase". Run it from the project root
after changing a scene's layout; its output is committed."""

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


def next_button():
    return obj("NextSceneBtn", [
        {"type": "UiSprite", "atlas": "UI/Atlas/Base", "spriteName": "button", "width": 120, "height": 120,
         "depth": 20},
        {"type": "UiCollider", "size": [120, 120, 0]}, {"type": "UiButton"}],
        [obj("Label", [{"type": "UiLabel", "text": "Next", "font": "Font/Default", "fontSize": 24, "width": 120,
                        "height": 30, "depth": 21, "alignment": 2}], layer="UI")],
        layer="UI", active=False, position=[440, 300, 0])


def finger():
    return obj("finger", [{"type": "SkeletonAnimation", "skeletonData": "Skeletons/finger"}, {"type": "FingerTip"}],
               layer="UI",
               position=[-60, -60, 0])


def ui_root(tray):
    return copy(UI_ROOT, overrides=[{"path": "Camera", "type": "Camera", "clearFlags": 3}], children=[
        copy("UI/Prefabs/Tray/" + tray, position=[440, 0, 0], children=[finger()]),
        next_button(),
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


if __name__ == "__main__":
    main()
