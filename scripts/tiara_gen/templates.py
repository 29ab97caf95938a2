"""Objects, templates and the resources they name: `obj` builds an object entry (members only
when they differ from the defaults), `write` a template, `material` and `mesh` their files,
`mesh_parts` the mesh components of a 3D piece, `particle_system` a particle component and
`audio` a clip record. Paths are resource paths without the kind's suffix."""

import json

from . import colours, files

QUAD = "Entities/Meshes/quad"
BOX = "Entities/Meshes/box"


def obj(name, components=None, children=None, layer=None, active=True, position=None, rotation=None, scale=None,
        tag=None):
    """An object entry; position, rotation (Euler degrees) and scale are local [x, y, z]."""
    o = {"name": name}
    if layer is not None:
        o["layer"] = layer
    if tag is not None:
        o["tag"] = tag
    if not active:
        o["active"] = False
    for key, value in (("position", position), ("rotation", rotation), ("scale", scale)):
        if value:
            o[key] = value
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def copy(template_path, name=None, **members):
    """A copy of a template inside a scene or another template; members (position, overrides,
    components, ...) replace or add to the template root's."""
    o = {"template": template_path}
    if name is not None:
        o["name"] = name
    o.update(members)
    return o


def write(path, root):
    """Writes `path`.template.json with root as the template's root object."""
    files.write_json(path + ".template.json", root)


def material(path, shader="Unlit/Texture", props=None, queue=None):
    """Writes `path`.material.json; without properties its "_Color" is the path's own colour;
    queue, when given, is its render queue in place of the shader's."""
    props = props if props is not None else {"_Color": colours.of_key(path) + [1]}
    record = {"shader": shader, "properties": props}
    if queue is not None:
        record["renderQueue"] = queue
    files.write_json(path + ".material.json", record)


def mesh(path, primitive=None, **arrays):
    """Writes `path`.mesh.json: a primitive ("quad", "box", "sphere", "cylinder") or vertices,
    triangles and the optional uv, normals and colors given as keyword lists."""
    if primitive:
        files.write(path + ".mesh.json", json.dumps({"primitive": primitive}) + "\n")  # one line
    else:
        files.write_json(path + ".mesh.json", arrays)


def mesh_parts(materials, mesh_path=QUAD, collider=False, extra=None):
    """The components of a drawn piece: its mesh, its renderer with the materials by index, a
    non-convex mesh collider when asked, then extra."""
    parts = [{"type": "MeshFilter", "sharedMesh": mesh_path}, {"type": "MeshRenderer", "sharedMaterials": materials}]
    if collider:
        parts.append({"type": "MeshCollider", "convex": False})
    return parts + (extra or [])


def particle_system(rate, looping=True, play=True, lifetime=0.5, duration=1):
    """A ParticleSystem component."""
    return {"type": "ParticleSystem", "rateOverTime": rate, "looping": looping, "playOnAwake": play,
            "startLifetime": lifetime, "duration": duration}


def audio(path, length):
    """Writes `path`.audio.json, a clip record of length seconds."""
    files.write_json(path + ".audio.json", {"length": length})


def next_button():
    """The hidden next button of a makeover page, at the top right of "UI Root"."""
    return obj("NextSceneBtn", [
        {"type": "UiSprite", "atlas": "UI/Atlas/Base", "spriteName": "button", "width": 120, "height": 120,
         "depth": 20},
        {"type": "UiCollider", "size": [120, 120, 0]}, {"type": "UiButton"}],
        [obj("Label", [{"type": "UiLabel", "text": "Next", "font": "Font/Default", "fontSize": 24, "width": 120,
                        "height": 30, "depth": 21, "alignment": 2}], layer="UI")],
        layer="UI", active=False, position=[440, 300, 0])
