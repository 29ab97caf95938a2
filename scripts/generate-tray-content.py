#!/usr/bin/env python3
"""Writes the tray content into content/: the icon atlas "UI/Atlas/TrayIcons" with every sprite
the tray-item catalogue names (Icon, IconDrag and the sprite of CollisionIcon) plus the tray's
own marks, and the tray templates below "UI/Prefabs/Tray": the item template "ScrollItem"
(with "Icon", "Offset", "Collision", "New", "Selected", "Level", "LevelLab", "Split"), the
catalogue trays "MakeUpScrollContainer", "DressUpScrollContainer", "FingernailContainer" and "PrinceScrollContainer" ("Types" with one tab per
category, each with its page), and the single-list trays "DanceScrollLayer" and
"ParticleScrollLayer" ("ItemsList"). Every sprite is a cell of its own colour, made from its
name, so every item shows a distinct picture. Run it from the project root after changing the
catalogue's icons; its output is committed. The category table below mirrors
catalogue/scroll_item_template.cpp (a test checks that the atlas holds every name)."""

from tiara_gen import atlas, colours, templates, ui

ATLAS = "UI/Atlas/TrayIcons"
ITEM = "UI/Prefabs/Tray/ScrollItem"
CELL = 32          # pixels of one icon cell
PER_ROW = 32       # cells in a picture row
HAIR = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 20, 14, 22, 27, 12, 18, 21, 25, 15, 23, 26, 24, 13, 19, 28]
SHAPE = [3, 2, 1, 4, 5]
COAT = [0, 4, 2, 3, 5, 6, 7, 8, 9, 1, 10, 11, 12, 13, 14]


def numbered(pattern, n):
    out, at = "", 0
    while True:
        o = pattern.find("{", at)
        c = pattern.find("}", o) if o >= 0 else -1
        if c < 0:
            break
        width = c - o - 1
        out += pattern[at:o] + str(n).rjust(width, "0")
        at = c + 1
    return out + pattern[at:]


def run(pattern, first, last):
    return [(pattern, n) for n in range(first, last + 1)]


def listed(pattern, numbers):
    return [(pattern, n) for n in numbers]


def name(plain):
    return [(plain, 0)]


# (type, icon runs) in catalogue order
CATEGORIES = [
    ("Skin", run("skin{NN}", 1, 4)),
    ("Brow", run("Icon_brow_{NN}", 1, 20)),
    ("Eyeshadow", run("Icon_eyeshadow_{NN}", 1, 20) + name("clean01")),
    ("Eyelash", run("Icon_eyelash_{NN}", 1, 20)),
    ("Eyes", run("Icon_eyes_{NN}", 1, 10) + run("Icon_eyes_{NNN}", 11, 20)),
    ("Eyeline", run("Icon_eyeline_{NN}", 1, 20) + name("clean01")),
    ("Blusher", run("Icon_blusher_{NN}", 1, 20) + name("clean01")),
    ("Lipstick", run("Icon_lipstick_{NN}", 1, 20) + name("clean01")),
    ("Lipgloss", run("Icon_lipgloss_{NN}", 1, 20) + name("clean01")),
    ("Facepaint", run("Icon_facepaint_{NN}", 1, 18)),
    ("Dress", run("Icon_dress_{NN}", 1, 28)),
    ("Hair", listed("Icon_hair_{NN}", HAIR)),
    ("Earring", run("Icon_eraring_{NN}", 1, 20)),
    ("Necklace", run("Icon_necklace_{NN}", 1, 20)),
    ("Glove", run("Icon_glove_{NN}", 1, 20)),
    ("Bracelets", run("Icon_bracelet_{NN}", 1, 20)),
    ("Shoes", run("Icon_shoes_{NN}", 1, 20)),
    ("Crown", run("Icon_crown_{NN}", 1, 20)),
    ("Dance", run("dance_{NN}", 1, 10)),
    ("Particle", run("particle{NN}", 1, 9) + name("particle010")),
    ("photo", run("photo_{N}", 1, 5)),
    ("Shape", listed("shape{NN}", SHAPE)),
    ("Shade", run("deco{NN}", 1, 20) + name("clean01")),
    ("Polish", run("color{NN}", 1, 20) + name("clean01")),
    ("Chartlet", run("chartlet{NN}", 1, 20) + name("clean01")),
    ("Ring", run("ring{NN}", 1, 20) + name("clean01")),
    ("Hair_M", run("hairprince{NN}", 1, 21)),
    ("Shirt", run("shirt{NN}", 1, 15)),
    ("Chest", run("neck{NN}", 1, 15)),
    ("Coat", listed("coat{NN}", COAT)),
    ("Trousers", run("pants{NN}", 1, 2) + name("pants10") + run("pants{NN}", 4, 9) + name("pants03")
     + run("pants{NN}", 11, 15)),
    ("Shoes_M", run("shoes{NN}", 1, 15)),
    ("Moveprincess", run("moveprincess{NN}", 1, 5)),
    ("Moveprince", run("moveprince{NN}", 1, 5)),
    ("Together", run("together{NN}", 1, 5)),
    ("Back", run("back{NN}", 1, 5)),
    ("Carpet", run("carpet{NN}", 1, 7)),
    ("Effect", run("particle{NN}", 1, 10)),
]

