#!/usr/bin/env python3
"""Writes the dance date's scene, content/scenes/DanceScene.scene.json: the couple on their
walkers ("Prince", "Princess") with the stage effects "show001".."show010" below the princess,
the dance markers, the five cameras ("Main Camera", "PrincessCamera", "WatchCamera",
"CameraSwitcher", "FireworkCamera") with their camera scripts and overlay, the move and
effects trays, the slot bar "Bar" with "Item1".."Item4" and the close template, the next
button, the bar-full popup "NullPop", the save popup, the hint, the fireworks, the registry
("AniList", the markers, "Tip", "FireWork"), the camera pairs and the scene root "PBase" with
its two mode controllers. Run it from the project root; its output is committed."""

import math

from tiara_gen import files, scenes, templates, ui

SCENE = "DanceScene"
BASE = "UI/Atlas/Base"
ICONS = "UI/Atlas/TrayIcons"
CAMERAS = ["Main Camera", "PrincessCamera", "WatchCamera", "CameraSwitcher", "FireworkCamera"]
# The couple are flat figures that show their front only: every marker turns them towards the
# cameras in front of the stage (at -z), the two that stand apart a little towards each other.
MARKERS = {  # name: (position, facing in degrees about y; 180 faces the cameras)
    "PrincessOrigin": ([2.5, -1.5, 4], 180), "PrincePos": ([-1.0, -1.5, 1], 160),
    "PrincessPosFront": ([1.2, -1.5, 1.5], 200), "PrincessPosFront2": ([1.4, -1.5, 1.2], 200),
    "PrincessPos": ([0.6, -1.5, 1], 200), "DancePos": ([0, -1.5, 1], 180), "PrincessWatch": ([0, -1.5, 2], 180),
}
# Where each one stands beside the other when both are put on one marker (DancePos,
# PrincessWatch): sideways in the walker's own frame, the princess to the right of the prince
# and a little nearer the cameras, so that she is drawn in front where their arms meet.
SIDE = {"Princess": [-0.65, 0, 0.06], "Prince": [0.65, 0, 0]}
EFFECTS = ["show001", "show002", "show003", "show004", "show006", "show007", "show008", "show009", "show010"]


def obj(name, components=None, children=None, **kw):
    return templates.obj(name, components, children, **kw)


def ui_obj(name, components=None, children=None, **kw):
    return templates.obj(name, components, children, layer="UI", **kw)


def button(name, look, size, target, method, position, depth=30, active=True):
    return ui_obj(name, [ui.sprite(BASE, look, size[0], size[1], depth), {"type": "UiCollider", "size": [size[0], size[1], 0]},
                         {"type": "UiButton", "onClick": [{"target": target, "method": method}]}],
                  position=position, active=active)


def label(name, text, position, depth=40, size=28):
    return ui_obj(name, [{"type": "UiLabel", "text": text, "font": "Font/Default", "fontSize": size, "width": 400,
                          "height": 50, "depth": depth, "alignment": 2, "color": [0.3, 0.15, 0.3, 1]}], position=position)


# Each camera's framing: (target, look offset, angle, distance, height). Angle 90 puts a camera
# at -z of its look point, in front of the figures. The figures are layered pictures drawn back
# to front by their depth along the view: a camera looks at them nearly level (a height of at
# most a thirtieth of its distance), or the hair behind a head would be drawn over the face.
FRAMING = {
    "Main Camera": ("Stage/DancePos", [0, 0.9, 0], 90, 6, 0.2),       # composing: the couple apart
    "PrincessCamera": ("Princess", [0, 1, 0], 90, 5, 0.15),           # she walks towards it
    "WatchCamera": ("Stage/DancePos", [0.2, 1, 0.1], 90, 6.5, 0.2),   # the prince waits, she dances
    "CameraSwitcher": ("Stage/DancePos", [0, 1, 0], 90, 5, 0.15),     # the dance
    "FireworkCamera": ("Stage/PrincessWatch", [0, 1.2, 0], 90, 7, 0.2),  # the couple, the sky behind
}
WIDE = {"Minimum": False, "Maximum": False}


def camera_script(name, duration, target, angle, distance, height, offset):
    """A timed move between two framings (each value given absolutely, Minimum to Maximum)."""
    ends = lambda pair: {"Minimum": pair[0], "Maximum": pair[1]}
    return {"animationName": name, "duration": duration, "target": target, "originAngle": ends(angle),
            "useAngle": WIDE, "originDistance": ends(distance), "useDis": WIDE, "originHeight": ends(height),
            "useHeight": WIDE, "originOffset": ends(offset), "useOffset": WIDE}


