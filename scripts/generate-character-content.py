#!/usr/bin/env python3
"""Writes the character content into content/: the princess and prince model templates, the
hair, crown, ring, shadow and particle templates, and every material and texture that the
dress-up and tray catalogues name. The models stand with their feet at their origin (where
the ground shadow lies) and are drawn as layered pictures on quads: skin, face, hair, dress
and every worn piece in its own shape and in the colour of its material, so a shot shows
at a glance who stands there and what is worn. A piece template keeps its size below its
root, since a placed piece takes a zero local transform. Run it from the project root after
changing the catalogue's paths; its output is committed."""

import math

from tiara_gen import colours, png, templates
from tiara_gen.figure import Figure
from tiara_gen.templates import BOX, QUAD, mesh_parts, obj

CHAR = "Entities/Character"
HAIR_MODELS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 20, 14, 22, 27, 12, 18, 21, 25, 15, 23, 26, 24, 13, 19, 28]
COAT_MODELS = [1, 4, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]
LAYERS = ["eyeline_R", "eyeline_L", "eyeshadow_R", "eyeshadow_L", "blusher_R", "blusher_L", "lipstick"]
PARTICLES = ["p001/makeupface01", "p001/makeupface02", "p001/clean", "p002/change003", "p002/change004",
             "p002/change005", "p002/change006", "p002/change007", "p002/change008", "p002/change009",
             "p002/changedress", "P004/man001", "P004/man002"]


TEX = CHAR + "/Texture"
MAT = CHAR + "/Materials"
SPRITE = "Sprites/Default"
WHITE = [1, 1, 1, 1]
SKIN_TONES = [[1.0, 0.87, 0.78], [0.96, 0.77, 0.63], [0.8, 0.6, 0.45], [0.58, 0.4, 0.29]]
# Where the princess's parts are, in her own units (feet at 0).
BODY_BOX = (-1.2, -0.1, 1.2, 3.7)
HEAD = (0, 2.9, 0.55, 0.62)        # centre x, y and radii
EYES_Y, EYE_X = 3.07, 0.3
BROW_Y = 3.33
MOUTH_Y = 2.55
HAND_Y, HAND_X = 1.2, 1.0
HAIR_AT = [0, 3.5, 0]
CROWN_AT = [0, 3.66, -0.3]
# The prince, likewise.
PRINCE_BOX = (-1.1, -0.1, 1.1, 4.1)
PRINCE_HEAD = (0, 3.25, 0.5, 0.58)
GROUND = "Entities/Meshes/ground"


def nn(n):
    return "%02d" % n


# Each piece takes the colour of the tray icon that puts it on (the tray generator colours an
# icon cell by its name), so the colour tapped is the colour worn. The rows below mirror the
# catalogue's model numbers where they differ from the keys' (catalogue/dressup_template.cpp)
# and the trays' icon lists (scripts/generate-tray-content.py).
DRESS_MODELS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 12, 16, 26, 20, 23, 13, 22, 28, 27, 25, 14, 19, 17, 18, 21, 24]
TROUSERS_ICONS = [1, 2, 10, 4, 5, 6, 7, 8, 9, 3, 11, 12, 13, 14, 15]
COAT_ICONS = [0, 4, 2, 3, 5, 6, 7, 8, 9, 1, 10, 11, 12, 13, 14]


def icon_names():
    """The tray icon of every piece, by the piece's material or texture path."""
    icons = {}
    for n in range(1, 21):
        for kind, icon in [("brow", "brow"), ("eyelash", "eyelash"), ("eraring", "eraring"), ("bracelet", "bracelet"),
                           ("shoes", "shoes"), ("glove", "glove"), ("necklace", "necklace")]:
            icons["%s/%s_%s" % (MAT, kind, nn(n))] = "Icon_%s_%s" % (icon, nn(n))
        icons["%s/eyes_%s" % (MAT, nn(n))] = "Icon_eyes_" + (nn(n) if n <= 10 else "%03d" % n)
        icons["Entities/DressUp/Prefab/crown_" + nn(n)] = "Icon_crown_" + nn(n)
        # Lipstick keys name the lipgloss pictures and the other way round.
        pictures = [("eyeline", "eyeline"), ("eyeshadow", "eyeshadow"), ("blusher", "blusher"),
                    ("lipgloss", "lipstick"), ("lipstick", "lipgloss")]
        if n <= 18:  # the trays offer eighteen face paints
            pictures.append(("facepaint", "facepaint"))
        for texture_kind, icon in pictures:
            icons["%s/%s_%s_d" % (TEX, texture_kind, nn(n))] = "Icon_%s_%s" % (icon, nn(n))
    for model in HAIR_MODELS:
        icons["Entities/DressUp/Prefab/hair_" + nn(model)] = "Icon_hair_" + nn(model)
    for row, model in enumerate(DRESS_MODELS, start=1):
        icons["%s/dress_%s" % (MAT, nn(model))] = "Icon_dress_" + nn(row)
    for n in range(1, 16):
        icons["%s/shirt_%s" % (MAT, nn(n))] = "shirt" + nn(n)
        icons["%s/pants_%s" % (MAT, nn(n))] = "neck" + nn(n)
        icons["%s/prince_shoes_%s" % (MAT, nn(n))] = "shoes" + nn(n)
        icons["%s/trousers_%s" % (MAT, nn(n))] = "pants" + nn(TROUSERS_ICONS[n - 1])
    for n in range(1, 22):
        icons["%s/prince_hair_%s" % (MAT, nn(n))] = "hairprince" + nn(n)
    for row, model in enumerate(COAT_MODELS, start=1):
        icons["%s/coat_%s" % (MAT, nn(model))] = "coat" + nn(COAT_ICONS[row - 1])
    return icons


ICONS = icon_names()


