#!/usr/bin/env python3
"""Writes the content of the more-games interface and the parental gate into content/: the
gate templates "ParentControlL" and "ParentControlP", the interstitial templates (the picture
and video panels and the "InterstitialPanel" built in code), the panel clips "button", "award",
"wrong", "popup" and "close" with their lengths, the default more-games icon
"vnmoregame_button_default", the corner marks "ad" and "adcn", a default icon for each promoted
game of the settings asset, and checks that "words" holds the gate's words in English and
Chinese. Run it from the project root after changing a layout here, then
`tiara check-content`; its output is committed."""

import sys

from tiara_gen import colours, files, png, templates
from tiara_gen.ui import full_screen, graphic, rect

# Panel clips (seconds). "button" is short so that the "wrong" after the 0.2 s shake is heard
# on the panel's one audio source, which drops a clip while another still plays.
CLIPS = {"button": 0.15, "award": 1.0, "wrong": 0.4, "popup": 0.5, "close": 0.4}

WORDS = ["PARENT_VERIFY", "NUM_CONTINUE"] + ["NUM_%d" % d for d in range(10)] + ["SKIP", "TAP_TO_PLAY"]

WHITE = [1, 1, 1, 1]
DIM = [0, 0, 0, 0.6]
PANEL = [0.98, 0.93, 0.84, 1]
KEY = [0.99, 0.75, 0.3, 1]
INK = [0.3, 0.2, 0.15, 1]


def icon_picture(colour):
    """A square icon: a disc of the colour on white."""
    def pixel(x, y):
        d = ((x - 63.5) ** 2 + (y - 63.5) ** 2) ** 0.5
        return colours.to_bytes(colour + [1] if d < 52 else [1, 1, 1, 1])
    return pixel


def textures():
    png.write("vnmoregame_button_default", 128, 128, icon_picture([0.95, 0.45, 0.6]))
    # The corner marks: a 2:1 tag, red for English, orange for Chinese.
    png.write("ad", 64, 32, lambda x, y: colours.to_bytes([0.9, 0.2, 0.2, 1]))
    png.write("adcn", 64, 32, lambda x, y: colours.to_bytes([0.95, 0.55, 0.1, 1]))
    # A default icon per promoted game: "moregame/defaulticons/" + the key up to its first "_".
    games = files.read_json("SettingAsset.settings.json")["values"].get("PromoteGames", [])
    for game in games:
        png.write("moregame/defaulticons/" + game["key"].split("_")[0], 128, 128, icon_picture([0.3, 0.6, 0.95]))


def label(name, pos, size, font_size, text=""):
    return {"name": name, "layer": "UI",
            "components": [rect(pos, size), {"type": "CanvasText", "text": text, "fontSize": font_size,
                                             "alignment": 4, "color": INK, "raycastTarget": False}]}


def box(name, pos, size, color, children=None, raycast=True, active=True):
    o = {"name": name, "layer": "UI", "components": [rect(pos, size), graphic(color, raycast)]}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def gate(name, body, key, key_places, title_y, target_y, entry_y):
    """A gate panel: a dimming backdrop that keeps touches off the scene, the mask layer the
    panel base raises while it animates, and the body with titles, the spelled digits, the three
    entry places, ten digit buttons named "0".."9" and a close button."""
    keys = [box(str(d), key_places[d], key, KEY) for d in range(10)]
    w, h = body
    children = [
        label("title1", (0, title_y), (w - 120, 60), 40),
        label("title2", (0, title_y - 60), (w - 80, 40), 26),
        label("target", (0, target_y), (w - 40, 60), 34),
        box("entry", (0, entry_y), (300, 70), WHITE, raycast=False,
            children=[label("display%d" % i, (-90 + 90 * i, 0), (70, 70), 40) for i in range(3)]),
        box("keys", (0, 0), (0, 0), WHITE, raycast=False, children=keys),
        box("close", (w / 2 - 40, h / 2 - 40), (64, 64), KEY),
    ]
    root = {
        "name": name, "layer": "UI",
        "components": [
            full_screen(),
            {"type": "AudioSource"},
            {"type": "ParentControlScript", "container": name + "/container", "maskLayer": name + "/mask",
             "closeBtn": name + "/container/close", "title1": name + "/container/title1",
             "title2": name + "/container/title2", "targetTexts": name + "/container/target",
             "displayText": [name + "/container/entry/display%d" % i for i in range(3)],
             "numBtns": [name + "/container/keys/%d" % d for d in range(10)]},
        ],
        "children": [
            {"name": "backdrop", "layer": "UI", "components": [full_screen(), graphic(DIM)]},
            {"name": "container", "layer": "UI", "components": [rect((0, 0), body), graphic(PANEL)],
             "children": children},
            {"name": "mask", "layer": "UI", "active": False,
             "components": [full_screen(), graphic([0, 0, 0, 0])]},
        ],
    }
    files.write_json(name + ".template.json", root)