def camera(name, first):
    target, offset, angle, distance, height = FRAMING[name]
    scripts = [
        # The intro: from high and far to both of them, where they stand apart.
        camera_script("DanceStart", 2.5, "Stage/DancePos", (60, 90), (12, 7), (0.6, 0.2), ([0.7, 1, 1.5], [0.7, 1, 1.5])),
        # The close: back and up from the finish pose.
        camera_script("DanceOver", 1.5, "Stage/DancePos", (90, 90), (5, 8), (0.15, 0.25), ([0, 1, 0], [0, 1.2, 0])),
    ]
    targets = [{"animationName": "TurnToPrince", "target": "Prince", "openSmooth": True, "smoothFactor": 2,
                "angle": 90, "distance": 4, "height": 0.1, "targetOffset": [0, 1, 0]},
               {"animationName": "TurnToPrincess", "target": "Princess", "openSmooth": True, "smoothFactor": 2,
                "angle": 90, "distance": 4, "height": 0.1, "targetOffset": [0, 1, 0]}]
    return obj(name, [
        {"type": "Camera", "fieldOfView": 50},
        {"type": "ScreenOverlay", "blendMode": "AlphaBlend", "intensity": 0, "color": [1, 1, 1, 1]},
        {"type": "AnimationCamera", "Target": target, "TargetOffset": offset,
         "Distance": {"Minimum": 3, "Maximum": 14, "Value": distance}, "Angle": {"Minimum": -180, "Maximum": 180, "Value": angle},
         "Height": {"Minimum": 0, "Maximum": 6, "Value": height}, "animationList": scripts, "animationTargetList": targets},
        {"type": "Animator", "controller": "Anim/Dance/Camera"},
        {"type": "Animator", "controller": "Anim/Dance/Overlay"},
        {"type": "CustomAnimator"},
    ], tag="MainCamera", active=first, position=goal(target, offset, angle, distance, height))


def goal(target, offset, angle, distance, height):
    """Where a camera settles on its framing (it starts there, so a switch does not swoop)."""
    at = MARKERS[{"Princess": "Stage/PrincessOrigin", "Prince": "Stage/PrincePos"}.get(target, target)[6:]][0]
    a = math.radians(angle)
    return [round(at[0] + offset[0] + distance * math.cos(a), 4), round(at[1] + offset[1] + height, 4),
            round(at[2] + offset[2] - distance * math.sin(a), 4)]


def effect(name, colour_seed):
    system = templates.particle_system(30, True, False, 0.8)
    system["startColor"] = colour_seed
    return obj(name, [system, {"type": "CustomMark", "open": False}], position=[0, 1.5, -0.5])


def couple():
    princess_effects = [effect(n, [0.3 + 0.07 * i, 0.9 - 0.08 * i, 0.6, 1]) for i, n in enumerate(EFFECTS)]
    princess_effects += [obj("Epos5_L", children=[effect("show005", [1, 0.8, 0.2, 1])], position=[-1, 0, 0]),
                         obj("Epos5_R", children=[effect("show005", [1, 0.8, 0.2, 1])], position=[1, 0, 0])]
    princess_model = templates.copy("Entities/Character/Prefab/princess_01", "1001", components=[
        {"type": "PrincessRole"}, {"type": "Animator", "controller": "Anim/Dance/Princess"},
        {"type": "CustomAnimator", "transtionTime": 0.1}], children=princess_effects, scale=[0.5, 0.5, 0.5])
    prince_model = templates.copy("Entities/Character/Prefab/princess_02", "1002", components=[
        {"type": "PrinceRole"}, {"type": "Animator", "controller": "Anim/Dance/Prince"},
        {"type": "CustomAnimator", "transtionTime": 0.1}], scale=[0.5, 0.5, 0.5])
    # The models show their front at -z of their own frame; "Facing" turns it to the walker's
    # forward (+z), the way the walker goes and the markers point, and puts each one to its side.
    def walker(name, model, pairs, at):
        facing = obj("Facing", children=[model], position=SIDE[name], rotation=[0, 180, 0])
        return obj(name, [
            {"type": "NavAgent", "speed": 2, "stoppingDistance": 0.2},
            {"type": "UserControlAI", "rolePairs": pairs, "role": name + "/Facing/" + model["name"], "agent": name}],
            [facing], position=at, rotation=[0, 180, 0])
    return [walker("Princess", princess_model, ["Princess/Facing/1001"], MARKERS["PrincessOrigin"][0]),
            walker("Prince", prince_model, [], MARKERS["PrincePos"][0])]