def item_colour(path):
    """The colour of a piece: its tray icon's, or one made from its path when no icon puts it on."""
    return colours.of_icon(ICONS[path]) if path in ICONS else colours.of_key(path)


def texture(path, alpha=1.0, size=8):
    png.flat(path, item_colour(path) + [alpha], size)


material = templates.material
template = templates.write


def sprite_material(path, picture, colour=None):
    """A see-through material showing picture (a texture path), tinted by colour (the piece's
    own colour unless given)."""
    material(path, SPRITE, {"_MainTex": picture, "_Color": (colour or item_colour(path)) + [1]})


def shown(name, material_path, figure_or_place, z=0.0, active=True):
    """A quad object showing one material: at the figure's rectangle, or at (position, scale)."""
    position, scale = figure_or_place.quad(z) if isinstance(figure_or_place, Figure) else figure_or_place
    return obj(name, components=mesh_parts([material_path]), position=position, scale=scale, active=active)


def hands_mesh():
    """Ten nails, one on each finger tip of both hands: every hand material shows on all of them."""
    vertices, uv, triangles = [], [], []
    for side in (-1, 1):
        for i in range(5):
            x, y, w, h = side * (HAND_X - 0.1 + 0.05 * i), HAND_Y - 0.02 - 0.02 * abs(i - 2), 0.035, 0.05
            base = len(vertices)
            vertices += [[x - w, y - h, 0], [x - w, y + h, 0], [x + w, y + h, 0], [x + w, y - h, 0]]
            uv += [[0, 0], [0, 1], [1, 1], [1, 0]]
            triangles += [base, base + 1, base + 2, base, base + 2, base + 3]
    templates.mesh("Entities/Meshes/nails", vertices=vertices, uv=uv, triangles=triangles)


# --- the princess's pictures --------------------------------------------------------------

# The body mesh "princess_01" shows eight pictures of the whole body, one material each (skin,
# head, eyes, brows, lashes, face paint, gloves, shoes), but most of them cover a small piece of
# it: the mesh has a submesh per material, each a quad over the part of the body its pictures
# draw on (with the same texture coordinates as the whole quad), so a material draws no more
# than its piece.
BODY_PARTS = ["skin", "head", "eyes", "brow", "eyelash", "facepaint", "glove", "shoes"]
BODY_MESH = "Entities/Meshes/princess_body"
body_drawn = {}


def body_part(part, figure):
    """Widens the piece of the body that part's pictures draw on by what figure draws."""
    box = figure.drawn_box()
    if box is None:
        return
    was = body_drawn.get(part, box)
    body_drawn[part] = (min(was[0], box[0]), min(was[1], box[1]), max(was[2], box[2]), max(was[3], box[3]))


def body_mesh():
    """The princess's body quad (BODY_BOX, shown at the figure's quad) as a submesh per part."""
    x0, y0, x1, y1 = BODY_BOX
    cx, cy, w, h = (x0 + x1) / 2, (y0 + y1) / 2, x1 - x0, y1 - y0
    vertices, uv, submeshes = [], [], []
    for part in BODY_PARTS:
        a, b, c, d = body_drawn.get(part, (cx, cy, cx, cy))
        base = len(vertices)
        for x, y in ((a, b), (a, d), (c, d), (c, b)):  # bottom left, top left, top right, bottom right
            vertices.append([round((x - cx) / w, 5), round((y - cy) / h, 5), 0])
            uv.append([round((x - x0) / w, 5), round((y - y0) / h, 5)])
        submeshes.append([base, base + 1, base + 2, base, base + 2, base + 3])
    templates.mesh(BODY_MESH, vertices=vertices, uv=uv, submeshes=submeshes)

def princess_skin(n):
    tone = SKIN_TONES[n - 1]
    darker = colours.shade(tone, 0.85)
    body = Figure(*BODY_BOX, clear=tone + [0])
    for side in (-1, 1):  # arms from the shoulders to the hands, then the hands
        body.line([(side * 0.38, 2.12), (side * 0.68, 1.72), (side * HAND_X * 0.9, HAND_Y + 0.1)], 0.17, tone)
        body.oval(side * HAND_X, HAND_Y, 0.13, 0.11, tone)
        body.box_at(side * 0.22 - 0.08, 0.08, side * 0.22 + 0.08, 1.2, tone)  # legs
    body.poly([(-0.42, 2.2), (0.42, 2.2), (0.3, 1.45), (-0.3, 1.45)], tone)  # the body under the dress
    body.save("%s/princess_%s_body_d" % (TEX, nn(n)))
    body_part("skin", body)
    head = Figure(*BODY_BOX, clear=tone + [0])
    cx, cy, rx, ry = HEAD
    head.box_at(-0.13, 2.05, 0.13, 2.4, darker)  # neck
    for side in (-1, 1):
        head.oval(side * rx, cy + 0.05, 0.09, 0.13, darker)  # ears
    head.oval(cx, cy, rx, ry, tone)
    for side in (-1, 1):
        head.oval(side * EYE_X, EYES_Y, 0.15, 0.1, WHITE)  # the whites of the eyes
        head.oval(side * 0.33, 2.78, 0.1, 0.06, colours.mix(tone, [1, 0.5, 0.55], 0.35))  # cheeks
    head.poly([(-0.03, 2.9), (0.03, 2.9), (0.06, 2.75), (-0.06, 2.75)], darker)  # nose
    head.line([(-0.14, MOUTH_Y + 0.04), (0, MOUTH_Y - 0.02), (0.14, MOUTH_Y + 0.04)], 0.045, [0.75, 0.3, 0.35])
    head.save("%s/princess_%s_head_d" % (TEX, nn(n)))
    body_part("head", head)


