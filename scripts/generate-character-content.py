#!/usr/bin/env python3
"""Writes the character content into content/: the princess and prince model templates, the
hair, crown, ring, shadow and particle templates, and every material and texture that the
dress-up and tray catalogues name. Pieces are simple meshes and small flat pictures whose
colour follows their key, so a shot shows what is worn. Run it from the project root after
changing the catalogue's paths; its output is committed."""

from tiara_gen import colours, png, templates
from tiara_gen.templates import BOX, QUAD, mesh_parts, obj

CHAR = "Entities/Character"
HAIR_MODELS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 20, 14, 22, 27, 12, 18, 21, 25, 15, 23, 26, 24, 13, 19, 28]
COAT_MODELS = [1, 4, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]
LAYERS = ["eyeline_R", "eyeline_L", "eyeshadow_R", "eyeshadow_L", "blusher_R", "blusher_L", "lipstick"]
PARTICLES = ["p001/makeupface01", "p001/makeupface02", "p001/clean", "p002/change003", "p002/change004",
             "p002/change005", "p002/change006", "p002/change007", "p002/change008", "p002/change009",
             "p002/changedress", "P004/man001", "P004/man002"]


def nn(n):
    return "%02d" % n


def texture(path, alpha=1.0, size=8):
    png.flat(path, colours.of_key(path) + [alpha], size)


material = templates.material
template = templates.write


def piece(name, material_path, position, scale, active=True, mesh=QUAD):
    material(material_path)
    return obj(name, components=mesh_parts([material_path], mesh), position=position, scale=scale, active=active)


def textures_and_materials():
    png.flat("Textures/none_texture", [1, 1, 1, 1], 4)
    png.flat("Effect/Texture/Brush", [1, 1, 1, 1], 16)
    png.flat(CHAR + "/Texture/clean", [1, 1, 1, 0], 8)
    png.flat(CHAR + "/Texture/color_d", [1, 1, 1, 1], 8)
    for kind in ["eyeline", "eyeshadow", "blusher", "lipstick", "lipgloss", "facepaint"]:
        for n in range(1, 21):
            texture("%s/Texture/%s_%s_d" % (CHAR, kind, nn(n)))
    for n in range(1, 5):
        texture("%s/Texture/princess_%s_body_d" % (CHAR, nn(n)))
        texture("%s/Texture/princess_%s_head_d" % (CHAR, nn(n)))
        texture("%s/Texture/prince_01_d_%s" % (CHAR, nn(n)))
    for kind in ["chartlet_d", "deco_d", "color_d"]:
        for n in range(1, 21):
            texture("%s/Texture/%s_%s" % (CHAR, kind, nn(n)))
    for kind, rows in [("brow", 20), ("eyes", 20), ("eyelash", 20), ("eraring", 20), ("bracelet", 20),
                       ("shoes", 20), ("shirt", 15), ("pants", 15)]:
        for n in range(1, rows + 1):
            material("%s/Materials/%s_%s" % (CHAR, kind, nn(n)))
    for n in range(0, 21):
        material("%s/Materials/glove_%s" % (CHAR, nn(n)))
    for name in ["body", "head", "facepaint", "hands", "shadow", "prince_skin"]:
        material("%s/Materials/base_%s" % (CHAR, name))
    templates.mesh(QUAD, "quad")
    templates.mesh(BOX, "box")


def small_templates():
    for n in HAIR_MODELS:
        path = "Entities/DressUp/Prefab/hair_" + nn(n)
        material(path)
        template(path, obj("hair_" + nn(n), components=mesh_parts([path], BOX), scale=[1.2, 0.6, 0.4]))
    for n in range(1, 21):
        path = "Entities/DressUp/Prefab/crown_" + nn(n)
        material(path)
        template(path, obj("crown_" + nn(n), components=mesh_parts([path], BOX), scale=[0.6, 0.25, 0.2]))
        path = CHAR + "/Prefab/ring_" + nn(n)
        material(path)
        template(path, obj("ring_" + nn(n), components=mesh_parts([path], BOX), scale=[0.05, 0.05, 0.05]))
    path = "Entities/Items/Prefab/shadow"
    material(path, "Sprites/Default", {"_Color": [1, 1, 1, 0]})
    template(path, obj("shadow", components=mesh_parts([path]), position=[0, -2.5, 0]))
    for p in PARTICLES:
        template("Particles/" + p, obj(p.split("/")[-1], components=[{"type": "ParticleSystem"}]))