# The dragged forms: (type, IconDrag pattern or None for the icon itself, CollisionIcon sprite pattern)
DRAG_LOOKS = {
    "Eyeshadow": ("Icon_eyeshadow", "Icon_eyeshadow_{NN}a"),
    "Eyeline": ("Icon_eyeline", "Icon_eyeline_{NN}a"),
    "Blusher": ("Icon_blusher_{NN}a", ""),
    "Lipstick": ("Icon_lipstick_{NN}a", ""),
    "Lipgloss": ("Icon_lipgloss", "Icon_lipgloss_{NN}a"),
    "Shade": ("color", "deco{NN}_1"),
    "Polish": ("color", "color{NN}_1"),
}
# The dance trays show a pressed form of an icon: its name with "a" appended.
PRESSED = {"Dance", "Particle"}
CLEARING = {"Eyeshadow", "Eyeline", "Blusher", "Lipstick", "Lipgloss", "Shade", "Polish", "Chartlet", "Ring"}
MARKS = ["tray_bg", "tray_tab", "tray_tab_on", "tray_new", "tray_selected", "tray_level", "tray_split"]


def sprite_names():
    names = []
    for kind, icons in CATEGORIES:
        look = DRAG_LOOKS.get(kind)
        for number, (pattern, n) in enumerate(icons, start=1):
            names.append(numbered(pattern, n))
            if kind in PRESSED:
                names.append(numbered(pattern, n) + "a")
            if kind in CLEARING and number == 21:
                names.append("clean02")
            elif look:
                names.append(numbered(look[0], number))
                if look[1]:
                    names.append(numbered(look[1], number))
    seen, ordered = set(), []
    for n in MARKS + names:
        if n not in seen:
            seen.add(n)
            ordered.append(n)
    return ordered


def write_atlas():
    names = sprite_names()
    rows = (len(names) + PER_ROW - 1) // PER_ROW
    def paint(entry, window):
        window.fill(colours.bytes_of_key(entry["name"]))
    atlas.write(ATLAS, atlas.grid(names, CELL, PER_ROW), paint, width=PER_ROW * CELL, height=rows * CELL, level=9)


def obj(name, components=None, children=None, position=None, active=True):
    return templates.obj(name, components, children, layer="UI", active=active, position=position)


def sprite(name, depth, width=CELL, height=CELL):
    return ui.sprite(ATLAS, name, width, height, depth)