def princess_face_pieces():
    """White shapes the face materials tint: irises, brows, lashes, gloves, shoes."""
    eyes = Figure(*BODY_BOX)
    for side in (-1, 1):
        eyes.oval(side * EYE_X, EYES_Y - 0.005, 0.085, 0.09, WHITE)
        eyes.oval(side * EYE_X, EYES_Y - 0.005, 0.04, 0.045, [0.05, 0.05, 0.08, 1])
        eyes.oval(side * EYE_X + 0.03, EYES_Y + 0.03, 0.018, 0.018, [1, 1, 1, 1])
    eyes.save(TEX + "/shape_eyes")
    body_part("eyes", eyes)
    brow = Figure(*BODY_BOX)
    for side in (-1, 1):
        brow.line([(side * 0.15, BROW_Y - 0.01), (side * 0.28, BROW_Y + 0.04), (side * 0.43, BROW_Y)], 0.05, WHITE)
    brow.save(TEX + "/shape_brow")
    body_part("brow", brow)
    lash = Figure(*BODY_BOX)
    for side in (-1, 1):
        top = [(side * 0.14, EYES_Y + 0.02), (side * 0.3, EYES_Y + 0.1), (side * 0.47, EYES_Y + 0.04)]
        lash.line(top, 0.035, WHITE)
        for k in range(3):
            x = side * (0.36 + 0.045 * k)
            lash.line([(x, EYES_Y + 0.08 - 0.02 * k), (x + side * 0.04, EYES_Y + 0.13 - 0.02 * k)], 0.022, WHITE)
    lash.save(TEX + "/shape_eyelash")
    body_part("eyelash", lash)
    glove = Figure(*BODY_BOX)
    for side in (-1, 1):
        glove.line([(side * 0.7, 1.7), (side * HAND_X * 0.9, HAND_Y + 0.1)], 0.19, WHITE)
        glove.oval(side * HAND_X, HAND_Y, 0.145, 0.125, WHITE)
    glove.save(TEX + "/shape_glove")
    body_part("glove", glove)
    shoes = Figure(*BODY_BOX)
    for side in (-1, 1):
        shoes.oval(side * 0.24, 0.06, 0.15, 0.08, WHITE)
        shoes.box_at(side * 0.24 - 0.09, 0.06, side * 0.24 + 0.09, 0.2, WHITE)
    shoes.save(TEX + "/shape_shoes")
    body_part("shoes", shoes)


FACEPAINT_AT = (-0.3, 2.72)


def facepaint(n, path):
    """A mark on her cheek: a heart, a star, a flower or a diamond."""
    f = Figure(*BODY_BOX, ppu=80)
    x, y = FACEPAINT_AT
    u = 0.13  # the mark's half size
    c = item_colour(path) + [1]
    kind = n % 4
    if kind == 0:
        f.oval(x - 0.4 * u, y + 0.25 * u, 0.5 * u, 0.5 * u, c)
        f.oval(x + 0.4 * u, y + 0.25 * u, 0.5 * u, 0.5 * u, c)
        f.poly([(x - 0.87 * u, y + 0.1 * u), (x + 0.87 * u, y + 0.1 * u), (x, y - u)], c)
    elif kind == 1:
        pts = []
        for k in range(10):
            r = u if k % 2 == 0 else 0.45 * u
            a = math.pi / 2 + k * math.pi / 5
            pts.append((x + r * math.cos(a), y + r * math.sin(a)))
        f.poly(pts, c)
    elif kind == 2:
        for dx, dy in ((0, 0.55), (0.55, 0), (0, -0.55), (-0.55, 0)):
            f.oval(x + dx * u, y + dy * u, 0.4 * u, 0.4 * u, c)
        f.oval(x, y, 0.3 * u, 0.3 * u, [1, 1, 0.6, 1])
    else:
        f.poly([(x, y + u), (x + 0.65 * u, y), (x, y - u), (x - 0.65 * u, y)], c)
    f.save(path)
    body_part("facepaint", f)


DRESS_BOX = (-1.0, 0.45, 1.0, 2.3)
DRESS_HEMS = {0: 0.55, 1: 0.5, 2: 0.6, 3: 0.52}


# A dress is its bodice and its skirt, two quads showing the two parts of the dress's picture
# (they overlap at the sash, so the seam never opens). The skirt hangs from a spring bone at
# the waist: it swings as she walks and settles when she stops.
WAIST = 1.55
BODICE_SPAN = (1.5, DRESS_BOX[3])   # y of the bodice's quad
SKIRT_SPAN = (DRESS_BOX[1], 1.6)    # and of the skirt's
DRESS_Z = -0.08
DRESS_MESHES = "Entities/Meshes/dress_"


def dress_meshes():
    """The bodice and the skirt quads, each about its object's origin (the middle of its part),
    with the texture coordinates of that part of the dress's picture."""
    x0, y0, x1, y1 = DRESS_BOX
    for part, (lo, hi) in (("bodice", BODICE_SPAN), ("skirt", SKIRT_SPAN)):
        mid = (lo + hi) / 2
        vertices = [[x0, lo - mid, 0], [x0, hi - mid, 0], [x1, hi - mid, 0], [x1, lo - mid, 0]]
        v0, v1 = (lo - y0) / (y1 - y0), (hi - y0) / (y1 - y0)
        uv = [[0, round(v0, 5)], [0, round(v1, 5)], [1, round(v1, 5)], [1, round(v0, 5)]]
        templates.mesh(DRESS_MESHES + part, vertices=[[round(c, 5) for c in v] for v in vertices], uv=uv,
                       triangles=[0, 1, 2, 0, 2, 3])