def text_box(name, pos, size, font_size, colour=INK):
    o = label(name, pos, size, font_size)
    o["components"][1]["color"] = colour
    return o


def picture(name, pos, size, kind="WebImage", anchor_min=(0.5, 0.5), anchor_max=None, raycast=False):
    return {"name": name, "layer": "UI",
            "components": [rect(pos, size, anchor_min, anchor_max), {"type": kind, "raycastTarget": raycast}]}


def overlay(name, components, children):
    """A root canvas of its own, drawn over the scenes' interfaces; it outlives scene loads."""
    return {"name": name, "layer": "UI",
            "components": [full_screen(), {"type": "Canvas", "sortingOrder": 900}] + components,
            "children": [{"name": "backdrop", "layer": "UI", "components": [full_screen(), graphic(DIM)]}] + children}


def pic_panel(side, body):
    name = "InterstitialPanelPic_" + side
    w, h = body
    at = name + "/container/"
    files.write_json(name + ".template.json", overlay(name, [
        {"type": "InterstitialPicPanel", "close": at + "close", "download": at + "download", "image": at + "image",
         "button_en": at + "download/en", "button_zh": at + "download/zh", "container": name + "/container",
         "mask": name + "/mask"}], [
        {"name": "container", "layer": "UI", "components": [rect((0, 0), body), graphic(PANEL)], "children": [
            picture("image", (0, 40), (w - 40, h - 140)),
            box("close", (w / 2 - 40, h / 2 - 40), (64, 64), KEY),
            box("download", (0, -h / 2 + 50), (280, 80), KEY, children=[
                picture("en", (0, 0), (240, 60), "CanvasRawImage"),
                picture("zh", (0, 0), (240, 60), "CanvasRawImage")]),
        ]},
        {"name": "mask", "layer": "UI", "active": False, "components": [full_screen(), graphic([0, 0, 0, 0])]},
    ]))


