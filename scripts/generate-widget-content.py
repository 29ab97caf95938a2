#!/usr/bin/env python3
"""Writes the widget content into content/: the corner popup menu template with its atlas and
every sprite it names, the flying heart and the heart bar templates with their atlas and
particles, the trail and burst templates of parabola flights, and the button press clip.
Sprites are flat squares whose colour follows their name. Run it from the project root after
changing a name here; its output is committed."""

from tiara_gen import atlas, colours, files, scenes, templates

MENU_ATLAS = "UI/Atlas/PopupMenu"
MENU_SPRITES = ["but_menu_open", "but_take_photo", "but_home", "but_mic_o", "but_mic_o_mute", "but_mgame",
                "but_info", "but_gamecenter", "but_mgame_duno", "but_privacy"]
HEART_ATLAS = "UI/Atlas/Heart"
BUTTON = 96  # pixels, every menu button
CELL = 128   # pixels between sprites in the atlas picture


def write_atlas(path, sprites):
    """sprites: [(name, width, height)], laid out one per cell in a row; "none" is plain white, for
    sprites that show only their tint (the corner menu's dimming)."""
    def paint(entry, window):
        window.fill([1, 1, 1] if entry["name"] == "none" else colours.of_key(entry["name"]))
    atlas.write(path, atlas.row(sprites, CELL), paint, width=CELL * len(sprites), height=CELL)


def particles(name, rate, looping=True, play=True, lifetime=0.5, extra=None):
    system = templates.particle_system(rate, looping, play, lifetime)
    return {"name": name, "layer": "UI", "components": [system] + (extra or [])}


def menu():
    write_atlas(MENU_ATLAS, [("none", 4, 4)] + [(n, BUTTON, BUTTON) for n in MENU_SPRITES])
    files.write_json("UI/Base/Prefabs/PopupMenu.template.json", {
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
    write_atlas(HEART_ATLAS, [("heart", 64, 64), ("heart_bar_bg", 120, 24), ("heart_bar_fill", 120, 24)])
    files.write_json("UI/Prefabs/FlyHeart.template.json", {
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
    files.write_json("UI/Prefabs/HeartProgressBar.template.json", {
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
    files.write_json("Particles/Common/heartTrail.template.json",
               particles("heartTrail", 30, lifetime=0.4,
                         extra=[{"type": "ParticleControlFade"}, {"type": "AutoDestructParticleSystem"}]))
    files.write_json("Particles/Common/heartBoom.template.json", particles("heartBoom", 60, looping=False, lifetime=0.6,
                                                                       extra=[{"type": "AutoDestructParticleSystem"}]))


def sounds():
    # The landing of a flying heart ("Particles:getheart" in the sound table).
    templates.audio("Audio/Particles_getheart", 0.6)


def button_clip():
    keys = [[0, 1], [0.1, 0.9], [0.2, 1.1], [0.3, 1]]
    files.write_json("UI/Base/Animation/Button.anim.json", {
        "name": "Button",
        "wrapMode": "once",
        "curves": [{"path": "", "property": "localScale." + axis, "keys": keys} for axis in ("x", "y")],
    })


def bar_in_scenes():
    """Every makeover page holds one heart bar under its "UI Root" (added once, kept in place)."""
    for page in ["P001", "P002", "P003", "P004", "P005"]:
        scene = scenes.read(page)
        if scenes.ensure_child_copy(scenes.root_from(scene, "UI/Base/Prefabs/UIRoot"), "UI/Prefabs/HeartProgressBar"):
            scenes.write(page, scene)


if __name__ == "__main__":
    menu()
    hearts()
    flights()
    button_clip()
    sounds()
    bar_in_scenes()