def dress(n, style, material_path):
    """dress_NN: the bodice, and the skirt on its spring bone with the tip at the hem."""
    name = "dress_" + nn(n)
    bone = "princess_01/%s/skirt" % name
    bodice = obj("bodice", components=mesh_parts([material_path], DRESS_MESHES + "bodice"),
                 position=[0, round(sum(BODICE_SPAN) / 2, 4), 0])
    skirt = obj("skirt", position=[0, WAIST, 0], children=[
        obj("mesh", components=mesh_parts([material_path], DRESS_MESHES + "skirt"),
            position=[0, round(sum(SKIRT_SPAN) / 2 - WAIST, 4), 0]),
        obj("tip", position=[0, round(DRESS_HEMS[style] - WAIST, 4), 0])])
    spring = {"type": "SpringSkeleton", "mSpringBones": [
        {"FixTransform": bone + "/tip", "transform": bone, "Stiffness": 4, "Drag": 0.5}]}
    return obj(name, components=[spring], children=[bodice, skirt], position=[0, 0, DRESS_Z])


def dress_picture(style):
    """A dress in white and light grey (the material tints it): bodice, sleeves, sash, skirt."""
    f = Figure(*DRESS_BOX)
    light, shade = [0.92, 0.92, 0.92, 1], [1, 1, 1, 1]
    hem = DRESS_HEMS[style]
    width = {0: 0.75, 1: 0.95, 2: 0.5, 3: 0.8}[style]
    f.poly([(-0.3, 1.55), (0.3, 1.55), (width, hem), (-width, hem)], light)  # skirt
    if style == 3:
        for k in range(3):
            y = hem + 0.12 + 0.3 * k
            w = width - 0.12 * k
            f.poly([(-w + 0.04, y + 0.1), (w - 0.04, y + 0.1), (w, y - 0.08), (-w, y - 0.08)], shade)
    if style == 1:
        for k in range(5):
            x = -0.6 + 0.3 * k
            f.line([(x * 0.45, 1.5), (x, hem + 0.06)], 0.03, shade)
    f.poly([(-0.4, 2.2), (0.4, 2.2), (0.31, 1.55), (-0.31, 1.55)], shade)  # bodice
    for side in (-1, 1):  # puffed sleeves
        f.oval(side * 0.43, 2.1, 0.15, 0.12 if style != 2 else 0.06, light)
    f.box_at(-0.33, 1.5, 0.33, 1.62, [0.75, 0.75, 0.75, 1])  # sash
    f.oval(0, 1.56, 0.07, 0.07, [1, 1, 1, 1])
    f.save("%s/dress_shape_%d" % (TEX, style))
    return f


NECK_BOX = (-0.45, 1.85, 0.45, 2.3)


def necklace_picture(style):
    f = Figure(*NECK_BOX)
    chain = [(-0.2, 2.22), (-0.12, 2.1), (0, 2.06), (0.12, 2.1), (0.2, 2.22)]
    f.line(chain, 0.03, WHITE)
    if style == 0:
        f.oval(0, 1.98, 0.07, 0.08, WHITE)
    elif style == 1:
        f.poly([(0, 2.06), (0.07, 1.97), (0, 1.88), (-0.07, 1.97)], WHITE)
    else:
        for x, y in chain[1:-1]:
            f.oval(x, y - 0.03, 0.04, 0.04, WHITE)
    f.save("%s/necklace_shape_%d" % (TEX, style))
    return f


EAR_BOX = (-0.75, 2.5, 0.75, 3.0)


def earring_picture():
    f = Figure(*EAR_BOX)
    for side in (-1, 1):
        f.oval(side * HEAD[2], 2.82, 0.035, 0.035, WHITE)
        f.poly([(side * HEAD[2], 2.8), (side * HEAD[2] + 0.06, 2.68), (side * HEAD[2], 2.6),
                (side * HEAD[2] - 0.06, 2.68)], WHITE)
    f.save(TEX + "/earring_shape")
    return f


def bracelet_picture():
    f = Figure(-0.12, -0.06, 0.12, 0.06, 100)
    f.box_at(-0.11, -0.04, 0.11, 0.04, WHITE)
    for k in range(3):
        f.oval(-0.07 + 0.07 * k, 0, 0.025, 0.025, [0.8, 0.8, 0.8, 1])
    f.save(TEX + "/bracelet_shape")
    return f


# --- the princess's pieces (templates placed at her locations) -----------------------------

HAIR_STYLES = 6  # long, bob, ponytail, twin buns, curls, braid


def hair_pictures(style):
    """The back of the hair (behind her head) and its fringe (in front), relative to the hair
    location; white and grey, tinted by the hair's material."""
    hx, hy = HAIR_AT[0], HAIR_AT[1]
    cx, cy, rx, ry = HEAD[0] - hx, HEAD[1] - hy, HEAD[2], HEAD[3]
    back = Figure(-1.0, -2.3, 1.0, 0.45)
    tone, lit = [0.85, 0.85, 0.85, 1], [1, 1, 1, 1]
    back.oval(cx, cy + 0.05, rx + 0.12, ry + 0.14, tone)  # the crown of the head
    if style in (0, 4):  # long: down to the waist
        down = -1.6 if style == 0 else -1.4
        back.poly([(-rx - 0.12, cy), (rx + 0.12, cy), (rx + 0.2, down), (-rx - 0.2, down)], tone)
        if style == 4:
            for k in range(7):
                back.oval(-0.65 + 0.21 * k, down + 0.02, 0.12, 0.12, tone)
    elif style == 1:  # bob: to the chin
        back.poly([(-rx - 0.14, cy), (rx + 0.14, cy), (rx + 0.16, cy - 0.55), (-rx - 0.16, cy - 0.55)], tone)
    elif style == 3:  # twin buns on top
        for side in (-1, 1):
            back.oval(side * 0.45, cy + ry + 0.02, 0.2, 0.2, tone)
        back.poly([(-rx - 0.12, cy), (rx + 0.12, cy), (rx + 0.12, cy - 0.4), (-rx - 0.12, cy - 0.4)], tone)
    elif style == 5:  # a braid over one shoulder
        back.poly([(-rx - 0.1, cy), (rx + 0.1, cy), (rx + 0.1, cy - 0.45), (-rx - 0.1, cy - 0.45)], tone)
        for k in range(6):
            back.oval(rx - 0.05, cy - 0.5 - 0.17 * k, 0.1, 0.1, lit if k % 2 else tone)
    front = Figure(-0.75, -0.4, 0.75, 0.45)
    top = cy + ry
    front.poly([(-rx - 0.06, cy + 0.15), (-rx + 0.05, top - 0.05), (0, top + 0.12), (rx - 0.05, top - 0.05),
                (rx + 0.06, cy + 0.15), (rx - 0.05, -0.1), (0.2, -0.06), (-0.1, -0.1), (-rx + 0.05, -0.1)], lit)
    if style == 2:
        ponytail = Figure(-0.3, -1.3, 0.3, 0.05)
        ponytail.poly([(-0.08, 0), (0.08, 0), (0.2, -0.6), (0.05, -1.25), (-0.12, -0.7)], tone)
        ponytail.oval(0, -0.02, 0.09, 0.06, [0.6, 0.6, 0.6, 1])
        return back, front, ponytail
    return back, front, None