def vid_panel(side, body):
    name = "InterstitialPanelVid_" + side
    w, h = body
    v = name + "/video/"
    f = name + "/final/"
    video = {"name": "video", "layer": "UI",
             "components": [rect((0, 0), body), {"type": "CanvasRawImage", "raycastTarget": False},
                            {"type": "VideoPlayer", "path": "", "playOnAwake": True},
                            {"type": "VideoPlayPanel", "video": name + "/video", "timeBtn": v + "timeBtn",
                             "timeText": v + "timeBtn/timeText", "soundBtn": v + "soundBtn",
                             "soundBtnMark": v + "soundBtn/mark", "skipBtn": v + "skipBtn",
                             "skipText": v + "skipBtn/skipText", "closeBtn": v + "closeBtn",
                             "blockBtn": v + "blockBtn", "gameIcon": v + "bar/gameIcon",
                             "gameName": v + "bar/gameName", "gameDesc": v + "bar/gameDesc",
                             "playBtn": v + "bar/playBtn", "playText": v + "bar/playBtn/playText"}],
             "children": [
                 {"name": "blockBtn", "layer": "UI", "components": [full_screen(), graphic([0, 0, 0, 0])]},
                 box("timeBtn", (-w / 2 + 50, h / 2 - 40), (70, 50), WHITE, children=[
                     text_box("timeText", (0, 0), (70, 50), 28)]),
                 box("soundBtn", (-w / 2 + 130, h / 2 - 40), (60, 50), WHITE, children=[
                     box("mark", (0, 0), (40, 6), INK, raycast=False)]),
                 box("skipBtn", (w / 2 - 80, h / 2 - 40), (130, 50), WHITE, children=[
                     text_box("skipText", (0, 0), (130, 50), 26)]),
                 box("closeBtn", (w / 2 - 40, h / 2 - 40), (56, 56), KEY),
                 box("bar", (0, -h / 2 + 60), (w, 120), PANEL, raycast=False, children=[
                     picture("gameIcon", (-w / 2 + 70, 0), (100, 100)),
                     text_box("gameName", (-w / 2 + 260, 20), (260, 40), 28),
                     text_box("gameDesc", (-w / 2 + 260, -25), (260, 40), 20),
                     box("playBtn", (w / 2 - 120, 0), (200, 80), KEY, children=[
                         text_box("playText", (0, 0), (200, 80), 26)]),
                 ]),
             ]}
    final = {"name": "final", "layer": "UI", "active": False,
             "components": [rect((0, 0), body), graphic(PANEL),
                            {"type": "FinalPanel", "bgImage": f + "bgImage", "gameIcon": f + "gameIcon",
                             "gameName": f + "gameName", "gameDesc": f + "gameDesc",
                             "playText": f + "playBtn/playText", "playBtn": f + "playBtn",
                             "closeBtn": f + "closeBtn"}],
             "children": [
                 picture("bgImage", (0, 0), (0, 0), anchor_min=(0, 0), anchor_max=(1, 1)),
                 picture("gameIcon", (0, h / 4), (160, 160)),
                 text_box("gameName", (0, h / 4 - 120), (w - 80, 50), 34),
                 text_box("gameDesc", (0, h / 4 - 180), (w - 80, 60), 22),
                 box("playBtn", (0, -h / 2 + 90), (300, 90), KEY, children=[
                     text_box("playText", (0, 0), (300, 90), 30)]),
                 box("closeBtn", (w / 2 - 40, h / 2 - 40), (64, 64), KEY),
             ]}
    files.write_json(name + ".template.json", overlay(name, [
        {"type": "InterstitialVideoPanel", "videoPanel": name + "/video", "finalPanel": name + "/final",
         "bgImage": name + "/bg"}], [
        picture("bg", (0, 0), (0, 0), anchor_min=(0, 0), anchor_max=(1, 1)), video, final]))


def button(name, pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5), children=None):
    """A canvas button: a key-coloured target with its click list."""
    o = {"name": name, "layer": "UI",
         "components": [rect(pos, size, anchor, pivot=pivot), graphic(KEY), {"type": "CanvasButton"}]}
    if children:
        o["children"] = children
    return o


def ui_panel():
    """The interstitial built in code: a panel stretched across its parent, the picture along its
    top edge, the download button hanging under the picture and a close button in the corner;
    the code fits all three to the picture and the screen."""
    name = "InterstitialPanel"
    files.write_json(name + ".template.json", {
        "name": name, "layer": "UI",
        "components": [rect((0, 0), (0, 500), (0, 0.5), (1, 0.5)), graphic(PANEL),
                       {"type": "InterstitialUIScript", "close": name + "/close",
                        "download": name + "/image/download", "image": name + "/image",
                        "button_en": name + "/image/download/en", "button_zh": name + "/image/download/zh"}],
        "children": [
            {"name": "image", "layer": "UI",
             "components": [rect((0, 0), (0, 425), (0, 1), (1, 1), pivot=(0.5, 1)),
                            {"type": "RoundCornerRawImage", "raycastTarget": False}],
             "children": [button("download", (0, -10), (240, 55), anchor=(0.5, 0), pivot=(0.5, 1), children=[
                 picture("en", (0, 0), (220, 45), "CanvasRawImage"),
                 picture("zh", (0, 0), (220, 45), "CanvasRawImage")])]},
            button("close", (-30, -30), (56, 56), anchor=(1, 1)),
        ],
    })


def interstitials():
    ui_panel()
    pic_panel("L", (900, 620))
    pic_panel("P", (640, 1000))
    vid_panel("L", (1000, 640))
    vid_panel("P", (700, 1100))