def princess():
    body_materials = [CHAR + "/Materials/base_body", CHAR + "/Materials/base_head", CHAR + "/Materials/eyes_01",
                      CHAR + "/Materials/brow_01", CHAR + "/Materials/eyelash_01", CHAR + "/Materials/base_facepaint",
                      CHAR + "/Materials/glove_00", CHAR + "/Materials/shoes_01"]
    hands_materials = [CHAR + "/Materials/base_hands"] * 10
    layers = []
    for i, name in enumerate(LAYERS):
        base = CHAR + "/Texture/face_" + name
        png.flat(base, [0.98, 0.85, 0.78, 1], 32)
        mat = CHAR + "/Materials/face_" + name
        material(mat, "Custom/CanvasCleanEffectSave", {"_MainTex": base})
        x = -0.3 if name.endswith("_R") else 0.3 if name.endswith("_L") else 0
        y = {"eyeline": 1.3, "eyeshad": 1.45, "blusher": 1.0, "lipstic": 0.75}[name[:7]]
        layers.append(obj(name, components=mesh_parts([mat], collider=True, extra=[{"type": "ZdCanvas"}]),
                          position=[x, y, -0.07 - 0.001 * i], scale=[0.25, 0.12, 1]))
    dresses = [piece("dress_" + nn(n), "%s/Materials/dress_%s" % (CHAR, nn(n)), [0, -1, -0.08], [1.6, 2, 1])
               for n in range(1, 29)]
    necklaces = [piece("necklace_" + nn(n), "%s/Materials/necklace_%s" % (CHAR, nn(n)), [0, 0.3, -0.1],
                       [0.6, 0.15, 1], active=False) for n in range(1, 21)]
    crown_nodes = [obj("_" + nn(n), position=[0, 0.02 * (n % 5), 0]) for n in range(1, 29)]
    bones = [obj("Bip001_%s_Finger_ring0%d" % (side, i), position=[(-1 if side == "L" else 1) * (0.9 + 0.05 * i), -0.6, 0])
             for side in "LR" for i in range(5)]
    points = [obj(name) for name in ["Epos1", "Epos2", "Epos3", "Epos4", "Epos5_L", "Epos5_R", "Epos6"]]
    root = obj("princess_01", children=[
        obj("princess_01", components=mesh_parts(body_materials, BOX), scale=[1, 3, 0.1]),
        piece("eraringMesh", CHAR + "/Materials/eraring_01", [0, 1.1, -0.09], [1.1, 0.1, 1], active=False),
        piece("bracelet_L", CHAR + "/Materials/bracelet_01", [-0.9, -0.5, -0.09], [0.15, 0.1, 1], active=False),
        piece("bracelet_R", CHAR + "/Materials/bracelet_01", [0.9, -0.5, -0.09], [0.15, 0.1, 1], active=False),
        obj("polySurface24", components=mesh_parts(hands_materials), position=[0, -0.6, -0.085], scale=[2, 0.2, 1]),
        obj("location_hair", position=[0, 1.7, 0]),
        obj("location_crown", children=crown_nodes, position=[0, 2.0, -0.3]),
        obj("CameraWatch", position=[0, 1, 0]),
        obj("location", position=[0, 2.5, 0]),
    ] + layers + dresses + necklaces + bones + points)
    template(CHAR + "/Prefab/princess_01", root)


def prince():
    children = [
        obj("prince", components=mesh_parts([CHAR + "/Materials/base_prince_skin"], BOX), scale=[1, 3, 0.1]),
        piece("shirt", CHAR + "/Materials/shirt_01", [0, 0.2, -0.07], [1.2, 1, 1]),
        piece("neck", CHAR + "/Materials/pants_01", [0, 0.9, -0.08], [0.4, 0.2, 1]),
        obj("PrinceWatch", position=[0, 1, 0]),
    ] + [obj(name) for name in ["Bone035", "A1", "A2"]]
    for n in range(1, 22):
        children.append(piece("hair_" + nn(n), "%s/Materials/prince_hair_%s" % (CHAR, nn(n)), [0, 1.6, -0.07], [1, 0.4, 1]))
    for n in sorted(set(COAT_MODELS)):
        children.append(piece("coat_" + nn(n), "%s/Materials/coat_%s" % (CHAR, nn(n)), [0, 0.1, -0.09], [1.4, 1.2, 1]))
    for n in range(1, 16):
        children.append(piece("pants_" + nn(n), "%s/Materials/trousers_%s" % (CHAR, nn(n)), [0, -0.9, -0.07], [1, 1.2, 1]))
        children.append(piece("shoes_" + nn(n), "%s/Materials/prince_shoes_%s" % (CHAR, nn(n)), [0, -1.45, -0.08], [1, 0.15, 1]))
    template(CHAR + "/Prefab/princess_02", obj("princess_02", children=children))


if __name__ == "__main__":
    textures_and_materials()
    small_templates()
    princess()
    prince()
