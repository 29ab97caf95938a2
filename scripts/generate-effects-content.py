#!/usr/bin/env python3
"""Writes the touch-effect content into content/: the firework pool "FireworkPool" with its
rocket "ParamoveEntity", the rocket's trail, three bursts and the tap particle, and the hint
objects "FireTip" (pulsing for ever) and "Tip" (blinking after each wait) that the dance
scene shows. Run it from the project root after changing a value here; its output is
committed."""

from tiara_gen import files, templates, ui

TRAIL = "Particles/Firework/FireworkTrail"
BURSTS = [("FireworkBoom1", 120, 1.2), ("FireworkBoom2", 90, 1.5), ("FireworkBoom3", 150, 1.0)]
HEART_ATLAS = "UI/Atlas/Heart"


def particles(name, rate, lifetime, duration, looping, extra=()):
    return {"name": name, "components": [templates.particle_system(rate, looping, lifetime=lifetime, duration=duration),
                                         *extra, {"type": "AutoDestructParticleSystem"}]}


def hint(name, mode):
    return {"name": name, "layer": "UI", "components": [
        ui.sprite(HEART_ATLAS, "heart", 96, 96),
        {"type": "Flash", "mode": mode, "target": name, "showTime": 2, "flashTime": 6, "fadeTime": 1,
         "fadeDelay": 0.5}]}


def main():
    files.write_json(TRAIL + ".template.json",
                     particles("FireworkTrail", 40, 0.5, 1, True, [{"type": "ParticleControlFade"}]))
    for name, rate, lifetime in BURSTS:
        files.write_json("Particles/Firework/%s.template.json" % name, particles(name, rate, lifetime, 0.3, False))
    files.write_json("Particles/Firework/FireworkClick.template.json", particles("FireworkClick", 60, 0.4, 0.2, False))
    # The pool learns its rocket from this inactive child when the fireworks start.
    files.write_json("Prefabs/Firework/FireworkPool.template.json", {
        "name": "FireworkPool", "components": [{"type": "ObjectPool", "poolName": "FireworkPool"}],
        "children": [{"name": "ParamoveEntity", "active": False, "components": [
            {"type": "ParabolaMove", "particleFly": [TRAIL], "fadeTime": 1, "randomSpeed": True,
             "rangeSpeed": {"Minimum": 18, "Maximum": 24}, "randomAngle": True,
             "rangeAngle": {"Minimum": 3, "Maximum": 8}, "autoDestroy": False, "playSound": True}]}]})
    files.write_json("UI/Prefabs/FireTip.template.json", hint("FireTip", 2))  # Infinite
    files.write_json("UI/Prefabs/Tip.template.json", hint("Tip", 0))  # Flash


if __name__ == "__main__":
    main()