def gates():
    # Landscape: two rows of five keys under the entry.
    land = [(-260 + 130 * (d % 5), -70 - 110 * (d // 5)) for d in range(10)]
    gate("ParentControlL", (820, 560), (110, 90), land, 220, 110, 30)
    # Portrait: a phone pad, 1..9 in three rows and 0 below the middle.
    port = [(0, -400)] + [(-150 + 150 * ((d - 1) % 3), -70 - 110 * ((d - 1) // 3)) for d in range(1, 10)]
    gate("ParentControlP", (600, 1000), (120, 90), port, 400, 260, 150)


def clips():
    for name, length in CLIPS.items():
        templates.audio(name, length)


def check_words():
    found = {}
    for line in files.read_text("words.txt").split("\n"):
        key, sep, texts = line.rstrip("\r").partition("=")
        if sep and not key.startswith("#"):
            found[key] = texts.split("|||")
    missing = [w for w in WORDS if len(found.get(w, [])) < 2 or not all(found[w][:2])]
    if missing:
        sys.exit("words.txt lacks the English or Chinese text of " + ", ".join(missing))


# The default address of the more-games entry button: the publisher's store page, the same
# default as the popup menu's more-games entry.
MORE_GAME_DEFAULT_URL = "market://search?q=pub:Starglade"


def anchored(name, anchor, pos, size, components, children=None):
    """An object anchored at one point of its parent (its pivot in its middle)."""
    o = {"name": name, "layer": "UI", "components": [rect(pos, size, anchor)] + components}
    if children:
        o["children"] = children
    return o


def page_items():
    """The more-games page's pieces: its entry button, stretched over the page by the page; one
    banner (anchored at its row's left middle, the page sets its size and place); one table row
    (anchored at the table's top left, 100 high) with icon, name, description and install
    button."""
    files.write_json("MoreGameButton.template.json", {
        "name": "MoreGameButton", "layer": "UI",
        "components": [full_screen(), graphic([0, 0, 0, 0]), {"type": "CanvasButton"},
                       {"type": "MoreGameButtonScript", "zh": "MoreGameButton/zh", "en": "MoreGameButton/en",
                        "DefaultIcon": "vnmoregame_button_default", "DefaultURL": MORE_GAME_DEFAULT_URL,
                        "clickSound": "button", "popupSound": "popup"}],
        "children": [picture("zh", (0, 0), (0, 0), "CanvasRawImage", (0, 0), (1, 1)),
                     picture("en", (0, 0), (0, 0), "CanvasRawImage", (0, 0), (1, 1))]})
    files.write_json("BannerItem.template.json", {
        "name": "BannerItem", "layer": "UI",
        "components": [rect((0, 0), (270, 100), (0, 0.5), pivot=(0, 0.5)),
                       {"type": "CanvasRawImage", "raycastTarget": True}, {"type": "CanvasButton"},
                       {"type": "BannerItemScript"}]})
    left, right = (0, 0.5), (1, 0.5)
    files.write_json("TableItem.template.json", {
        "name": "TableItem", "layer": "UI",
        "components": [rect((0, 0), (640, 100), (0, 1), pivot=(0, 1)), graphic(PANEL, raycast=False),
                       {"type": "TableItemScript", "icon": "TableItem/icon", "appName": "TableItem/appName",
                        "desc": "TableItem/desc", "buttonText": "TableItem/install/buttonText",
                        "installButton": "TableItem/install"}],
        "children": [
            anchored("icon", left, (60, 0), (80, 80), [{"type": "CanvasRawImage", "raycastTarget": False}]),
            anchored("appName", left, (260, 20), (280, 40), text_box("", (0, 0), (0, 0), 28)["components"][1:]),
            anchored("desc", left, (260, -22), (280, 36), text_box("", (0, 0), (0, 0), 20)["components"][1:]),
            anchored("install", right, (-100, 0), (160, 64), [graphic(KEY), {"type": "CanvasButton"}],
                     [text_box("buttonText", (0, 0), (160, 64), 26)]),
        ]})


if __name__ == "__main__":
    gates()
    interstitials()
    page_items()
    clips()
    textures()
    check_words()