def stage():
    markers = [obj(n, position=p, rotation=[0, r, 0]) for n, (p, r) in MARKERS.items()]
    return obj("Stage", children=markers)


def slot(i):
    return ui_obj("Item%d" % (i + 1), [ui.sprite(BASE, "white", 100, 100, 1), {"type": "UiCollider", "size": [100, 100, 0]},
                                      {"type": "BarItem"}],
                  [ui_obj("Slider", [dict(ui.sprite(BASE, "button_blue", 90, 90, 3)), {"type": "RadioSlider", "forground": "UI Root/Bar/Item%d/Slider" % (i + 1), "useThumb": False}],
                          active=False)],
                  position=[-398 + 113 * i, -60, 0])


def popup(name, kind, fields, size, content):
    """A popup as the popup family builds it: a dimming "mask" and its "content"."""
    mask = ui_obj("mask", [dict(ui.sprite(BASE, "white", 4096, 4096, 0), color=[0, 0, 0, 0.3]),
                           {"type": "UiCollider", "size": [4096, 4096, 0]}])
    body = ui_obj("content", [{"type": "UiWidget", "depth": 1, "width": size[0], "height": size[1]}],
                  [ui_obj("Bg", [dict(ui.sprite(BASE, "white", size[0], size[1], 50), color=[1, 0.95, 0.9, 1])])] + content)
    return ui_obj(name, [{"type": "UiPanel", "depth": 45}, dict({"type": kind}, **fields)], [mask, body])


def interface():
    # The bar, the trays and the next button start hidden at their sides (autoPlaceMove): the
    # compose mode slides them in, a replay leaves them out of sight. A side widget's offset
    # moves its hidden place as well, so the trays have none: they show at the screen's edge.
    close = ui_obj("close", [ui.sprite(BASE, "button", 30, 30, 12), {"type": "UiCollider", "size": [30, 30, 0]}],
                   active=False)
    bar = ui_obj("Bar", [{"type": "UiWidget", "depth": 2, "width": 470, "height": 110}, {"type": "DisplayBar", "close": "UI Root/Bar/close"}, {"type": "KeepSideWidget", "side": 3, "autoPlaceMove": True}],
                 [slot(i) for i in range(4)] + [close], position=[0, 0, 0])
    moves = templates.copy("UI/Prefabs/Tray/DanceScrollLayer", "DanceScrollLayer",
                           components=[{"type": "KeepSideWidget", "side": 5, "autoPlaceMove": True}])
    # The effects tray waits, inactive, until the dance proper begins.
    effects = templates.copy("UI/Prefabs/Tray/ParticleScrollLayer", "ParticleScrollLayer", active=False,
                             components=[{"type": "KeepSideWidget", "side": 5, "autoPlaceMove": True}])
    next_button = ui_obj("NextButton", [ui.sprite(BASE, "button_blue", 120, 120, 30), {"type": "UiCollider", "size": [120, 120, 0]},
                                        {"type": "UiButton", "onClick": [{"target": "PBase/SceneManual", "method": "OnClickNext"}]},
                                        {"type": "KeepSideWidget", "side": 6, "autoPlaceMove": True, "offset": [-90, 0]}],
                         # An undrawn margin: the button shows 30 px above the bottom edge and
                         # hides wholly below it (an offset would move both places).
                         [label("Label", "Next", [0, 0, 0], 31),
                          ui_obj("Margin", [{"type": "UiWidget", "width": 120, "height": 180, "depth": 0}])])
    null_pop = popup("NullPop", "NullPop", {}, (420, 180), [
        label("Text", "The bar is full", [0, 30, 0], 51),
        button("Ok", "button_blue", (120, 60), "UI Root/NullPop", "CloseHide", [0, -45, 0], 52)])
    save_pop = popup("SavePop", "SavePop", {"manual": "PBase/SceneManual"}, (420, 200), [
        label("Text", "Save this dance?", [0, 40, 0], 51),
        button("Save", "button_blue", (120, 60), "UI Root/SavePop", "SaveVideo", [-80, -50, 0], 52),
        button("Cancel", "button", (120, 60), "UI Root/SavePop", "CancelSave", [80, -50, 0], 52)])
    # The replay's pause button, hidden until the replay shows it.
    pause = button("Pause", "button", (96, 96), "PBase/SceneAuto", "PauseDance", [-420, 130, 0], active=False)
    pause["children"] = [label("Label", "Pause", [0, 0, 0], 31, 22)]
    tip = templates.copy("UI/Prefabs/Tip", "Tip", position=[300, 0, 0], active=False)
    fire_tip = templates.copy("UI/Prefabs/FireTip", "FireTip", position=[0, -200, 0], active=False)
    return templates.copy("UI/Base/Prefabs/UIRoot", overrides=[{"path": "Camera", "type": "Camera", "clearFlags": 3}],
                          children=[bar, moves, effects, next_button, null_pop, save_pop, pause, tip, fire_tip])