def hair_template(n):
    """The hair of model n: its back behind the head, its fringe in front; a ponytail carries a
    spring skeleton that swings it (switched off while the hair is put on)."""
    style = n % HAIR_STYLES
    path = "Entities/DressUp/Prefab/hair_" + nn(n)
    back, front, tail = hair_pictures(style)
    shapes = "Entities/DressUp/Texture/hair_%d_" % style
    back.save(shapes + "back")
    front.save(shapes + "front")
    colour = item_colour(path)
    sprite_material(path, shapes + "front", colour)
    sprite_material(path + "_back", shapes + "back", colour)
    children = [shown("back", path + "_back", back, 0.12), shown("front", path, front, -0.13)]
    components = None
    if tail is not None:
        tail.save(shapes + "tail")
        sprite_material(path + "_tail", shapes + "tail", colour)
        position, scale = tail.quad(0)
        children.append(obj("tail", position=[0.55, -0.35, 0.1], children=[
            obj("mesh", components=mesh_parts([path + "_tail"]), position=position, scale=scale),
            obj("tip", position=[0, -1.2, 0])]))
        components = [{"type": "SpringSkeleton", "mSpringBones": [
            {"FixTransform": "hair_%s/tail/tip" % nn(n), "transform": "hair_%s/tail" % nn(n), "Stiffness": 1}]}]
    template(path, obj("hair_" + nn(n), components=components, children=children))