def item_template():
    icon = obj("Icon", [dict(sprite("tray_bg", 5), autoResizeCollider=True), {"type": "UiCollider", "size": [CELL, CELL, 0]},
                        {"type": "DragObject"}, {"type": "UiDragScrollView"}],
               [obj("Offset"), obj("Collision")])
    level = obj("Level", [sprite("tray_level", 8, 28, 14)],
                [obj("LevelLab", [{"type": "UiLabel", "depth": 9, "width": 28, "height": 14, "fontSize": 10}])],
                position=[0, -12, 0])
    templates.write(ITEM, obj("ScrollItem", children=[
        icon,
        obj("New", [sprite("tray_new", 8, 12, 12)], position=[14, 14, 0]),
        obj("Selected", [sprite("tray_selected", 4, 40, 40)]),
        level,
        obj("Split", [sprite("tray_split", 1, 40, 2)], position=[0, -22, 0]),
    ]))


def panel(depth, width, height):
    return {"type": "UiPanel", "depth": depth, "clipping": 1, "baseClipRegion": [0, 0, width, height]}


def scroll_view():
    return {"type": "UiScrollView", "movement": 1}


def catalogue_tray(name, kinds, drag_value):
    """A tray for the right side of the screen: a column of tabs and, left of it, the pages."""
    page_w, page_h, space = 56, 320, 48
    tabs, pages = [], []
    for i, kind in enumerate(kinds):
        tab = "Tab_" + kind
        base = name + "/Types/" + tab
        button = lambda child, look: obj(child, [sprite(look, 3, 40, 28), {"type": "UiCollider", "size": [40, 28, 0]},
                                                  {"type": "UiButton"}])
        tabs.append(obj(tab, [{"type": "ScrollCheckBox", "SelectedButton": base + "/On", "UnSelectedButton": base + "/Off",
                               "TargetPage": name + "/Pages/Page_" + kind, "ScrollItemKey": kind}],
                        [button("On", "tray_tab_on"), button("Off", "tray_tab")], position=[0, 140 - 32 * i, 0]))
        pages.append(obj("Page_" + kind, [panel(3, page_w, page_h), scroll_view()], position=[-52, 0, 0]))
    templates.write("UI/Prefabs/Tray/" + name, obj(name, [
        {"type": "ScrollContainer", "ScrollItemPrefabPath": ITEM, "ItemOffset": [0, 140, 0], "ItemSpace": space,
         "ItemDragValue": drag_value}], [
        obj("Background", [sprite("tray_bg", 0, 110, page_h)], position=[-26, 0, 0]),
        obj("Types", [panel(2, 44, page_h), scroll_view()], tabs),
        obj("Pages", [{"type": "UiPanel", "depth": 6}], pages),
    ]))


def list_tray(name, kind):
    templates.write("UI/Prefabs/Tray/" + name, obj(name, [
        {"type": "ScrollLayer", "ScrollItemPrefabPath": ITEM, "ScrollItemType": kind, "ItemOffset": [0, 140, 0],
         "ItemSpace": 48, "ItemDragValue": [-30, 0]}], [
        obj("Background", [sprite("tray_bg", 0, 60, 320)]),
        obj("Lists", [{"type": "UiPanel", "depth": 6}], [obj("ItemsList", [panel(3, 56, 320), scroll_view()])]),
    ]))


def main():
    write_atlas()
    item_template()
    catalogue_tray("MakeUpScrollContainer", ["Eyeshadow", "Eyeline", "Blusher", "Lipstick", "Lipgloss", "Brow",
                                             "Eyelash", "Eyes", "Facepaint"], [-30, 0])
    catalogue_tray("DressUpScrollContainer", ["Dress", "Hair", "Crown", "Necklace", "Earring", "Glove", "Bracelets",
                                              "Shoes"], [-30, 0])
    catalogue_tray("FingernailContainer", ["Shape", "Polish", "Chartlet", "Ring"], [-30, 0])
    catalogue_tray("PrinceScrollContainer", ["Hair_M", "Shirt", "Chest", "Coat", "Trousers", "Shoes_M"], [-30, 0])
    list_tray("DanceScrollLayer", "Dance")
    list_tray("ParticleScrollLayer", "Particle")


if __name__ == "__main__":
    main()
