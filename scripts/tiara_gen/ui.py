"""Interface components for generated templates: the canvas layer's rectangle, graphic and
full-screen stretch, and the widget toolkit's sprite."""


def rect(pos=(0, 0), size=(100, 100), anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    """A RectTransform: anchored at anchor_min (to anchor_max when stretched), placed at pos
    from its anchors, of size (added to the stretch when anchors differ)."""
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full_screen():
    """A RectTransform stretched over its parent."""
    return rect(size=(0, 0), anchor_min=(0, 0), anchor_max=(1, 1))


def graphic(color, raycast=True):
    """A flat Graphic of a float colour, a touch target unless raycast is False."""
    return {"type": "Graphic", "color": color, "raycastTarget": raycast}


def sprite(atlas, name, width, height, depth=None):
    """A UiSprite of the atlas's sprite name, width x height pixels (at depth when given)."""
    s = {"type": "UiSprite", "atlas": atlas, "spriteName": name}
    if depth is not None:
        s["depth"] = depth
    s.update({"width": width, "height": height})
    return s
