"""Scene files (scenes/<Name>.scene.json): read one, write one, and find or add roots and
children made from a template, so a generator can add its part to a scene once and keep the
rest as it stands."""

from . import files


def path(name):
    return "scenes/%s.scene.json" % name


def read(name):
    """The scene's JSON ({"objects": [...]})."""
    return files.read_json(path(name))


def write(name, scene):
    """Writes the scene's JSON."""
    files.write_json(path(name), scene)


def root_from(scene, template_path):
    """The first root object of the scene that copies template_path (None when none does)."""
    return next((o for o in scene["objects"] if o.get("template") == template_path), None)


def ensure_child_copy(parent, template_path, **members):
    """Adds a copy of template_path under parent unless one is there; True when it added one."""
    children = parent.setdefault("children", [])
    if any(c.get("template") == template_path for c in children):
        return False
    children.append(dict({"template": template_path}, **members))
    return True
