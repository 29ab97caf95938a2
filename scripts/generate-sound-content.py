#!/usr/bin/env python3
"""Writes the clip record ("Audio/<clip>.audio.json", its length) of every clip the sound table
names (catalogue/sound_template.cpp, read here so the two cannot drift apart), so every sound
the game plays by key has a clip to play. Lengths are short stand-ins by kind of clip: music
keeps the lengths it has always had, voices last as long as a short sentence, effects less.
"Particles_getheart" is written by the widget generator. Run it from the project root after
changing the sound table; its output is committed."""

import os
import re

from tiara_gen import files

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "catalogue", "sound_template.cpp")
WRITTEN_ELSEWHERE = {"Particles_getheart"}
# Music and the clips other content relies on keep their lengths.
FIXED = {"BGM_001": 88.0, "BGM_002": 102.0, "BGM_003": 74.0, "BGM_004": 81.0, "BGM_005": 90.0,
         "BGM_Homepage": 96.0, "button": 0.3, "camera": 0.8, "close": 0.4, "popup": 0.5}
LOOPED = 2.0   # seconds of a looping effect (water, blower, perfume): one turn of the loop
VOICE = 1.6    # a spoken line
EFFECT = 0.8   # any other effect


def string_constants(source):
    """The constexpr string_view constants of the table's source: name -> text (adjacent
    literals joined)."""
    out = {}
    for name, body in re.findall(r"constexpr std::string_view (\w+) =((?:\s*\"[^\"]*\")+);", source):
        out[name] = "".join(re.findall(r"\"([^\"]*)\"", body))
    return out


def table_rows(source):
    """(key, clip names, loop) of every row of kRows, in table order."""
    constants = string_constants(source)
    block = source[source.index("kRows[] = {"):]
    block = block[:block.index("\n};")] + "\n"
    rows = []
    for row in re.findall(r"\n    \{(.*?)\},(?=\n)", block, re.S):
        value = lambda text: constants[text] if text in constants else text.strip().strip('"')
        designated = dict(re.findall(r"\.(\w+) =\s*(\"[^\"]*\"|\w+)", row))
        if designated:
            key, name = value(designated["key"]), value(designated["name"])
            loop = designated.get("loop") == "true"
        else:
            parts = [p.strip() for p in row.split(",")]
            key, name, loop = value(parts[0]), value(parts[1]), False
        rows.append((key, name.split(":"), loop))
    return rows


def length_of(clip, looped):
    if clip in FIXED:
        return FIXED[clip]
    if looped:
        return LOOPED
    if re.match(r"(?i)prince(ss)?_?\d", clip):
        return VOICE
    return EFFECT


def main():
    with open(TABLE, encoding="utf-8") as f:
        rows = table_rows(f.read())
    lengths = {}
    for _, clips, loop in rows:
        for clip in clips:
            lengths.setdefault(clip, length_of(clip, loop))
    for clip in sorted(lengths):
        if clip not in WRITTEN_ELSEWHERE:
            files.write_json("Audio/%s.audio.json" % clip, {"length": lengths[clip]})


if __name__ == "__main__":
    main()
