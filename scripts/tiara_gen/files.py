"""Where the content folder is and how generated files are written into it. The folder is
content/ beside scripts/, or the folder named by the TIARA_CONTENT environment variable (the
generator test writes into a copy that way). Text is UTF-8; JSON is indented by one space,
keeps non-ASCII characters as they are and ends with a newline."""

import json
import os

ROOT = os.environ.get("TIARA_CONTENT") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                      "content")


def full_path(path):
    """The file system path of a file below the content folder."""
    return os.path.join(ROOT, path)


def write(path, data):
    """Writes text (UTF-8) or bytes to a file below the content folder, making its folders."""
    full = full_path(path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    if isinstance(data, str):
        with open(full, "w", encoding="utf-8") as f:
            f.write(data)
    else:
        with open(full, "wb") as f:
            f.write(data)


def dumps(value):
    """The JSON text every generated file uses."""
    return json.dumps(value, indent=1, ensure_ascii=False) + "\n"


def write_json(path, value):
    """Writes a JSON file below the content folder (path with its suffix)."""
    write(path, dumps(value))


def read_json(path):
    """Reads a JSON file below the content folder (path with its suffix)."""
    with open(full_path(path), encoding="utf-8") as f:
        return json.load(f)


def read_text(path):
    """Reads a text file below the content folder (path with its suffix)."""
    with open(full_path(path), encoding="utf-8") as f:
        return f.read()