def fireworks():
    return obj("FireWork", [{"type": "BoxCollider", "size": [30, 20, 0.1]}, {"type": "DragObject"},
                            {"type": "Firework", "shootPosition": "FireWork/Launch", "refParticle": "FireWork/Launch",
                             "randomPosition": ["FireWork/Sky1", "FireWork/Sky2", "FireWork/Sky3", "FireWork/Sky4"],
                             "boomParticle": ["Particles/Firework/FireworkBoom1", "Particles/Firework/FireworkBoom2",
                                              "Particles/Firework/FireworkBoom3"],
                             "clickParticle": "Particles/Firework/FireworkClick"}],
               [obj("Launch", position=[0, -4, 0]), obj("Sky1", position=[0, 6, 0]), obj("Sky2", position=[5, 0, 0]),
                obj("Sky3", position=[0, 4, 1]), obj("Sky4", position=[0, 0, 2])],
               active=False, position=[0, 2, 10])


def registry():
    lists = [{"listName": "AniList", "objList": [{"asset": "Anim/Dance/Moves/Move%02d" % i, "kind": "animation"}
                                                  for i in range(1, 11)]},
             {"listName": "Tip", "objList": ["UI Root/Tip"]}, {"listName": "FireWork", "objList": ["FireWork"]},
             {"listName": "FireTip", "objList": ["UI Root/FireTip"]}]
    lists += [{"listName": n, "objList": ["Stage/" + n]} for n in MARKERS]
    pairs = [{"Origin": a, "Dest": b} for a, b in zip(CAMERAS, CAMERAS[1:])]
    return [obj("ActiveObject", [{"type": "ActiveObject", "activeList": lists}]),
            obj("SwitchGameObject", [{"type": "SwitchGameObject", "switchList": pairs, "autoReplace": False}])]


def director(kind, extra=None):
    fields = {"type": kind, "prince": "Prince", "princess": "Princess", "followCamera": "Main Camera",
              "switchCamera": "SwitchGameObject", "roleXML": None}
    fields.update(extra or {})
    return fields


def pbase():
    manual = obj("SceneManual", [
        {"type": "SceneManual", "roleController": "PBase/SceneManual", "scrollLayer": "UI Root/DanceScrollLayer",
         "container": "UI Root/ParticleScrollLayer", "bar": "UI Root/Bar", "nextBtn": "UI Root/NextButton"},
        {"type": "RoleXML"}, director("DirectorManual", {"roleXML": "PBase/SceneManual"})], active=False)
    replay = obj("SceneAuto", [
        {"type": "SceneAuto", "roleController": "PBase/SceneAuto", "pause": "UI Root/Pause"},
        {"type": "RoleXML"}, director("DirectorAuto", {"roleXML": "PBase/SceneAuto"})], active=False)
    return obj("PBase", [{"type": "DanceScene", "autoMode": "PBase/SceneAuto", "manualMode": "PBase/SceneManual"}],
               [manual, replay])


def main():
    objects = [camera(n, n == "Main Camera") for n in CAMERAS]
    objects += [stage()] + couple() + [interface(), fireworks()] + registry()
    objects += [obj("GameUtils", [{"type": "GameUtils"}]), obj("Scheduler", [{"type": "Scheduler"}]),
                templates.copy("Prefabs/Firework/FireworkPool"), pbase()]
    scenes.write(SCENE, {"objects": objects})


if __name__ == "__main__":
    main()
