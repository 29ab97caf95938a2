#!/usr/bin/env python3
"""Writes the touch-effect content into content/: the firework pool "FireworkPool" with its
rocket "ParamoveEntity", the rocket's trail, three bursts and the tap particle, and the hint
objects "FireTip" (pulsing for ever) and "Tip" (blinking after each wait) that the dance
scene shows. Run it from the project root after changing a value here; its output is
committed."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

TRAIL = "Particles/Firework/FireworkTrail"
BURSTS = [("FireworkBoom1", 120, 1.2), ("FireworkBoom2", 90, 1.5), ("FireworkBoom3", 150, 1.0)]
HEART_ATLAS = "UI/Atlas/Heart"


def write_json(path, value):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(json.dumps(value, indent=1, ensure_ascii=False) + "\n")


def particles(name, rate, lifetime, duration, looping, extra=()):
    return {"name": name, "components": [
        {"type": "ParticleSystem", "rateOverTime": rate, "looping": looping, "playOnAwake": True,
         "startLifetime": lifetime, "duration": duration}, *extra, {"type": "AutoDestructParticleSystem"}]}


def hint(name, mode):
    return {"name": name, "layer": "UI", "components": [
        {"type": "UiSprite", "atlas": HEART_ATLAS, "spriteName": "heart", "width": 96, "height": 96},
        {"type": "Flash", "mode": mode, "target": name, "showTime": 2, "flashTime": 6, "fadeTime": 1,
         "fadeDelay": 0.5}]}


def main():
    write_json(TRAIL + ".template.json",
               particles("FireworkTrail", 40, 0.5, 1, True, [{"type": "ParticleControlFade"}]))
    for name, rate, lifetime in BURSTS:
        write_json("Particles/Firework/%s.template.json" % name, particles(name, rate, lifetime, 0.3, False))
    write_json("Particles/Firework/FireworkClick.template.json", particles("FireworkClick", 60, 0.4, 0.2, False))
    # The pool learns its rocket from this inactive child when the fireworks start.
    write_json("Prefabs/Firework/FireworkPool.template.json", {
        "name": "FireworkPool", "components": [{"type": "ObjectPool", "poolName": "FireworkPool"}],
        "children": [{"name": "ParamoveEntity", "active": False, "components": [
            {"type": "ParabolaMove", "particleFly": [TRAIL], "fadeTime": 1, "randomSpeed": True,
             "rangeSpeed": {"Minimum": 18, "Maximum": 24}, "randomAngle": True,
             "rangeAngle": {"Minimum": 3, "Maximum": 8}, "autoDestroy": False, "playSound": True}]}]})
    write_json("UI/Prefabs/FireTip.template.json", hint("FireTip", 2))  # Infinite
    write_json("UI/Prefabs/Tip.template.json", hint("Tip", 0))  # Flash


if __name__ == "__main__":
    main()