def crown_template(n):
    path = "Entities/DressUp/Prefab/crown_" + nn(n)
    f = Figure(-0.4, -0.15, 0.4, 0.3, 60)
    style = n % 3
    f.box_at(-0.32, -0.12, 0.32, -0.02, WHITE)
    points = 3 if style == 0 else 5
    for k in range(points):
        x = -0.3 + 0.6 * k / (points - 1)
        tall = 0.22 if (style != 2 or k == points // 2) else 0.12
        f.poly([(x - 0.08, -0.03), (x + 0.08, -0.03), (x, tall if k % 2 == 0 or style == 0 else tall * 0.7)], WHITE)
        f.oval(x, tall * 0.7 if k % 2 == 0 or style == 0 else tall * 0.5, 0.03, 0.03, [0.85, 0.85, 1, 1])
    f.oval(0, -0.07, 0.04, 0.035, [1, 0.6, 0.7, 1])
    f.save("Entities/DressUp/Texture/crown_%d" % style)
    sprite_material(path, "Entities/DressUp/Texture/crown_%d" % style)
    template(path, obj("crown_" + nn(n), children=[shown("mesh", path, f, -0.02)]))


def ring_template(n):
    path = CHAR + "/Prefab/ring_" + nn(n)
    sprite_material(path, TEX + "/ring_shape")
    template(path, obj("ring_" + nn(n), children=[shown("mesh", path, ([0, 0, -0.03], [0.06, 0.06, 1]))]))


def sticker_picture(n, path):
    """A nail sticker: a star, a heart, a flower or three dots in the item's colour, see-through
    around it, so the polish under it still shows."""
    colour = item_colour(path) + [1]
    f = Figure(-0.5, -0.5, 0.5, 0.5, 24)
    kind = (n - 1) % 4
    if kind == 0:
        f.poly([(math.sin(k * math.pi / 5) * r, math.cos(k * math.pi / 5) * r)
                for k, r in zip(range(10), [0.42, 0.18] * 5)], colour)
    elif kind == 1:
        f.oval(-0.15, 0.1, 0.18, 0.18, colour)
        f.oval(0.15, 0.1, 0.18, 0.18, colour)
        f.poly([(-0.32, 0.04), (0.32, 0.04), (0, -0.38)], colour)
    elif kind == 2:
        for k in range(5):
            a = 2 * math.pi * k / 5
            f.oval(math.sin(a) * 0.2, math.cos(a) * 0.2, 0.15, 0.15, colour)
        f.oval(0, 0, 0.11, 0.11, [1, 0.95, 0.6, 1])
    else:
        for x, y in ((-0.2, 0.2), (0.2, 0.05), (-0.1, -0.25)):
            f.oval(x, y, 0.13, 0.13, colour)
    f.save(path)


def ring_picture():
    f = Figure(-0.5, -0.5, 0.5, 0.5, 32)
    f.ring(0, 0, 0.45, 0.25, WHITE)
    f.oval(0, 0.38, 0.14, 0.14, [0.8, 0.9, 1, 1])
    f.save(TEX + "/ring_shape")


def shadow_template():
    """A soft dark ellipse lying on the ground at the model's feet (the model's origin), mostly
    in front of them; the role scales the root and fades the material in and out."""
    path = "Entities/Items/Prefab/shadow"
    f = Figure(-0.5, -0.5, 0.5, 0.5, 48)
    for k in range(6):
        f.oval(0, 0, 0.5 - 0.06 * k, 0.5 - 0.06 * k, [0.15, 0.1, 0.15, 0.35])
    f.save("Entities/Items/Texture/shadow")
    # Flat in x-z, facing up; the ground quad is its own mesh so that the renderer (and the
    # colour the role fades) stays on the root.
    near, far = -0.85, 0.15
    templates.mesh(GROUND, vertices=[[-0.5, 0, near], [-0.5, 0, far], [0.5, 0, far], [0.5, 0, near]],
                   uv=[[0, 0], [0, 1], [1, 1], [1, 0]], triangles=[0, 1, 2, 0, 2, 3])
    material(path, SPRITE, {"_MainTex": "Entities/Items/Texture/shadow", "_Color": [1, 1, 1, 0]})
    template(path, obj("shadow", components=mesh_parts([path], GROUND)))


# --- content ----------------------------------------------------------------------------

def textures_and_materials():
    png.flat("Textures/none_texture", [1, 1, 1, 1], 4)
    png.flat("Effect/Texture/Brush", [1, 1, 1, 1], 16)
    png.flat(TEX + "/clean", [1, 1, 1, 0], 8)
    png.flat(TEX + "/color_d", [1, 1, 1, 1], 8)
    for kind in ["eyeline", "eyeshadow", "blusher", "lipstick", "lipgloss"]:
        for n in range(1, 21):
            texture("%s/%s_%s_d" % (TEX, kind, nn(n)))
    for n in range(1, 21):
        facepaint(n, "%s/facepaint_%s_d" % (TEX, nn(n)))
    for n in range(1, 5):
        princess_skin(n)
        prince_skin(n)
    for n in range(1, 21):
        sticker_picture(n, "%s/chartlet_d_%s" % (TEX, nn(n)))
    for kind in ["deco_d", "color_d"]:
        for n in range(1, 21):
            texture("%s/%s_%s" % (TEX, kind, nn(n)))
    princess_face_pieces()
    earring_picture()
    bracelet_picture()
    ring_picture()
    for kind, shape, rows in [("brow", "shape_brow", 20), ("eyes", "shape_eyes", 20), ("eyelash", "shape_eyelash", 20),
                              ("eraring", "earring_shape", 20), ("bracelet", "bracelet_shape", 20),
                              ("shoes", "shape_shoes", 20)]:
        for n in range(1, rows + 1):
            path = "%s/%s_%s" % (MAT, kind, nn(n))
            # Brows and lashes in deep tones of their colour, so they read as brows and lashes.
            depth = {"brow": 0.55, "eyelash": 0.35}.get(kind, 1)
            sprite_material(path, "%s/%s" % (TEX, shape), colours.shade(item_colour(path), depth))
    prince_pictures()
    for n in range(1, 16):
        sprite_material("%s/shirt_%s" % (MAT, nn(n)), TEX + "/prince_shirt")
        sprite_material("%s/pants_%s" % (MAT, nn(n)), TEX + "/prince_chest_%d" % (n % 3))
    sprite_material(MAT + "/glove_00", TEX + "/clean", [1, 1, 1])  # bare hands
    for n in range(1, 21):
        sprite_material("%s/glove_%s" % (MAT, nn(n)), TEX + "/shape_glove")
    sprite_material(MAT + "/base_body", TEX + "/princess_01_body_d", [1, 1, 1])
    sprite_material(MAT + "/base_head", TEX + "/princess_01_head_d", [1, 1, 1])
    sprite_material(MAT + "/base_facepaint", TEX + "/clean", [1, 1, 1])
    sprite_material(MAT + "/base_hands", TEX + "/clean", [1, 1, 1])
    sprite_material(MAT + "/base_prince_skin", TEX + "/prince_01_d_01", [1, 1, 1])
    templates.mesh(QUAD, "quad")
    templates.mesh(BOX, "box")
    hands_mesh()


def small_templates():
    for n in HAIR_MODELS:
        hair_template(n)
    for n in range(1, 21):
        crown_template(n)
        ring_template(n)
    shadow_template()
    for p in PARTICLES:
        template("Particles/" + p, obj(p.split("/")[-1], components=[{"type": "ParticleSystem"}]))


def princess():
    body_materials = [MAT + "/base_body", MAT + "/base_head", MAT + "/eyes_01", MAT + "/brow_01",
                      MAT + "/eyelash_01", MAT + "/base_facepaint", MAT + "/glove_00", MAT + "/shoes_01"]
    hands_materials = [MAT + "/base_hands"] * 10
    layers = []
    for i, name in enumerate(LAYERS):
        base = TEX + "/face_" + name
        png.flat(base, [1, 1, 1, 0], 32)  # nothing shows until paint reveals the colour
        mat = MAT + "/face_" + name
        material(mat, "Custom/CanvasCleanEffectSave", {"_MainTex": base})
        x = -EYE_X if name.endswith("_R") else EYE_X if name.endswith("_L") else 0
        y = {"eyeline": EYES_Y + 0.05, "eyeshad": EYES_Y + 0.16, "blusher": 2.78, "lipstic": MOUTH_Y}[name[:7]]
        scale = [0.3, 0.12, 1] if name[:7] != "lipstic" else [0.34, 0.12, 1]
        layers.append(obj(name, components=mesh_parts([mat], collider=True, extra=[{"type": "ZdCanvas"}]),
                          position=[x, y, -0.07 - 0.001 * i], scale=scale))
    dresses = []
    for n in range(1, 29):
        style = n % 4
        dress_picture(style)
        mat = "%s/dress_%s" % (MAT, nn(n))
        sprite_material(mat, "%s/dress_shape_%d" % (TEX, style))
        dresses.append(dress(n, style, mat))
    necklaces = []
    for n in range(1, 21):
        f = necklace_picture(n % 3)
        mat = "%s/necklace_%s" % (MAT, nn(n))
        sprite_material(mat, "%s/necklace_shape_%d" % (TEX, n % 3))
        necklaces.append(shown("necklace_" + nn(n), mat, f, -0.1, active=False))
    crown_nodes = [obj("_" + nn(n), position=[0, 0.02 * (n % 5), 0]) for n in range(1, 29)]
    bones = [obj("Bip001_%s_Finger_ring0%d" % (side, i),
                 position=[(-1 if side == "L" else 1) * (HAND_X - 0.1 + 0.05 * i), HAND_Y - 0.11, -0.09])
             for side in "LR" for i in range(5)]
    points = [obj(name, position=at) for name, at in [
        ("Epos1", [0, 2.9, -0.3]), ("Epos2", [0, 2.2, -0.3]), ("Epos3", [0, 1.2, -0.3]), ("Epos4", [0, 3.5, -0.3]),
        ("Epos5_L", [-HAND_X, HAND_Y, -0.3]), ("Epos5_R", [HAND_X, HAND_Y, -0.3]), ("Epos6", [0, 3.9, -0.3])]]
    earring = Figure(*EAR_BOX)
    bracelet = ([0, 0, -0.09], [0.24, 0.12, 1])
    body_mesh()
    dress_meshes()
    body_position, body_scale = Figure(*BODY_BOX).quad(0)
    root = obj("princess_01", children=[
        obj("princess_01", components=mesh_parts(body_materials, BODY_MESH), position=body_position,
            scale=body_scale),
        shown("eraringMesh", MAT + "/eraring_01", earring, -0.09, active=False),
        shown("bracelet_L", MAT + "/bracelet_01", ([-HAND_X * 0.88, HAND_Y + 0.13, -0.09], bracelet[1]), active=False),
        shown("bracelet_R", MAT + "/bracelet_01", ([HAND_X * 0.88, HAND_Y + 0.13, -0.09], bracelet[1]), active=False),
        obj("polySurface24", components=mesh_parts(hands_materials, "Entities/Meshes/nails"), position=[0, 0, -0.085]),
        obj("location_hair", position=HAIR_AT),
        obj("location_crown", children=crown_nodes, position=CROWN_AT),
        obj("CameraWatch", position=[0, 2.8, 0]),
        obj("location", position=[0, 4.3, 0]),
    ] + layers + dresses + necklaces + bones + points)
    template(CHAR + "/Prefab/princess_01", root)


# --- the prince ---------------------------------------------------------------------------

def prince_skin(n):
    tone = SKIN_TONES[n - 1]
    darker = colours.shade(tone, 0.85)
    f = Figure(*PRINCE_BOX, clear=tone + [0])
    cx, cy, rx, ry = PRINCE_HEAD
    for side in (-1, 1):
        f.line([(side * 0.55, 2.5), (side * 0.72, 1.9), (side * 0.78, 1.35)], 0.2, tone)  # arms
        f.oval(side * 0.78, 1.25, 0.12, 0.12, tone)
        f.box_at(side * 0.24 - 0.11, 0.1, side * 0.24 + 0.11, 1.5, tone)  # legs
    f.poly([(-0.55, 2.6), (0.55, 2.6), (0.42, 1.4), (-0.42, 1.4)], tone)
    f.box_at(-0.15, 2.5, 0.15, 2.8, darker)  # neck
    for side in (-1, 1):
        f.oval(side * rx, cy, 0.09, 0.14, darker)  # ears
    f.oval(cx, cy, rx, ry, tone)
    for side in (-1, 1):
        f.oval(side * 0.22, cy + 0.05, 0.1, 0.07, WHITE)
        f.oval(side * 0.22, cy + 0.045, 0.055, 0.06, [0.25, 0.18, 0.12, 1])
        f.line([(side * 0.1, cy + 0.17), (side * 0.32, cy + 0.19)], 0.05, [0.3, 0.2, 0.12, 1])  # brows
    f.poly([(-0.03, cy), (0.03, cy), (0.06, cy - 0.15), (-0.06, cy - 0.15)], darker)
    f.line([(-0.15, cy - 0.3), (0, cy - 0.36), (0.15, cy - 0.3)], 0.045, [0.6, 0.28, 0.28])
    f.save("%s/prince_01_d_%s" % (TEX, nn(n)))


SHIRT_BOX = (-0.75, 1.3, 0.75, 2.75)
COAT_BOX = (-0.8, 1.1, 0.8, 2.75)
TROUSERS_BOX = (-0.5, 0.15, 0.5, 1.6)
SHOES_BOX = (-0.5, -0.05, 0.5, 0.3)
CHEST_BOX = (-0.25, 2.2, 0.25, 2.65)
PRINCE_HAIR_BOX = (-0.7, 2.85, 0.7, 4.0)


def prince_pictures():
    shirt = Figure(*SHIRT_BOX)
    shirt.poly([(-0.58, 2.62), (0.58, 2.62), (0.46, 1.35), (-0.46, 1.35)], WHITE)
    for side in (-1, 1):
        shirt.line([(side * 0.55, 2.5), (side * 0.7, 2.0)], 0.24, WHITE)
    shirt.save(TEX + "/prince_shirt")
    for style in range(3):
        chest = Figure(*CHEST_BOX)
        if style == 0:  # bow tie
            chest.poly([(-0.18, 2.55), (0, 2.48), (-0.18, 2.4)], WHITE)
            chest.poly([(0.18, 2.55), (0, 2.48), (0.18, 2.4)], WHITE)
            chest.oval(0, 2.48, 0.04, 0.04, [0.8, 0.8, 0.8, 1])
        elif style == 1:  # tie
            chest.poly([(-0.06, 2.58), (0.06, 2.58), (0.09, 2.25), (0, 2.2), (-0.09, 2.25)], WHITE)
        else:  # cravat
            chest.oval(0, 2.5, 0.12, 0.08, WHITE)
            chest.poly([(-0.08, 2.48), (0.08, 2.48), (0.12, 2.25), (-0.12, 2.25)], WHITE)
        chest.save("%s/prince_chest_%d" % (TEX, style))
    for style in range(3):
        coat = Figure(*COAT_BOX)
        hem = {0: 1.45, 1: 1.15, 2: 1.3}[style]
        for side in (-1, 1):  # two fronts open over the shirt, and a sleeve each
            coat.poly([(side * 0.1, 2.6), (side * 0.62, 2.64), (side * 0.52, hem), (side * 0.2, hem)], WHITE)
            coat.line([(side * 0.58, 2.5), (side * 0.74, 1.95), (side * 0.78, 1.45)], 0.26, [0.9, 0.9, 0.9, 1])
            coat.poly([(side * 0.1, 2.6), (side * 0.32, 2.6), (side * 0.16, 2.2)], [0.75, 0.75, 0.75, 1])  # lapel
            for k in range(3):
                coat.oval(side * 0.26, 2.1 - 0.2 * k, 0.03, 0.03, [0.95, 0.85, 0.4, 1])
        if style == 2:  # epaulettes
            for side in (-1, 1):
                coat.box_at(side * 0.62 - 0.12, 2.58, side * 0.62 + 0.12, 2.68, [0.95, 0.85, 0.4, 1])
        coat.save("%s/prince_coat_%d" % (TEX, style))
    trousers = Figure(*TROUSERS_BOX)
    trousers.box_at(-0.42, 1.3, 0.42, 1.55, WHITE)
    for side in (-1, 1):
        trousers.box_at(side * 0.24 - 0.14, 0.2, side * 0.24 + 0.14, 1.45, WHITE)
    trousers.save(TEX + "/prince_trousers")
    shoes = Figure(*SHOES_BOX)
    for side in (-1, 1):
        shoes.oval(side * 0.27, 0.07, 0.18, 0.09, WHITE)
        shoes.box_at(side * 0.27 - 0.13, 0.07, side * 0.27 + 0.13, 0.22, WHITE)
    shoes.save(TEX + "/prince_shoes")
    cx, cy, rx, ry = PRINCE_HEAD
    for style in range(3):
        hair = Figure(*PRINCE_HAIR_BOX)
        top = cy + ry
        low = cy + 0.27  # the hair's lower edge over the forehead, above the brows
        if style == 0:  # short, parted
            hair.poly([(-rx - 0.05, cy + 0.05), (-rx, top - 0.1), (0, top + 0.12), (rx, top - 0.1),
                       (rx + 0.05, cy + 0.05), (rx - 0.08, low), (0.15, low + 0.05), (-0.3, low)], WHITE)
        elif style == 1:  # tousled
            for k in range(6):
                hair.oval(-0.45 + 0.18 * k, top - 0.05 - 0.03 * (k % 2), 0.16, 0.14, WHITE)
            hair.poly([(-rx - 0.05, cy + 0.05), (-rx + 0.08, low), (rx - 0.08, low), (rx + 0.05, cy + 0.05),
                       (rx, top - 0.1), (-rx, top - 0.1)], WHITE)
        else:  # swept with a quiff
            hair.poly([(-rx - 0.05, cy + 0.05), (-rx, top), (-0.1, top + 0.2), (rx + 0.05, top + 0.05),
                       (rx + 0.05, cy + 0.05), (0.3, low + 0.02), (-0.2, low)], WHITE)
        hair.save("%s/prince_hair_%d" % (TEX, style))


def prince():
    children = [
        shown("prince", MAT + "/base_prince_skin", Figure(*PRINCE_BOX)),
        shown("shirt", MAT + "/shirt_01", Figure(*SHIRT_BOX), -0.07),
        shown("neck", MAT + "/pants_01", Figure(*CHEST_BOX), -0.1),
        obj("PrinceWatch", position=[0, 3, 0]),
    ] + [obj(name, position=at) for name, at in [("Bone035", [0, 3.3, -0.3]), ("A1", [0, 2.3, -0.3]),
                                                  ("A2", [0, 1.2, -0.3])]]
    for n in range(1, 22):
        mat = "%s/prince_hair_%s" % (MAT, nn(n))
        sprite_material(mat, "%s/prince_hair_%d" % (TEX, n % 3))
        children.append(shown("hair_" + nn(n), mat, Figure(*PRINCE_HAIR_BOX), -0.11))
    for n in sorted(set(COAT_MODELS)):
        mat = "%s/coat_%s" % (MAT, nn(n))
        sprite_material(mat, "%s/prince_coat_%d" % (TEX, n % 3))
        children.append(shown("coat_" + nn(n), mat, Figure(*COAT_BOX), -0.09))
    for n in range(1, 16):
        mat = "%s/trousers_%s" % (MAT, nn(n))
        sprite_material(mat, TEX + "/prince_trousers")
        children.append(shown("pants_" + nn(n), mat, Figure(*TROUSERS_BOX), -0.06))
        mat = "%s/prince_shoes_%s" % (MAT, nn(n))
        sprite_material(mat, TEX + "/prince_shoes")
        children.append(shown("shoes_" + nn(n), mat, Figure(*SHOES_BOX), -0.065))
    template(CHAR + "/Prefab/princess_02", obj("princess_02", children=children))


if __name__ == "__main__":
    textures_and_materials()
    small_templates()
    princess()
    prince()
