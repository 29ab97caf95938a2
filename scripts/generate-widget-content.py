#!/usr/bin/env python3
"""Writes the widget content into content/: the corner popup menu template with its atlas and
every sprite it names, the flying heart and the heart bar templates with their atlas and
particles, the trail and burst templates of parabola flights, and the button press clip.
Sprites are flat squares whose colour follows their name. Run it from the project root after
changing a name here; its output is committed."""

import hashlib
import json
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

MENU_ATLAS = "UI/Atlas/PopupMenu"
MENU_SPRITES = ["but_menu_open", "but_take_photo", "but_home", "but_mic_o", "but_mic_o_mute", "but_mgame",
                "but_info", "but_gamecenter", "but_mgame_duno", "but_privacy"]
HEART_ATLAS = "UI/Atlas/Heart"
BUTTON = 96  # pixels, every menu button
CELL = 128   # pixels between sprites in the atlas picture


def colour(key):
    h = hashlib.md5(key.encode()).digest()
    return [round(0.2 + 0.8 * h[i] / 255.0, 3) for i in range(3)]


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w" if isinstance(text, str) else "wb") as f:
        f.write(text)


def write_json(path, value):
    write(path, json.dumps(value, indent=1) + "\n")


def png(path, width, height, pixel):
    raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    write(path + ".png", data)


def atlas(path, sprites):
    """sprites: [(name, width, height)], laid out one per cell in a row; "none" is plain white, for
    sprites that show only their tint (the corner menu's dimming)."""
    cells = []
    for i, (name, w, h) in enumerate(sprites):
        cells.append({"name": name, "width": w, "height": h, "x": i * CELL, "y": 0})
    width, height = CELL * len(sprites), CELL

    def pixel(x, y):
        row = height - 1 - y  # PNG rows run top-down, atlas places from the bottom
        cell = cells[x // CELL]
        if x - cell["x"] >= cell["width"] or row >= cell["height"]:
            return (0, 0, 0, 0)
        if cell["name"] == "none":
            return (255, 255, 255, 255)
        return tuple(int(c * 255) for c in colour(cell["name"])) + (255,)

    png(path, width, height, pixel)
    write_json(path + ".atlas.json", {"texture": path, "sprites": cells})


def particles(name, rate, looping=True, play=True, lifetime=0.5, extra=None):
    system = {"type": "ParticleSystem", "rateOverTime": rate, "looping": looping, "playOnAwake": play,
              "startLifetime": lifetime, "duration": 1}
    return {"name": name, "layer": "UI", "components": [system] + (extra or [])}


def menu():
    atlas(MENU_ATLAS, [("none", 4, 4)] + [(n, BUTTON, BUTTON) for n in MENU_SPRITES])
    write_json("UI/Base/Prefabs/PopupMenu.template.json", {
        "name": "PopupMenu",
        "layer": "UI",
        "components": [
            {"type": "UiPanel", "depth": 30},
            {"type": "UiAnchor", "side": 4},
            {"type": "VnPopupMenu", "ButtonAtlas": MENU_ATLAS, "ButtonMain": "but_menu_open",
             "ButtonHorizontal": ["but_take_photo", "but_home", "but_mic_o"],
             "ButtonVertical": ["but_info", "but_mgame", "but_gamecenter", "but_mgame_duno", "but_privacy"],
             "ButtonMusic": "but_mic_o", "ButtonMusicMute": "but_mic_o_mute",
             "ClickTarget": "PopupMenu", "ClickTargetMethod": "OnPopupMenuClick",
             "ClickAnimation": "UI/Base/Animation/Button"},
            {"type": "PopupMenu"},
        ],
    })


def hearts():
    atlas(HEART_ATLAS, [("heart", 64, 64), ("heart_bar_bg", 120, 24), ("heart_bar_fill", 120, 24)])
    write_json("UI/Prefabs/FlyHeart.template.json", {
        "name": "FlyHeart",
        "layer": "UI",
        "children": [{
            "name": "Heart",
            "layer": "UI",
            "position": [0, -200, 0],
            "components": [{"type": "UiSprite", "atlas": HEART_ATLAS, "spriteName": "heart", "width": 64,
                            "height": 64, "depth": 60}],
            "children": [particles("Trail", 30)],
        }],
    })
    write_json("UI/Prefabs/HeartProgressBar.template.json", {
        "name": "HeartProgressBar",
        "layer": "UI",
        "position": [0, 230, 0],
        "components": [
            {"type": "UiProgressBar", "foreground": "HeartProgressBar/Fill", "value": 0},
            {"type": "HeartProgressBar"},
        ],
        "children": [
            {"name": "Bg", "layer": "UI", "components": [
                {"type": "UiSprite", "atlas": HEART_ATLAS, "spriteName": "heart_bar_bg", "width": 360, "height": 36,
                 "depth": 10}]},
            {"name": "Fill", "layer": "UI", "position": [-180, 0, 0], "components": [
                {"type": "UiSprite", "atlas": HEART_ATLAS, "spriteName": "heart_bar_fill", "width": 360,
                 "height": 36, "depth": 11, "pivot": 3}]},
            particles("EffectParticle", 40, looping=False, play=False),
            particles("ThumbParticle", 20, play=False),
        ],
    })


def flights():
    # The reward heart's trail and burst; the trail fades out and removes itself on arrival.
    write_json("Particles/Common/heartTrail.template.json",
               particles("heartTrail", 30, lifetime=0.4,
                         extra=[{"type": "ParticleControlFade"}, {"type": "AutoDestructParticleSystem"}]))
    write_json("Particles/Common/heartBoom.template.json", particles("heartBoom", 60, looping=False, lifetime=0.6,
                                                                       extra=[{"type": "AutoDestructParticleSystem"}]))


def sounds():
    # The landing of a flying heart ("Particles:getheart" in the sound table).
    write_json("Audio/Particles_getheart.audio.json", {"length": 0.6})


def button_clip():
    keys = [[0, 1], [0.1, 0.9], [0.2, 1.1], [0.3, 1]]
    write_json("UI/Base/Animation/Button.anim.json", {
        "name": "Button",
        "wrapMode": "once",
        "curves": [{"path": "", "property": "localScale." + axis, "keys": keys} for axis in ("x", "y")],
    })


def bar_in_scenes():
    """Every makeover page holds one heart bar under its "UI Root" (added once, kept in place)."""
    for page in ["P001", "P002", "P003", "P004", "P005"]:
        path = os.path.join(ROOT, "scenes", page + ".scene.json")
        with open(path) as f:
            scene = json.load(f)
        root = next(o for o in scene["objects"] if o.get("template") == "UI/Base/Prefabs/UIRoot")
        children = root.setdefault("children", [])
        if not any(c.get("template") == "UI/Prefabs/HeartProgressBar" for c in children):
            children.append({"template": "UI/Prefabs/HeartProgressBar"})
            with open(path, "w") as f:
                f.write(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    menu()
    hearts()
    flights()
    button_clip()
    sounds()
    bar_in_scenes()
